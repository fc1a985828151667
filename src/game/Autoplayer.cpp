#include "game/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "balance/BalanceClub.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "input/TouchSwipe.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {

using ThrowType = TrickHandler::ThrowType;

std::optional<Autoplayer::Pattern> Autoplayer::parsePattern(const std::string& name) {
    if (name == "cascade") return Pattern::Cascade;
    if (name == "fountain") return Pattern::Fountain;
    if (name == "shower") return Pattern::Shower;
    if (name == "box") return Pattern::Box;
    if (name == "cascade-pirouette") return Pattern::CascadePirouette;
    if (name == "club-balance") return Pattern::ClubBalance;
    return std::nullopt;
}

const char* Autoplayer::patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Cascade:
            return "cascade";
        case Pattern::Fountain:
            return "fountain";
        case Pattern::Shower:
            return "shower";
        case Pattern::Box:
            return "box";
        case Pattern::CascadePirouette:
            return "cascade-pirouette";
        case Pattern::ClubBalance:
            return "club-balance";
    }
    return "cascade";
}

Autoplayer::Schedule Autoplayer::scheduleFor(Pattern pattern, int props) {
    constexpr float g = 9.81f;
    const int n = std::max(props, 2);
    Schedule s;
    float beatsInAir = static_cast<float>(n - 1);  // one beat in the hand, the rest in the air
    switch (pattern) {
        case Pattern::Cascade:
        case Pattern::Fountain:
        case Pattern::ClubBalance:
            s.height = 0.55f + 0.25f * static_cast<float>(n);
            break;
        case Pattern::CascadePirouette:
            // Higher, so that a turn fits between two catches.
            s.height = 0.9f + 0.25f * static_cast<float>(n);
            break;
        case Pattern::Shower:
            s.height = 0.8f + 0.25f * static_cast<float>(n);
            beatsInAir = 2.0f * static_cast<float>(n) - 3.5f;  // the high throw spans most beats
            break;
        case Pattern::Box:
            s.height = 0.7f;
            beatsInAir = 1.5f;
            break;
    }
    // Up and down again through the height setting above the hands.
    const float flight = 2.0f * std::sqrt(2.0f * s.height / g);
    s.beat = flight / beatsInAir;
    return s;
}

Autoplayer::Autoplayer(engine::Scene& scene, Juggler& juggler, Pattern pattern, int props)
    : scene_(scene),
      juggler_(juggler),
      pattern_(pattern),
      props_(props),
      schedule_(scheduleFor(pattern, props)),
      held_(Juggler::MAX_OBJECTS, true),
      droppedSeen_(Juggler::MAX_OBJECTS, false) {}

JuggleHand* Autoplayer::hand(bool firstHand) const {
    return juggler_.getHand(firstHand == firstIsLeft_);
}

std::vector<Autoplayer::Action> Autoplayer::beatActions(long beat) const {
    const bool even = beat % 2 == 0;
    switch (pattern_) {
        case Pattern::Cascade:
        case Pattern::CascadePirouette:
            return {{even, ThrowType::CROSS}};
        case Pattern::Fountain:
            return {{even, ThrowType::SAME_HAND}};
        case Pattern::Shower:
            // The first hand opens with all its props high across; after that the hands
            // answer each catch at once (see beforeFrame).
            return {{true, ThrowType::CROSS}};
        case Pattern::ClubBalance:
            return {};
        case Pattern::Box:
            // Both hands at once: one straight up, the other passes low into it once it is
            // empty. The hand with the single prop goes up first.
            return {{!even, ThrowType::SAME_HAND}, {even, ThrowType::LOW}};
    }
    return {};
}

bool Autoplayer::ready(const JuggleHand& h, ThrowType type) const {
    if (h.isEmpty() || h.isThrowing() || h.isReleasing || h.doRelease) return false;
    if (h.state == JuggleHand::State::CATCHING) return false;
    if (type != ThrowType::LOW) return true;
    // A low pass is only taken by an empty hand.
    const JuggleHand* other = juggler_.getHand(!h.left);
    return other && other->isEmpty();
}

bool Autoplayer::tryPirouette() {
    if (juggler_.inPirouette()) return true;
    if (!juggler_.canDoPirouette()) return false;
    juggler_.handleSwipe(TouchSwipe::Type::DOWN);
    return juggler_.inPirouette();
}

