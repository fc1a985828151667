#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A juggling pattern in siteswap notation: for every beat, the props each hand throws and
// how many beats later each is thrown again. Vanilla patterns ("531", letters a-z for 10
// to 35) have one hand throw per beat, the hands taking turns; synchronous ones ("(4,2x)")
// have both hands throw together every other beat, "x" sending a throw to the other hand;
// brackets ("[33]") throw several props from one hand at once. Nothing here knows of the
// engine: the analysis serves the command line, the screens and the autoplayer alike.
class Siteswap {
  public:
    static constexpr int RIGHT = 0;
    static constexpr int LEFT = 1;
    // A hand lets go of at most this many props at once (a multiplex of the trick editor).
    static constexpr int MAX_MULTIPLEX = 5;
    // The highest value a single letter can write (z).
    static constexpr int MAX_VALUE = 35;

    struct Throw {
        int value = 0;       // beats until the prop is thrown again; 0 = an empty hand
        bool cross = false;  // a synchronous throw to the other hand ("x")

        bool operator==(const Throw& o) const { return value == o.value && cross == o.cross; }
        bool operator<(const Throw& o) const {
            return value != o.value ? value < o.value : cross < o.cross;
        }
        // The hand that catches it, from the hand that throws it at `beat`.
        bool landsInOtherHand(bool synchronous) const {
            return synchronous ? cross : value % 2 == 1;
        }
    };
    // What the two hands throw on one beat; an empty list is a hand that throws nothing.
    struct Beat {
        std::array<std::vector<Throw>, 2> hands;
        bool operator==(const Beat& o) const { return hands == o.hands; }
    };

    // Reads `text`; on failure `error` holds one line saying what and where, quoting the
    // pattern as typed ("\"543\": all three throws land on the same beat").
    static Siteswap parse(std::string_view text);

    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool synchronous() const { return synchronous_; }
    // The beats of one period, shortest repeating form ("333" is one beat of 3; a
    // synchronous pair is two beats, the second empty; "*" has been written out).
    const std::vector<Beat>& beats() const { return beats_; }
    int period() const { return static_cast<int>(beats_.size()); }
    int props() const { return props_; }
    int maxValue() const;
    bool hasMultiplex() const;
    // The hand that throws on `beat` of an asynchronous pattern started by the right hand.
    static int asyncHand(int beat) { return beat % 2 == 0 ? RIGHT : LEFT; }
    // The pattern written out as it would be typed, shortest period, no spaces: "531",
    // "(4,2x)(2x,4)", "[43]23".
    std::string text() const;
    // The same pattern started `shift` beats later (a rotation of the period).
    Siteswap rotated(int shift) const;
    // The turn of the pattern jugglers write it from: the one whose text comes last in
    // order, so its highest throw leads ("531", not "315"; "(4,2x)*", not "(2x,4)*"). A
    // synchronous pattern and its mirror image are one pattern: "(4x,2x)" for "(2x,4x)".
    Siteswap canonical() const;
    // The hands swapped (a synchronous pattern; an asynchronous one is its own mirror).
    Siteswap mirrored() const;

    // A pattern built from beats already known to be whole (the readout, the get-ins):
    // validated and reduced like a parsed one.
    static Siteswap fromBeats(std::vector<Beat> beats, bool synchronous);

    static char digit(int value);
    static int valueOf(char c);  // -1 for a character that is no throw value

  private:
    void validate(const std::string& quoted);
    std::string landingError(const std::string& quoted) const;
    void reduce();

    std::vector<Beat> beats_;
    bool synchronous_ = false;
    int props_ = 0;
    std::string error_;
};

}  // namespace game
