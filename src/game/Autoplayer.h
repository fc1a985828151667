#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tricks/TrickHandler.h"

namespace engine {
class Scene;
}

namespace game {

class Juggler;
class JuggleHand;

// Plays practice mode by itself through the commands a player has: throws and touch
// ends on the hands, and swipes for the pirouettes. Each pattern is a timed schedule of
// beats; a beat waits for its hand to hold a prop, the way a player waits for a catch.
class Autoplayer {
  public:
    enum class Pattern { Cascade, Fountain, Shower, Box, CascadePirouette, ClubBalance };

    struct Schedule {
        float beat = 0.5f;    // seconds of game time between beats
        float height = 1.0f;  // throw height setting, metres above the adjusted height
    };

    static std::optional<Pattern> parsePattern(const std::string& name);
    static const char* patternName(Pattern pattern);
    // The beat and throw height the autoplayer uses for a pattern and prop count.
    static Schedule scheduleFor(Pattern pattern, int props);

    Autoplayer(engine::Scene& scene, Juggler& juggler, Pattern pattern, int props);

    // Call once before every frame of the scene.
    void beforeFrame();
    // Call once after every frame: counts releases, drops and pirouettes.
    void afterFrame();

    int releases() const { return releases_; }
    int drops() const { return drops_; }
    int pirouettes() const { return pirouettes_; }
    bool dropped() const { return drops_ > 0; }

  private:
    struct Action {
        bool firstHand;  // the hand that started with the extra prop
        TrickHandler::ThrowType type;
    };

    std::vector<Action> beatActions(long beat) const;
    JuggleHand* hand(bool firstHand) const;
    bool ready(const JuggleHand& hand, TrickHandler::ThrowType type) const;
    bool tryPirouette();
    // Stands a club on the first hand and keeps it up with the tilt keys.
    void balanceClub(double now);

    engine::Scene& scene_;
    Juggler& juggler_;
    Pattern pattern_;
    int props_;
    Schedule schedule_;
    bool firstIsLeft_ = true;
    int openingThrows_ = 2;  // shower: the first hand's props, all thrown on the beat
    long beat_ = 0;
    double nextBeat_ = 0.0;
    std::vector<Action> pending_;
    static constexpr double START_DELAY = 1.0;  // seconds of game time before the first throw
    bool started_ = false;
    bool pirouettePending_ = false;
    int throwsSincePirouette_ = 0;
    bool wasSpinning_ = false;
    std::vector<bool> held_;
    std::vector<bool> droppedSeen_;
    int releases_ = 0;
    int drops_ = 0;
    int pirouettes_ = 0;
    bool balanceAsked_ = false;
};

}  // namespace game