void Autoplayer::balanceClub(double now) {
    engine::Input& in = scene_.input();
    if (!balanceAsked_) {
        if (now + 1e-9 < nextBeat_) return;
        juggler_.handleSwipe(firstIsLeft_ ? TouchSwipe::Type::LEFT : TouchSwipe::Type::RIGHT);
        balanceAsked_ = juggler_.isBalancingClub;
        return;
    }
    const JuggleHand* h = hand(true);
    const auto* club = h ? dynamic_cast<const BalanceClub*>(h->balanceClub.get()) : nullptr;
    bool pushBack = false, pushOver = false;
    if (club && club->enabled()) {
        // Lean and its rate together, so the push stops before the club swings past upright.
        const float lean =
            club->getAngle() * std::numbers::pi_v<float> / 180.0f + 0.4f * club->angularVelocity;
        pushBack = lean > 0.002f;
        pushOver = lean < -0.002f;
    }
    pushBack ? in.pressKey(engine::Key::I) : in.releaseKey(engine::Key::I);
    pushOver ? in.pressKey(engine::Key::W) : in.releaseKey(engine::Key::W);
}

void Autoplayer::beforeFrame() {
    if (!juggler_.isJuggling()) return;
    const double now = scene_.time().time();
    if (beat_ == 0 && pending_.empty()) {
        // Like a player, wait until the character has raised its hands to juggle.
        if (!started_) {
            started_ = true;
            nextBeat_ = now + START_DELAY;
        }
        // The hand that was dealt the extra prop starts.
        JuggleHand* l = juggler_.getHand(true);
        JuggleHand* r = juggler_.getHand(false);
        firstIsLeft_ = !l || !r || l->getObjectCount() >= r->getObjectCount();
        if (JuggleHand* first = hand(true)) openingThrows_ = first->getObjectCount();
    }
    if (pattern_ == Pattern::ClubBalance) {
        balanceClub(now);
        return;
    }
    if (pirouettePending_) {
        if (tryPirouette()) {
            pirouettePending_ = false;
            nextBeat_ = std::max(nextBeat_, now + schedule_.beat);
        }
        return;
    }
    if (pattern_ == Pattern::Shower && beat_ >= openingThrows_ && pending_.empty()) {
        // The shower has no beat of its own: the first hand sends every prop it gets
        // high across, and the other passes each one back low once the first is empty.
        JuggleHand* high = hand(true);
        JuggleHand* low = hand(false);
        for (auto [h, type] : {std::pair{high, ThrowType::CROSS}, std::pair{low, ThrowType::LOW}}) {
            if (h && ready(*h, type)) {
                h->throwObject(type, 1.0f);
                h->touchUp();
            }
        }
        return;
    }
    if (pending_.empty() && now + 1e-9 >= nextBeat_) {
        pending_ = beatActions(beat_);
        ++beat_;
        nextBeat_ += schedule_.beat;
    }
    bool threw = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        JuggleHand* h = hand(it->firstHand);
        if (h && ready(*h, it->type)) {
            h->throwObject(it->type, 1.0f);
            h->touchUp();
            it = pending_.erase(it);
            ++throwsSincePirouette_;
            threw = true;
        } else {
            ++it;
        }
    }
    if (threw && pending_.empty()) {
        // A late beat pushes the rhythm back rather than crowding the next throw.
        nextBeat_ = std::max(nextBeat_, now + 0.6 * schedule_.beat);
        if (pattern_ == Pattern::CascadePirouette && throwsSincePirouette_ >= 10) {
            throwsSincePirouette_ = 0;
            pirouettePending_ = true;
        }
    }
}

void Autoplayer::afterFrame() {
    const bool juggling = juggler_.isJuggling();
    for (int i = 0; i < Juggler::numberOfObjects; ++i) {
        JugglerObject* jo = juggler_.getObject(i);
        if (!jo) continue;
        const bool held = jo->isKinematic();
        if (juggling && held_[i] && !held) ++releases_;
        held_[i] = held;
        // Only the drop that ends the act counts; the rest fall because it ended.
        if (jo->dropped && !droppedSeen_[i] && (juggling || drops_ == 0)) ++drops_;
        droppedSeen_[i] = jo->dropped;
    }
    const bool spinning = juggler_.inPirouette();
    if (spinning && !wasSpinning_) ++pirouettes_;
    wasSpinning_ = spinning;
}

}  // namespace game
