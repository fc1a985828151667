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
#include "tricks/FixedOrderedMap.h"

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
    enum class ThrowType : std::int8_t {
        UNDEFINED = 0,
        LOW = 1,
        SAME_HAND = 2,
        SAME_HAND_SYNC = 3,
        CROSS = 4,
        CLAP = 5,
        BALANCE = 6,
        SPIN = 7,
        DOUBLE_SPIN = 8
    };
    static constexpr int THROW_TYPE_COUNT = 9;

    enum class TrickType : std::int8_t {
        Undefined = 0,
        Cascade = 1,
        SprungCascade = 2,
        Box = 3,
        HalfBox = 4,
        MagicBox = 5,
        Shower = 6,
        Snake = 7,
        Infinity = 8,
        Fountain = 9,
        FountainSynced = 10,
        T_423 = 11,
        T_552 = 12,
        CascadeSkip = 13,
        T_55550 = 14,
        FountainSkip = 15,
        Slice = 16,
        Clap = 17,
        Flats = 18,
        T_4413 = 19,
        T_44133 = 20,
        T_555144 = 21,
        OneHand = 22,
        Balance = 23,
        Pirouette = 24,
        DoublePirouette = 25,
        SprungFountain = 26,
        T_771 = 27,
        T_801 = 28,
        BalanceHalfShower = 29,
        BalanceSnake = 30
    };
    static constexpr int TRICK_TYPE_COUNT = 31;

    // Props held by each of the juggler's hands when a throw is made or evaluated.
    struct HeldProps {
        int left = 0;
        int right = 0;
    };

    // A fixed-capacity history of throws, newest first. Logical index i lives in slot
    // (i + position) mod maxSize; reads and writes never look at size, so an index past
    // the valid entries reads whatever the slot still holds.
    class CircularBuffer {
      public:
        explicit CircularBuffer(int capacity);

        void add(ThrowType type, bool hand, bool holding);
        void set(int index, ThrowType type, bool hand, bool hold);
        ThrowType getType(int index) const;
        bool getHand(int index) const;  // true: thrown by the left hand
        bool getHolding(int index) const;
        bool equals(int index, ThrowType type, bool hand) const;
        int getBufferIndex(int index) const;
        void setSize(int size);
        int getSize() const { return size; }
        int getMaxSize() const { return maxSize; }
        int getPosition() const { return position; }
        // Resets position and size; the slots keep their contents.
        void clear();

        // Debug lines, written to the log at debug level and returned.
        std::string print(int size, bool left) const;
        std::string print() const;
        std::string print(int first, int length) const;

      private:
        std::vector<ThrowType> types;
        std::vector<bool> hands;
        std::vector<bool> holding;
        std::int32_t position = 0;
        std::int32_t maxSize = 0;
        std::int32_t size = 0;
    };

    // One catalogue entry: a trick and the number of newest history entries its rule
    // reads (also the history size it needs before it can match).
    class Trick {
      public:
        TrickType type = TrickType::Undefined;
        std::int32_t length = 0;

        Trick();
        Trick(TrickType type, int length);

        bool match(const CircularBuffer& throws, const CircularBuffer& rightThrows,
                   const CircularBuffer& leftThrows, int numberOfObjects, HeldProps held) const;

        // --- rules, each over the trick's window of `length` newest entries ---
        bool sameHand(const CircularBuffer& throws) const;
        bool anyHolding(const CircularBuffer& throws) const;
        bool isEveryOther(const CircularBuffer& throws, ThrowType firstType,
                          ThrowType secondType) const;
        int findFirstOfType(const CircularBuffer& throws, ThrowType type) const;
        bool isOneHand(const CircularBuffer& throws, HeldProps held) const;
        bool isFountain(const CircularBuffer& throws) const;
        bool is423(const CircularBuffer& throws) const;
        bool is44133(const CircularBuffer& throws) const;
        bool isFountainSkip(const CircularBuffer& throws) const;
        bool is555144(const CircularBuffer& throws, const CircularBuffer& rightThrows,
                      const CircularBuffer& leftThrows) const;
        bool is555144_left(const CircularBuffer& throws) const;
        bool is555144_right(const CircularBuffer& throws) const;
        bool isHalfBox(const CircularBuffer& throws) const;
        bool is5HalfBox(const CircularBuffer& throws) const;
        bool is4HalfBox(const CircularBuffer& throws) const;
        bool is5Box(const CircularBuffer& throws) const;
        bool isBalanceSnake(const CircularBuffer& throws) const;
        bool is4Box(const CircularBuffer& throws) const;
        bool is771(const CircularBuffer& throws) const;
        bool allInHandIsType(const CircularBuffer& throws, ThrowType type) const;
        int getCommon(const CircularBuffer& throws) const;

      private:
        bool countingRule(const CircularBuffer& throws) const;
        bool is5Pattern(const CircularBuffer& throws, const ThrowType* pattern,
                        int patternLength) const;
    };

    // Largest catalogue (3 props) plus room to spare.
    static constexpr std::size_t MAX_CATALOGUE_SIZE = 16;
    using Catalogue = FixedOrderedMap<TrickType, Trick, MAX_CATALOGUE_SIZE>;
    using Counters = FixedOrderedMap<TrickType, std::int32_t, TRICK_TYPE_COUNT>;

    static constexpr int MIN_NUM_ITEMS = 1;
    static constexpr int MAX_NUM_CATALOGUES = 14;
    static constexpr int HISTORY_SIZE = 20;
    static constexpr int DEFAULT_MINIMUM_CATCHES = 25;
    // Two same-hand throws of different hands closer than this (real seconds) are synced.
    static constexpr double SYNC_WINDOW = 0.1;

    static const std::array<ThrowType, 7> HALF_BOX_5;
    static const std::array<ThrowType, 6> BOX_5;

    // --- state (public like the other behaviours' fields; tests build histories here) ---
    bool trickChanged = false;
    // Per-trick counters in their enumeration order; empty until the first clear.
    Counters consequtiveThrows;
    CircularBuffer throws{HISTORY_SIZE};
    CircularBuffer rightThrows{HISTORY_SIZE};
    CircularBuffer leftThrows{HISTORY_SIZE};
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
    void showNumberOnSpot(int number);
    void applaud() const;

    std::function<double()> realTime_;
    std::function<int(bool)> propsHeld_;
    std::function<bool()> inChallenge_;
    std::function<void()> applaud_;
    std::function<void(const Display&)> displayListener_;
    bool onNode_ = false;  // awake has run: the scene's clock is available
};

}  // namespace game
