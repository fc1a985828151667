#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "siteswap/Siteswap.h"

namespace game {

// What the player is juggling, as a siteswap: from the moments props leave and reach the
// hands, the throws are put on a beat (the hands take turns, or throw together in a
// synchronous pattern) and each gets the beats until its prop is next in a hand's turn to
// throw; a hand's turn without a throw is a 2 when it holds a prop and a 0 when it is empty.
// A throw counts once its prop has come down, so the readout trails by the highest throw.
class SiteswapReadout {
  public:
    static constexpr std::size_t CAPACITY = 48;  // throws remembered
    // Throws closer than this are made together (seconds).
    static constexpr double TOGETHER = 0.1;
    // Beats of the newest throws shown, and the fewest a repeating pattern must fill.
    static constexpr int SHOWN = 6;

    // `prop` names the prop (any number that stays with it through the act).
    void onThrow(int prop, bool left, double seconds);
    void onCatch(int prop, bool left, double seconds);
    void clear();

    // The newest throws, oldest first, as a juggler reads them out: "3 3 3 4 2 3",
    // "(4,2x) (2x,4)"; empty before there are any.
    std::string lastThrows() const;
    // The shortest pattern that the newest throws repeat at least twice (and over SHOWN
    // beats), written as it would be typed from its highest throw ("423", "(4,2x)*");
    // empty when none does.
    std::string pattern() const;

  private:
    struct Record {
        int prop = 0;
        bool left = false;
        double at = 0.0;
        bool caught = false;
        bool catchLeft = false;
        double caughtAt = 0.0;
        int beat = 0;
    };
    struct Reading {
        bool synchronous = false;
        std::vector<Siteswap::Beat> beats;  // known beats, oldest first
    };
    struct Timing;
    Reading read() const;
    std::string readThrows() const;
    std::string readPattern() const;
    static bool findBeat(Timing& t);
    static void placeThrows(Timing& t);
    static bool turn(const Timing& t, int b, bool left, std::vector<Siteswap::Throw>& out);

    std::deque<Record> records_;
    // The last answers, kept until a throw, a catch or a clear: the display asks each frame.
    mutable bool throwsRead_ = false, patternRead_ = false;
    mutable std::string throws_, pattern_;
};

}  // namespace game
