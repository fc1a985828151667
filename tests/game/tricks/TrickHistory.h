#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include "tricks/TrickHandler.h"

namespace game::test {

using ThrowType = TrickHandler::ThrowType;
using TrickType = TrickHandler::TrickType;

inline ThrowType throwFromLetter(char c) {
    switch (c) {
        case 'L':
            return ThrowType::LOW;
        case 'S':
            return ThrowType::SAME_HAND;
        case 'Y':
            return ThrowType::SAME_HAND_SYNC;
        case 'C':
            return ThrowType::CROSS;
        case 'K':
            return ThrowType::CLAP;
        case 'B':
            return ThrowType::BALANCE;
        case 'P':
            return ThrowType::SPIN;
        default:
            return ThrowType::UNDEFINED;
    }
}

// The three histories of a recognizer, written straight from a compact list of throws,
// oldest first: "RC LS RY*" is a right cross, a left same-hand throw, then a right synced
// throw made while the hands held more than one prop. Letters: L low, S same-hand,
// Y synced same-hand, C cross, K clap, B balance, P spin, U undefined.
struct History {
    TrickHandler::CircularBuffer throws{TrickHandler::HISTORY_SIZE};
    TrickHandler::CircularBuffer right{TrickHandler::HISTORY_SIZE};
    TrickHandler::CircularBuffer left{TrickHandler::HISTORY_SIZE};

    explicit History(std::string_view oldestFirst) {
        std::istringstream in{std::string(oldestFirst)};
        std::string token;
        while (in >> token) {
            const bool isLeft = token[0] == 'L';
            const ThrowType type = throwFromLetter(token[1]);
            const bool holding = token.size() > 2 && token[2] == '*';
            throws.add(type, isLeft, holding);
            (isLeft ? left : right).add(type, isLeft, holding);
        }
    }

    bool match(TrickType type, int length, int props, TrickHandler::HeldProps held = {}) const {
        return TrickHandler::Trick(type, length).match(throws, right, left, props, held);
    }
};

// Each hand's throws newest first ("LSS" = its newest throw is low), interleaved into one
// list, oldest first, right hand before left at each step.
inline std::string byHands(std::string_view rightNewestFirst, std::string_view leftNewestFirst) {
    std::string out;
    const std::size_t n = std::max(rightNewestFirst.size(), leftNewestFirst.size());
    for (std::size_t k = n; k-- > 0;) {
        if (k < rightNewestFirst.size()) out += std::string("R") + rightNewestFirst[k] + " ";
        if (k < leftNewestFirst.size()) out += std::string("L") + leftNewestFirst[k] + " ";
    }
    return out;
}

// Feeds a recognizer the way the juggler does; the clock moves 0.4 s per throw unless the
// caller sets it.
struct Feeder {
    TrickHandler& handler;
    double now = 0.0;
    int leftHeld = 1;
    int rightHeld = 1;

    explicit Feeder(TrickHandler& h) : handler(h) {
        handler.setRealTimeSource([this] { return now; });
        handler.setHandCounter([this](bool isLeft) { return isLeft ? leftHeld : rightHeld; });
    }
    Feeder(const Feeder&) = delete;

    TrickType throwAndCount(ThrowType type, bool isLeft, int props, int minimumCatches = 25) {
        handler.addThrow(type, isLeft);
        const TrickType trick = handler.evaluateTrick(props, isLeft, type, false);
        handler.countTrick(trick, minimumCatches);
        now += 0.4;
        return trick;
    }
};

}  // namespace game::test
