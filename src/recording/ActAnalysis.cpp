/*
 * Follows each prop of an act from frame to frame and explains the first fall. afterFrame hands
 * every prop to watchProp, which compares its holder with that of the frame before to find
 * releases, and gathers its path and velocity while it flies. finish then times the collected
 * throws and has describe word the cause, so it must run after the last frame. The results stay in
 * members that json reads.
 */
#include "recording/ActAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "game/GameManager.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

// A throw more than this share of a beat away from its beat is early or late.
constexpr double OFF_BEAT = 0.2;
// A throw this much lower than the act's usual throw is too low.
constexpr float TOO_LOW_METRES = 0.3f;
// A change of velocity in one frame this far from what gravity gives is a knock.
constexpr float KNOCK = 1.5f;

// The result is 0 for the right hand, 1 for the left and -1 for neither, the same code as
// Prop::holder. The prop is matched by pointer, not by value.
int holderOf(const Juggler& juggler, const JugglerObject* jo) {
    for (int side = 0; side < 2; ++side)
        if (const JuggleHand* hand = juggler.getHand(side == 1))
            for (const auto& ref : hand->jugglerObjects)
                if (ref.get() == jo) return side;
    return -1;
}

// Takes a copy because it sorts. With an even count the upper middle value wins: 0.4, 0.5, 0.6,
// 0.7 gives 0.6.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char* handName(bool left) {
    return left ? "left" : "right";
}

}  // namespace

void ActAnalysis::watchProp(int i, std::uint32_t frame, double seconds, double dt) {
    const Juggler* juggler = GameManager::getJuggler();
    const JugglerObject* jo = juggler ? juggler->getObject(i) : nullptr;
    Prop& p = props_[static_cast<std::size_t>(i)];
    if (!jo) return;
    const int holder = holderOf(*juggler, jo);
    // Held in the last frame and in no hand now means a throw. A prop first seen in the air starts
    // with holder -1, so it gives no throw until a hand has held it.
    if (p.holder >= 0 && holder < 0 && !jo->dropped) {
        Throw t;
        t.frame = frame;
        t.seconds = seconds;
        t.prop = i;
        t.left = p.holder == 1;
        t.toLeft = jo->catchWithLeft;
        t.apex = jo->height;
        t.low = jo->low;
        lastThrow_[static_cast<std::size_t>(i)] = static_cast<int>(throws_.size());
        throws_.push_back(t);
        p.flying = true;
        p.collided = false;
        p.path.clear();
        p.lastVelocity = jo->rb ? jo->rb->velocity() : glm::vec3(0.0f);
    } else if (holder >= 0) {
        p.flying = false;
    }
    p.holder = holder;
    if (!p.flying) return;
    p.path.push_back(jo->transform().position());
    // Skipped once the prop is down, so that the floor stopping it does not count as a knock in
    // the air.
    if (jo->rb && dt > 0.0 && !jo->dropped) {
        const glm::vec3 v = jo->rb->velocity();
        const glm::vec3 expected = p.lastVelocity + glm::vec3(0.0f, -9.81f, 0.0f) * float(dt);
        // At 60 frames a second gravity changes the velocity by about 0.16 m/s a frame, far below
        // KNOCK. The path must hold three points, so the release frame and the one after it are
        // not judged.
        if (glm::length(v - expected) > KNOCK && p.path.size() > 2) p.collided = true;
        p.lastVelocity = v;
    }
    // The first fall is the one explained; later ones leave these members alone. The path is
    // copied because p.path keeps growing while the prop still counts as flying.
    if (jo->dropped && dropped_ < 0) {
        dropped_ = i;
        dropFrame_ = frame;
        dropSeconds_ = seconds;
        culprit_ = lastThrow_[static_cast<std::size_t>(i)];
        culpritCollided_ = p.collided;
        path_ = p.path;
    }
}

void ActAnalysis::afterFrame(std::uint32_t frame, double seconds) {
    const Juggler* juggler = GameManager::getJuggler();
    const int count = juggler ? juggler->getNumberOfObjects() : 0;
    // A new number of props restarts the tracking, since the old holders and throw indices belong
    // to other slots.
    if (static_cast<int>(props_.size()) != count) {
        props_.assign(static_cast<std::size_t>(count), Prop{});
        lastThrow_.assign(static_cast<std::size_t>(count), -1);
    }
    const double dt = seconds - lastSeconds_;
    lastSeconds_ = seconds;
    for (int i = 0; i < count; ++i) watchProp(i, frame, seconds, dt);
}

