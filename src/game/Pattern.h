#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tricks/TrickHandler.h"

namespace engine {
class Node;
}

namespace game {

class GameManager;
class JuggleHand;
class Juggler;
class PatternSelect;

// One hand's part of a demonstrated pattern: a lead-in played once, then a repeating list
// of throws, each followed by its delay. It drives the hand through the same commands a
// player gives (a throw with full pressure, then the touch ends). The component on the
// object named "Left" drives the left hand and sets up the act; its sibling drives the right.
class Pattern : public engine::Component {
  public:
    enum class Event {
        LOW = 0,
        SAME_HAND = 1,
        CROSS = 2,
        CLAP = 3,
        BALANCE_RIGHT = 4,
        BALANCE_LEFT = 5,
        SPIN = 6,
        DOUBLE_SPIN = 7
    };
    static constexpr const char* LEFT = "Left";
    // Repeating steps after which a demonstration has shown enough and ends as finished.
    static constexpr int STEPS_SHOWN = 20;
    // Seconds behind its schedule after which a pattern gives up.
    static constexpr float MAX_LATENESS = 1.0f;
    // Seconds a pattern leaves the character to raise its hands before its first throw.
    static constexpr float RAISE_HANDS = 1.0f;

    static TrickHandler::ThrowType throwType(Event event);
    static const char* eventName(Event event);
    static bool parseEvent(const std::string& name, Event& out);

    // --- scene content ---
    int itemFilter = 0;   // props count the menu lists it under; 0 = other tricks
    int jugglerItem = 0;  // prop kind: 0 ball, 1 ring, 2 club
    float speed = 4.0f;
    int numberOfObjects = 3;
    float height = 1.0f;
    float startDelay = 0.0f;
    std::vector<Event> initialEvents;
    std::vector<float> initialDelays;
    std::vector<Event> events;
    std::vector<float> delays;
    // Seconds in the air of each throw, used cyclically like the delays; empty: every throw
    // flies to the pattern's height (a siteswap's throws each have their own).
    std::vector<float> initialFlights;
    std::vector<float> flights;
    // Per event, the props of a multiplex thrown together (empty: the event's one throw),
    // each with its own kind and flight; used like the events, not cyclically.
    struct Member {
        Event event = Event::CROSS;
        float flight = 0.0f;  // seconds in the air; 0: the pattern's height
    };
    std::vector<std::vector<Member>> initialMultiplex;
    std::vector<std::vector<Member>> multiplex;
    float buttonDelay = 0.4f;
    float constForce = 0.0f;
    // Clubs are thrown flat while the pattern runs (the game screen's flat-throw switch).
    bool flats = false;

    // --- state ---
    int currentThrow = 0;
    int nbrThrows = 0;
    bool initial = false;
    engine::Ref<PatternSelect> patternSelect;
    double startTime = 0.0;
    float patternTime = 0.0f;
    engine::Ref<Juggler> juggler;
    engine::Ref<JuggleHand> hand;
    bool left = false;
    // When this hand was last told to throw, in the pattern's time (elapsed); negative before.
    float lastThrowAt = -1.0f;

    // The prop templates to take the juggler's prop from (children with a JugglerObject).
    engine::Ref<engine::Node> propTemplates;
    // The autoplayer keeps a pattern going: no end after STEPS_SHOWN steps, no minimum of
    // three props, and a late step pushes the schedule back instead of giving up.
    bool endless = false;
    // The player juggles and the pattern only shows each throw's hint on its beat (trying a
    // pattern after watching it): no commands, no waiting for a prop.
    bool guideOnly = false;
    // Told when the pattern ends on its own (finished or failed), when no menu runs it.
    std::function<void(bool finished)> stopped;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // A running pattern asks for flat club throws.
    static bool flatThrows() { return flatPatterns_ > 0; }

    void stop();
    void done();
    // Goes on with the repeating throws as if this hand had run them for `phase` seconds of
    // the pattern's time (counted like `startDelay`, from the pattern's own start, past the
    // lead-in): its next throw is the first one due after `phase`, that much later than now.
    void joinAt(float phase);

    // Seconds of scaled time since the pattern started.
    float elapsed() const;

  private:
    void setUpAct();
    void throwNext();
    void throwInitial();
    void throwRepeating();
    void perform(Event event, const std::vector<float>& delays, const std::vector<float>& flights,
                 const std::vector<std::vector<Member>>& multiplexes);
    // The multiplex of step `index` in `multiplexes`, or none.
    static const std::vector<Member>* membersAt(const std::vector<std::vector<Member>>& multiplexes,
                                                int index);
    void prepareBalance(Event event);
    void finish(bool finished);

    // Keeps the pattern's time where it is when the time scale changes under way.
    void followTimeScale();

    static int flatPatterns_;
    bool askedFlats_ = false;
    float scaleAtStart_ = 1.0f;  // the time scale startTime counts in
};

}  // namespace game
