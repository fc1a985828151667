/*
 * Recognizes juggling tricks by keeping a short history of throws and trying the rules of one
 * catalogue per prop count against it. A throw enters through addThrow, which also files it by
 * hand and may turn it into a synced one; evaluateTrick then picks the catalogue, building it if
 * needed, and returns the first rule that matches. A match shortens the combined history, so
 * evaluation has to follow each throw. Clock, held props and challenge state come in through
 * replaceable callbacks.
 */
#include "tricks/TrickHandler.h"

#include <cmath>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "tricks/Spot.h"

namespace game {
namespace {

using ThrowType = TrickHandler::ThrowType;
using TrickType = TrickHandler::TrickType;

// Indexed by the numeric value of ThrowType, and parseThrowType turns a position back into that
// value, so the order has to follow the enum. A missing entry still compiles and leaves an empty
// name at the end.
constexpr std::array<std::string_view, TrickHandler::THROW_TYPE_COUNT> THROW_TYPE_NAMES = {
    "UNDEFINED", "LOW",     "SAME_HAND", "SAME_HAND_SYNC", "CROSS",
    "CLAP",      "BALANCE", "SPIN",      "DOUBLE_SPIN"};

constexpr std::array<std::string_view, TrickHandler::TRICK_TYPE_COUNT> TRICK_TYPE_NAMES = {
    "Undefined",       "Cascade",        "SprungCascade", "Box",         "HalfBox",
    "MagicBox",        "Shower",         "Snake",         "Infinity",    "Fountain",
    "FountainSynced",  "T_423",          "T_552",         "CascadeSkip", "T_55550",
    "FountainSkip",    "Slice",          "Clap",          "Flats",       "T_4413",
    "T_44133",         "T_555144",       "OneHand",       "Balance",     "Pirouette",
    "DoublePirouette", "SprungFountain", "T_771",         "T_801",       "BalanceHalfShower",
    "BalanceSnake"};

constexpr std::array<std::string_view, TrickHandler::TRICK_TYPE_COUNT> TRICK_DISPLAY_NAMES = {
    "Undefined",
    "Cascade",
    "Sprung Cascade",
    "Box",
    "Half Box",
    "Magic Box",
    "Shower",
    "Snake",
    "Infinity",
    "Fountain",
    "Fountain Synced",
    "423",
    "552",
    "Cascade Skip",
    "55550",
    "Fountain Skip",
    "Slice",
    "Clap",
    "Flats",
    "4413",
    "44133",
    "555144",
    "One Hand",
    "Balance",
    "Pirouette",
    "Double Pirouette",
    "Sprung Fountain",
    "771",
    "801",
    "Balance Half Shower",
    "Balance Snake"};

// The order in which the counters are enumerated (challenge checks and reports rely on it).
constexpr std::array<TrickType, TrickHandler::TRICK_TYPE_COUNT> COUNTER_ORDER = {
    TrickType::T_423,
    TrickType::T_4413,
    TrickType::T_44133,
    TrickType::T_552,
    TrickType::T_55550,
    TrickType::T_555144,
    TrickType::T_771,
    TrickType::T_801,
    TrickType::Balance,
    TrickType::BalanceHalfShower,
    TrickType::BalanceSnake,
    TrickType::Box,
    TrickType::Cascade,
    TrickType::CascadeSkip,
    TrickType::Clap,
    TrickType::Flats,
    TrickType::Fountain,
    TrickType::FountainSkip,
    TrickType::FountainSynced,
    TrickType::HalfBox,
    TrickType::Infinity,
    TrickType::MagicBox,
    TrickType::OneHand,
    TrickType::Pirouette,
    TrickType::DoublePirouette,
    TrickType::Shower,
    TrickType::Slice,
    TrickType::Snake,
    TrickType::SprungCascade,
    TrickType::SprungFountain,
    TrickType::Undefined};

}  // namespace

void TrickHandler::awake() {
    onNode_ = true;
    if (!spot) spot = node().getComponent<Spot>();
}

// The handler's operations are plain calls; its object only needs to be active for the
// spot's timeout, and the stage switches it on when it wants the display.
void TrickHandler::start() {
    node().setActive(false);
}

void TrickHandler::setRealTimeSource(std::function<double()> realTime) {
    realTime_ = std::move(realTime);
}
void TrickHandler::setHandCounter(std::function<int(bool)> propsHeld) {
    propsHeld_ = std::move(propsHeld);
}
void TrickHandler::setChallengeQuery(std::function<bool()> inChallenge) {
    inChallenge_ = std::move(inChallenge);
}
void TrickHandler::setApplause(std::function<void()> applaud) {
    applaud_ = std::move(applaud);
}
void TrickHandler::setDisplayListener(std::function<void(const Display&)> listener) {
    displayListener_ = std::move(listener);
}

// An injected source wins over the scene clock, which is read only once awake has run. With
// neither, the time is 0.0 for every throw, so the gap addThrow measures is 0 and opposite-hand
// SAME_HAND pairs are stored as synced.
double TrickHandler::realTimeNow() const {
    if (realTime_) return realTime_();
    return onNode_ ? engine::Component::time().realtimeSinceStartup() : 0.0;
}

TrickHandler::HeldProps TrickHandler::heldProps() const {
    if (!propsHeld_) return {};
    return {propsHeld_(true), propsHeld_(false)};
}

bool TrickHandler::inChallenge() const {
    return inChallenge_ && inChallenge_();
}

void TrickHandler::applaud() const {
    if (applaud_) applaud_();
}

// Low wins over same: getThrowType(true, true) gives LOW. The synced kind is not produced here,
// since it depends on the previous throw, which addThrow looks up.
TrickHandler::ThrowType TrickHandler::getThrowType(bool same, bool low) {
    if (low) return ThrowType::LOW;
    return same ? ThrowType::SAME_HAND : ThrowType::CROSS;
}

void TrickHandler::addThrow(ThrowType throwType, bool left) {
    if (throws.getSize() > 0) {
        const double now = realTimeNow();
        // Has to run before the add below, while index 0 is still the previous throw. Only the
        // later throw of a pair is relabelled: left SAME_HAND at 10.00 s, then right SAME_HAND at
        // 10.05 s, is stored as SAME_HAND followed by SAME_HAND_SYNC. A third one within the
        // window stays SAME_HAND, as the entry before it is now the synced kind.
        if (throwType == ThrowType::SAME_HAND && throws.getType(0) == ThrowType::SAME_HAND &&
            throws.getHand(0) != left && std::abs(now - time) < SYNC_WINDOW) {
            throwType = ThrowType::SAME_HAND_SYNC;
        }
        time = now;
    }
    const HeldProps held = heldProps();
    const bool holding = held.left + held.right > 1;
    throws.add(throwType, left, holding);
    if (left) {
        leftThrows.add(throwType, true, holding);
    } else {
        rightThrows.add(throwType, false, holding);
    }
}

// Maps 1 prop to slot 0 and 3 props to slot 2, clamping both ends so that 0 props or more than
// MAX_NUM_CATALOGUES still give a valid index.
int TrickHandler::getCurrentTricksIndex(int numberOfObjects) {
    const int index = numberOfObjects - MIN_NUM_ITEMS;
    if (index < 0) return 0;
    return index > MAX_NUM_CATALOGUES - 1 ? MAX_NUM_CATALOGUES - 1 : index;
}

int TrickHandler::getNumberTricks(int numberOfObjects) const {
    const auto& catalogue =
        allTricks[static_cast<std::size_t>(getCurrentTricksIndex(numberOfObjects))];
    return catalogue ? static_cast<int>(catalogue->size()) : 0;
}

void TrickHandler::init(int numberOfObjects) {
    if (numberOfObjects < 2) return;
    auto& catalogue = allTricks[static_cast<std::size_t>(getCurrentTricksIndex(numberOfObjects))];
    // A catalogue is filled once. One already started through addTrick is left as it is, without
    // the standard entries.
    if (catalogue) return;
    catalogue.emplace();
    addTricks(numberOfObjects);
    // Never matched: its counter comes from the balance hook.
    addTrick(TrickType::Balance, 0, numberOfObjects);
}

void TrickHandler::addTrick(TrickType type, int length, int numberOfObjects) {
    auto& catalogue = allTricks[static_cast<std::size_t>(getCurrentTricksIndex(numberOfObjects))];
    if (!catalogue) catalogue.emplace();
    catalogue->insertOrAssign(type, Trick(type, length));
}

// The order of the calls is the order of the tries in evaluateTrick, where the first match wins,
// so moving a line can change which trick is named when two rules fit. The length is both the
// window a rule reads and the streak a fresh match starts with. Three props give the most entries:
// 2 shared, 9 of their own, Cascade, Infinity, OneHand and init's Balance make 15 of the 16 places
// in MAX_CATALOGUE_SIZE.
void TrickHandler::addTricks(int n) {
    auto add = [this, n](TrickType type, int length) { addTrick(type, length, n); };
    add(TrickType::Shower, n);
    add(TrickType::Snake, 2 * n);
    switch (n) {
        case 3:
            add(TrickType::BalanceSnake, 3);
            add(TrickType::BalanceHalfShower, 3);
            add(TrickType::T_801, 4);
            add(TrickType::T_4413, 4);
            add(TrickType::T_44133, 5);
            add(TrickType::Box, 4);
            add(TrickType::HalfBox, 3);
            add(TrickType::MagicBox, 6);
            add(TrickType::T_423, 4);
            break;
        case 4:
            add(TrickType::BalanceSnake, 4);
            add(TrickType::SprungCascade, 4);
            add(TrickType::HalfBox, 6);
            add(TrickType::Box, 6);
            add(TrickType::T_555144, 6);
            break;
        case 5:
            add(TrickType::BalanceSnake, 5);
            add(TrickType::HalfBox, 7);
            add(TrickType::Box, 7);
            add(TrickType::Slice, 10);
            add(TrickType::SprungFountain, 7);
            add(TrickType::T_771, 4);
            break;
        case 6:
            add(TrickType::SprungCascade, 6);
            break;
        default:
            break;
    }
    if (n % 2 == 0) {
        add(TrickType::FountainSynced, n);
        add(TrickType::Fountain, n);
        if (n >= 4) add(TrickType::CascadeSkip, 2 * n);
        if (n == 4) {
            add(TrickType::T_552, 2 * n);
            add(TrickType::T_55550, 2 * n);
        }
    } else {
        add(TrickType::Cascade, n);
        add(TrickType::Infinity, 2 * n);
        if (n >= 4) add(TrickType::FountainSkip, 2 * n);
    }
    add(TrickType::OneHand, n);
}

void TrickHandler::clear() {
    currentStreak = 0;
    currentTrick = TrickType::Undefined;
    throws.clear();
    rightThrows.clear();
    leftThrows.clear();
    siteswap.clear();
    clearSpot();
    // The first call creates the counters, in COUNTER_ORDER; later calls only zero them. The
    // catalogues are kept, as they depend on the prop count alone.
    for (TrickType type : COUNTER_ORDER) consequtiveThrows.insertOrAssign(type, 0);
}

std::string_view TrickHandler::getTrick(TrickType type) {
    // A negative value becomes a huge index in the unsigned cast, so the one comparison catches
    // both ends of the range.
    const auto index = static_cast<std::size_t>(type);
    return index < TRICK_DISPLAY_NAMES.size() ? TRICK_DISPLAY_NAMES[index] : "Undefined";
}

std::string_view TrickHandler::throwTypeName(ThrowType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < THROW_TYPE_NAMES.size() ? THROW_TYPE_NAMES[index] : "UNDEFINED";
}

std::string_view TrickHandler::trickTypeName(TrickType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < TRICK_TYPE_NAMES.size() ? TRICK_TYPE_NAMES[index] : "Undefined";
}

std::optional<TrickHandler::ThrowType> TrickHandler::parseThrowType(std::string_view name) {
    for (std::size_t i = 0; i < THROW_TYPE_NAMES.size(); ++i)
        if (THROW_TYPE_NAMES[i] == name) return static_cast<ThrowType>(i);
    return std::nullopt;
}

std::string TrickHandler::countersJson() const {
    std::string json = "{";
    for (const auto& [type, count] : consequtiveThrows) {
        if (count <= 0) continue;
        if (json.size() > 1) json += ", ";
        json += "\"";
        json += trickTypeName(type);
        json += "\": ";
        json += std::to_string(count);
    }
    json += "}";
    return json;
}

// The pointer leads into allTricks itself, so it holds as long as that slot is not rebuilt, which
// init avoids.
const TrickHandler::Catalogue* TrickHandler::catalogueFor(int numberOfObjects) const {
    const auto& catalogue =
        allTricks[static_cast<std::size_t>(getCurrentTricksIndex(numberOfObjects))];
    return catalogue ? &*catalogue : nullptr;
}

TrickHandler::TrickType TrickHandler::evaluateTrick(int numberOfObjects, bool /*left*/,
                                                    ThrowType /*type*/, bool flats) {
    // With 3 props of which one is balanced, the juggler's first call passes 2 and ends here;
    // currentTricks keeps its earlier value and the second call, with 3, does the matching.
    if (numberOfObjects < 3) return TrickType::Undefined;
    // The juggler prepares the catalogue when the count changes; building it here covers a
    // caller that did not (it is a fixed table, so this allocates nothing either).
    init(numberOfObjects);
    currentTricks = catalogueFor(numberOfObjects);
    // Comes after currentTricks is set, since the counting code looks up lengths there, and before
    // matching, so a flats throw leaves the history uncut.
    if (flats) return TrickType::Flats;
    return evaluateTrick(numberOfObjects);
}

// Tries the rules in catalogue order with one reading of the held props. After a 3-prop Cascade
// the history is 3 long, so MagicBox, which needs 6, first gets its chance at the third throw from
// there, if the two before it matched nothing. The per-hand histories are not cut.
TrickHandler::TrickType TrickHandler::evaluateTrick(int numberOfObjects) {
    if (!currentTricks) return TrickType::Undefined;
    const HeldProps held = heldProps();
    for (const auto& [type, trick] : *currentTricks) {
        if (!trick.match(throws, rightThrows, leftThrows, numberOfObjects, held)) continue;
        // Cut the combined history back to the matched window: the next throw extends it
        // by one, so a longer trick only gets its chance after throws that match nothing.
        throws.setSize(trick.length);
        return type;
    }
    return TrickType::Undefined;
}

}  // namespace game
