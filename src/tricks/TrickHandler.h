#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "simulation/PropCount.h"
#include "siteswap/SiteswapReadout.h"
#include "tricks/CircularBuffer.h"
#include "tricks/FixedOrderedMap.h"
#include "tricks/Trick.h"
#include "tricks/TrickTypes.h"

namespace game {

class Spot;

// The trick recognizer. Every throw the juggler makes with the default throw configuration
// is appended to a short history; the named tricks of the current number of props are
// tried against it, streaks and per-trick counters are kept and the trick's name or a
// streak count goes to the stage display.
//
// The handler reads nothing of the juggler or the game manager directly. What it needs of
// the game is wired through small setters, each with a harmless default, so that tests and
// the `tricks` replay command drive it without a scene:
//   setRealTimeSource  real seconds since start-up (default: the scene's real time when the
//                      handler sits on a node, else 0);
//   setHandCounter     props held by the juggler's left or right hand (default: none);
//   setChallengeQuery  whether the game is in a level or endless challenge (default: no);
//   setApplause        the audience's applause (default: nothing, as on a stage without
//                      an audience);
//   setDisplayListener told of every name or count sent to the stage display, after the
//                      spot itself (default: nothing).
//
// Call order used by the juggler on a release:
//   addThrow(type, left);
//   trick = evaluateTrick(n - 1, left, type, flats)  (only while a club is balanced)
//   if that was Undefined: trick = evaluateTrick(n, left, type, flats);
//   countTrick(trick, minimumCatches);
// and clap / pirouette / balance for the moves that are not found by matching.
// addThrow, evaluateTrick and countTrick allocate nothing once the catalogue is built.
class TrickHandler : public engine::Component {
  public:
    using ThrowType = game::ThrowType;
    using TrickType = game::TrickType;
    using HeldProps = game::HeldProps;
    using CircularBuffer = game::CircularBuffer;
    using Trick = game::Trick;
    static constexpr int THROW_TYPE_COUNT = game::THROW_TYPE_COUNT;
    static constexpr int TRICK_TYPE_COUNT = game::TRICK_TYPE_COUNT;

    // Largest catalogue (3 props) plus room to spare.
    static constexpr std::size_t MAX_CATALOGUE_SIZE = 16;
    using Catalogue = FixedOrderedMap<TrickType, Trick, MAX_CATALOGUE_SIZE>;
    using Counters = FixedOrderedMap<TrickType, std::int32_t, TRICK_TYPE_COUNT>;

    static constexpr int MIN_NUM_ITEMS = 1;
    static constexpr int MAX_NUM_CATALOGUES = MAX_PROPS;
    static constexpr int HISTORY_SIZE = 20;
    static constexpr int DEFAULT_MINIMUM_CATCHES = 25;
    // Two same-hand throws of different hands closer than this (real seconds) are synced.
    static constexpr double SYNC_WINDOW = 0.1;

    // --- state (public like the other behaviours' fields; tests build histories here) ---
    bool trickChanged = false;
    // Per-trick counters in their enumeration order; empty until the first clear.
    Counters consequtiveThrows;
    CircularBuffer throws{HISTORY_SIZE};
    CircularBuffer rightThrows{HISTORY_SIZE};
    CircularBuffer leftThrows{HISTORY_SIZE};
    // What the player juggles as a siteswap, from every prop let go and caught, whatever
    // the configuration (cleared with the history at the start of an act).
    SiteswapReadout siteswap;
    // Element k serves k + 1 props; empty until init builds it.
    std::array<std::optional<Catalogue>, MAX_NUM_CATALOGUES> allTricks;
    // The catalogue of the latest evaluation, or none before the first one.
    const Catalogue* currentTricks = nullptr;
    std::int32_t currentStreak = 0;
    TrickType currentTrick = TrickType::Undefined;
    engine::Ref<Spot> spot;
    double time = 0.0;  // real seconds since start-up of the previous throw

    void awake() override;
    void start() override;

    // --- wiring by the game manager (see above) ---
    void setRealTimeSource(std::function<double()> realTime);
    void setHandCounter(std::function<int(bool left)> propsHeld);
    void setChallengeQuery(std::function<bool()> inChallenge);
    void setApplause(std::function<void()> applaud);
    struct Display {
        bool isNumber = false;
        TrickType trick = TrickType::Undefined;  // when a name is shown
        int number = 0;                          // when a count is shown
    };
    void setDisplayListener(std::function<void(const Display&)> listener);

    // --- history and catalogue ---
    static ThrowType getThrowType(bool same, bool low);
    void addThrow(ThrowType throwType, bool left);
    void init(int numberOfObjects);
    static int getCurrentTricksIndex(int numberOfObjects);
    int getNumberTricks(int numberOfObjects) const;
    void addTricks(int numberOfObjects);
    void addTrick(TrickType type, int length, int numberOfObjects);
    void clear();
    // The name shown to the player: "Half Box", "423", "Double Pirouette", ...
    static std::string_view getTrick(TrickType type);

    // --- matching ---
    // `left` and `type` describe the throw just added; the rules read the history instead.
    TrickType evaluateTrick(int numberOfObjects, bool left, ThrowType type, bool flats);

    // --- streaks, counters and display ---
    void countTrick(TrickType trickType, int minimumCatches);
    void showTrick(int streak, int minimumCatches, bool countUndefined);
    bool isNewTrick(int streak) const;
    bool shouldDisplayCount(int streak, int minimumCatches) const;
    bool shouldCount(bool countUndefined) const;
    void clap(int numberOfObjects);
    void pirouette(bool isDoublePirouette, int numberOfObjects);
    void balance(int numberOfObjects);
    int getThrows(TrickType trick) const;
    int getCatches(TrickType type) const;
    int getCurrentStreak() const { return currentStreak; }
    bool isTrickPassed(TrickType type, int minimumCatches) const;
    int countTricksPassed(int minimumCatches) const;
    void clearSpot();

    // --- names for logs, the replay command and reports ---
    // Enumeration names: "SAME_HAND", "T_423", "HalfBox".
    static std::string_view throwTypeName(ThrowType type);
    static std::string_view trickTypeName(TrickType type);
    static std::optional<ThrowType> parseThrowType(std::string_view name);
    // The counters above zero as one JSON object, in counter order: {"Cascade": 12}.
    std::string countersJson() const;

  private:
    TrickType evaluateTrick(int numberOfObjects);
    const Catalogue* catalogueFor(int numberOfObjects) const;
    int lengthInCurrentTricks(TrickType type) const;
    double realTimeNow() const;
    HeldProps heldProps() const;
    bool inChallenge() const;
    void addToCounter(TrickType type, int amount);
    void showOnSpot(TrickType type);
    void showNumberOnSpot(int number, bool asThrows);
    void applaud() const;

    std::function<double()> realTime_;
    std::function<int(bool)> propsHeld_;
    std::function<bool()> inChallenge_;
    std::function<void()> applaud_;
    std::function<void(const Display&)> displayListener_;
    bool onNode_ = false;  // awake has run: the scene's clock is available
};

}  // namespace game