double ActAnalysis::timeThrows(std::vector<Throw>& throws) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < throws.size(); ++i)
        gaps.push_back(throws[i].seconds - throws[i - 1].seconds);
    const double beat = median(gaps);
    // Each throw is measured from the real time of the one before, so one late throw does not make
    // the rest late. Throws at 0, 0.5, 1.0 and 1.7 s have a beat of 0.5; the last is 0.2 s off,
    // beyond the limit of 0.1, and so LATE. With a beat of 0 every timing stays FIRST.
    for (std::size_t i = 1; i < throws.size() && beat > 0.0; ++i) {
        Throw& t = throws[i];
        t.offBeat = t.seconds - (throws[i - 1].seconds + beat);
        t.timing = t.offBeat > OFF_BEAT * beat    ? Timing::LATE
                   : t.offBeat < -OFF_BEAT * beat ? Timing::EARLY
                                                  : Timing::ON_BEAT;
    }
    return beat;
}

void ActAnalysis::finish() {
    beat_ = timeThrows(throws_);
    if (dropped_ < 0) return;
    cause_ = culprit_ < 0 ? "The prop fell before it was thrown"
                          : describe(throws_, culprit_, culpritCollided_);
}

std::string ActAnalysis::describe(const std::vector<Throw>& throws, int culprit, bool collided) {
    const Throw& t = throws[static_cast<std::size_t>(culprit)];
    char head[96];
    std::snprintf(head, sizeof head, "Throw %d (%s hand to %s): ", culprit + 1, handName(t.left),
                  handName(t.toLeft));
    if (collided) return head + std::string("knocked in the air");
    // In a pattern whose hands take turns, a second throw in a row from one hand.
    int alternating = 0;
    for (std::size_t i = 1; i < throws.size(); ++i)
        alternating += throws[i].left != throws[i - 1].left;
    const auto index = static_cast<std::size_t>(culprit);
    // Hands take turns when at least 70 percent as many changes of hand as throws are seen, in
    // five throws or more. Five throws need all four changes (40 >= 35); three are too few (30).
    const bool turns = throws.size() > 4 && alternating * 10 >= static_cast<int>(throws.size()) * 7;
    if (index > 0 && turns && throws[index - 1].left == t.left)
        return head + std::string("thrown by the wrong hand, the one that threw before");
    // Low passes are left out, as they would pull the usual height down. With a median of 2.0 m, a
    // throw to 1.6 is too low and one to 1.8 is not.
    std::vector<double> apexes;
    for (const Throw& other : throws)
        if (!other.low) apexes.push_back(other.apex);
    if (!t.low && t.apex < static_cast<float>(median(apexes)) - TOO_LOW_METRES)
        return head + std::string("thrown too low");
    if (t.timing == Timing::LATE || t.timing == Timing::EARLY) {
        char timing[64];
        std::snprintf(timing, sizeof timing, "thrown %.2f s %s against the beat",
                      std::abs(t.offBeat), t.timing == Timing::LATE ? "late" : "early");
        return head + std::string(timing);
    }
    return head + std::string("on the beat, and not caught");
}

std::string ActAnalysis::json() const {
    std::string out = "{\"beat\": ";
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", beat_);
    out += number;
    out += ", \"throws\": [";
    // Indexed by the value of Timing, so the order must follow the enum.
    static const char* names[] = {"first", "on beat", "early", "late"};
    for (std::size_t i = 0; i < throws_.size(); ++i) {
        const Throw& t = throws_[i];
        std::snprintf(number, sizeof number, "{\"seconds\": %.3f, \"hand\": \"%s\", \"timing\": \"",
                      t.seconds, handName(t.left));
        out += (i ? ", " : "") + std::string(number) + names[static_cast<int>(t.timing)] + "\"}";
    }
    // The cause goes in without escaping, which holds as long as its texts contain no quotes or
    // backslashes.
    out += "], \"dropped\": " + std::to_string(dropped_) +
           ", \"culprit\": " + std::to_string(culprit_) + ", \"cause\": \"" + cause_ + "\"}";
    return out;
}

}  // namespace game
