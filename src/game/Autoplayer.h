#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/PatternLibrary.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class Juggler;
class JuggleHand;
class JugglerObject;
class Pattern;

// Plays an act by itself through the commands a player has: it runs one of the library's
// patterns without end (the same timed throws the pattern menu demonstrates), and keeps a
// balanced club upright with the tilt keys the way a player would. A club balance pattern
// goes on from hand to hand: after a while the standing club is pushed over towards the
// other hand, which passes its own club across, catches the falling one and stands it up.
class Autoplayer {
  public:
    // Starts the act: `entry`'s props of `kind` (taken from `propTemplates`), in the game
    // manager's current mode. The pattern's object lives under `parent` (or the scene root).
    Autoplayer(engine::Scene& scene, Juggler& juggler, const PatternLibrary::Entry& entry,
               JugglerObject::Type kind, engine::Node* propTemplates,
               engine::Node* parent = nullptr);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Call once before every frame of the scene.
    void beforeFrame();
    // Call once after every frame: counts releases, drops and pirouettes.
    void afterFrame();
    // Ends the pattern (the act stays as it is).
    void stop();
    // For a pattern that follows another in the same act: its throws start at once, as
    // the hands are already up and props are in the air that a pause would let all land.
    void takeOver();
    // For a pattern that follows another in the same act: both hands go on with their
    // repeating throws from `phase` seconds into the pattern (Pattern::joinAt), so a throw the
    // last pattern has just made stands for the same throw of this one.
    void joinAt(float phase);
    // The pattern's hand on that side, or null.
    const Pattern* hand(bool left) const;

    const PatternLibrary::Entry& entry() const { return entry_; }
    int releases() const { return releases_; }
    int drops() const { return drops_; }
    int pirouettes() const { return pirouettes_; }
    // Clubs stood up on the left and on the right hand so far.
    int balances(bool left) const { return balances_[left ? 1 : 0]; }
    bool dropped() const { return drops_ > 0; }

    // Seconds a club stands on one hand before it goes over to the other.
    static constexpr double CLUB_STANDS = 4.0;

  private:
    const JuggleHand* standingHand() const;
    void relayClubs();
    void steerClub(const JuggleHand* standing);

    engine::Scene& scene_;
    Juggler& juggler_;
    PatternLibrary::Entry entry_;
    engine::Ref<engine::Node> pattern_;
    bool steering_ = false;                // holding the tilt keys for a standing club
    bool relay_ = false;                   // a club balance pattern: the clubs go from hand to hand
    const JuggleHand* stoodOn_ = nullptr;  // the hand a club stood on a frame ago
    double stoodSince_ = 0.0;
    bool pushOver_ = false;              // the standing club is being pushed over
    engine::Ref<JugglerObject> tossed_;  // the club on its way to `catcher_`
    JuggleHand* catcher_ = nullptr;
    bool pass_[2] = {false, false};  // right, left: still to pass its club across
    int balances_[2] = {0, 0};
    bool wasSpinning_ = false;
    std::vector<bool> held_;
    std::vector<bool> droppedSeen_;
    int releases_ = 0;
    int drops_ = 0;
    int pirouettes_ = 0;
};

}  // namespace game
