/*
 * Checks the siteswap parser and the ground-state transitions in two ways. For short vanilla
 * sequences it compares them with a plain permutation rule and a small simulation that keeps the
 * props as a multiset of landing beats, where a pattern runs as long as each beat catches what it
 * throws. Get-ins and get-outs are spliced onto the pattern's beats and juggled through the same
 * simulation. Hand-written tables cover what the simulation does not model, namely multiplex and
 * synchronous patterns, spellings, trick names and exact error texts.
 */
#include "siteswap/Siteswap.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "siteswap/SiteswapNames.h"
#include "siteswap/SiteswapStates.h"

namespace game {
namespace {

// --- an independent juggler: props as landing times, thrown one beat at a time ---

// Juggles vanilla `values` from the ground state of `props`: every beat throws what lands
// on it, a 0 only when nothing does. Returns the landing times still pending, or nothing
// when a beat catches other than it throws.
std::optional<std::multiset<int>> juggleFromGround(const std::vector<int>& values, int props) {
    // Three props start as {0, 1, 2}. Throwing 5 then 1 gives {1, 2, 5} and {2, 2, 5}, so beat 2
    // would catch two props and the run fails. With a 4 in front the same throws pass: {1, 2, 4},
    // {2, 4, 6}, {3, 4, 6}.
    std::multiset<int> pending;
    for (int i = 0; i < props; ++i) pending.insert(i);
    for (int b = 0; b < static_cast<int>(values.size()); ++b) {
        const int v = values[static_cast<std::size_t>(b)];
        const auto here = static_cast<int>(pending.count(b));
        // Refuses two props landing together, a throw with nothing to throw, and a 0 on a beat
        // where a prop lands.
        if (here != (v > 0 ? 1 : 0)) return std::nullopt;
        // Erasing by value removes each copy of b, which is at most one after the check above.
        pending.erase(b);
        if (v > 0) pending.insert(b + v);
    }
    return pending;
}

// Ground means one prop landing on each of the next `props` beats, so `from` has to be the number
// of beats already thrown. Three props after 4 beats must land on 4, 5 and 6.
bool isGround(const std::multiset<int>& pending, int from, int props) {
    std::multiset<int> g;
    for (int i = 0; i < props; ++i) g.insert(from + i);
    return pending == g;
}

// Reads one throw per character, so it suits plain vanilla text without brackets, pairs or spaces.
// An empty text gives no throws, as for the get-in of a ground-state pattern.
std::vector<int> valuesOf(const std::string& vanilla) {
    std::vector<int> v;
    for (char c : vanilla) v.push_back(Siteswap::valueOf(c));
    return v;
}

// The landing-site rule written out plainly: (i + v_i) mod p takes every beat once.
bool permutationRule(const std::vector<int>& v) {
    // For 531 the beats land on 5, 4 and 3, which mod 3 are 2, 1 and 0, so it passes. For 543 they
    // land on 5, 5 and 5, so the second throw already finds its beat taken.
    const int p = static_cast<int>(v.size());
    std::vector<bool> hit(static_cast<std::size_t>(p), false);
    for (int i = 0; i < p; ++i) {
        const int to = (i + v[static_cast<std::size_t>(i)]) % p;
        if (hit[static_cast<std::size_t>(to)]) return false;
        hit[static_cast<std::size_t>(to)] = true;
    }
    return true;
}

// Smallest repeating unit of a plain sequence.
int shortestPeriod(const std::vector<int>& v) {
    const int p = static_cast<int>(v.size());
    // Lengths are tried from the shortest up, and those that do not divide p are skipped because
    // they could not fill the sequence evenly. 333 gives 1, while 4413 finds no smaller unit and
    // gives 4.
    for (int d = 1; d < p; ++d) {
        if (p % d) continue;
        bool ok = true;
        for (int i = d; i < p && ok; ++i)
            ok = v[static_cast<std::size_t>(i)] == v[static_cast<std::size_t>(i % d)];
        if (ok) return d;
    }
    return p;
}

// The reverse of valuesOf: one digit per throw with nothing between, so values from 10 up come out
// as letters.
std::string written(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += Siteswap::digit(x);
    return s;
}

// Ground state the plain way: some rotation juggled twice from the ground state comes back
// to it.
bool groundByJuggling(const std::vector<int>& v, int props) {
    // Each beat is tried as the start, since a pattern may meet the ground state at only some of
    // them. For 51 with three props, starting on the 5 fails at beat 2 and starting on the 1 fails
    // at beat 1, so it is excited.
    const int p = static_cast<int>(v.size());
    for (int r = 0; r < p; ++r) {
        std::vector<int> twice;
        for (int k = 0; k < 2 * p; ++k) twice.push_back(v[static_cast<std::size_t>((r + k) % p)]);
        const auto left = juggleFromGround(twice, props);
        if (left && isGround(*left, 2 * p, props)) return true;
    }
    return false;
}

// Counts like an odometer whose first place turns fastest: 00, 10, up to 90, then 01. It calls f
// (maxValue + 1)^period times, so 100,000 times for five beats up to 9.
void forEachSequence(int period, int maxValue,
                     const std::function<void(const std::vector<int>&)>& f) {
    std::vector<int> v(static_cast<std::size_t>(period), 0);
    while (true) {
        f(v);
        int i = 0;
        while (i < period && ++v[static_cast<std::size_t>(i)] > maxValue)
            v[static_cast<std::size_t>(i++)] = 0;
        // The carry ran off the last place, so every sequence has been seen. With period 0 this
        // holds after a single call with an empty sequence, which the search for shorter get-ins
        // needs for length 0.
        if (i == period) return;
    }
}

// Every sequence of up to five beats and throws up to 9: the parser accepts exactly those
// the permutation rule does, and agrees on props, period and ground state.
TEST(SiteswapTest, EveryShortPatternAgreesWithThePermutationRule) {
    // Indexed by beats 1 to 5 and props 0 to 3, so row 0 stays unused.
    int fewerThan[6][4] = {};  // valid patterns by beats and props
    for (int period = 1; period <= 5; ++period) {
        // A failing ASSERT inside the lambda leaves only that call, as does a plain return, so the
        // remaining sequences are still checked.
        forEachSequence(period, 9, [&](const std::vector<int>& v) {
            int sum = 0;
            for (int x : v) sum += x;
            // A passing permutation rule already implies a sum that divides evenly; testing it as
            // well keeps the sum / period below visibly exact.
            const bool expected = sum % period == 0 && permutationRule(v);
            const Siteswap s = Siteswap::parse(written(v));
            ASSERT_EQ(s.valid(), expected) << written(v) << ": " << s.error();
            if (!expected) {
                // The message has to start with the pattern in quotes; its full wording is checked
                // by the table of errors.
                EXPECT_EQ(s.error().rfind("\"" + written(v) + "\": ", 0), 0u) << s.error();
                return;
            }
            EXPECT_EQ(s.props(), sum / period) << written(v);
            EXPECT_EQ(s.period(), shortestPeriod(v)) << written(v);
            if (period <= 4) {
                EXPECT_EQ(SiteswapStates::isGroundState(s), groundByJuggling(v, s.props()))
                    << written(v);
            }
            // The table has four columns, so patterns with four or more props must not be counted.
            if (s.props() < 4)
                ++fewerThan[static_cast<std::size_t>(period)][static_cast<std::size_t>(s.props())];
        });
    }
    // There are b^p patterns of p beats with fewer than b props (Buhler, Eisenbud, Graham and
    // Wright): wherever no throw of such a pattern can pass 9, the count must be exact.
    for (int period = 1; period <= 5; ++period) {
        for (int b = 1; b <= 4; ++b) {
            // The throws of a pattern with at most b - 1 props add up to at most (b - 1) * period,
            // so none can be higher than that. Four beats and b = 3 give 8 and are counted; five
            // beats give 10, where throws above 9 would be missing from the count.
            if ((b - 1) * period > 9) continue;
            int count = 0, expected = 1;
            // For two beats and b = 3 these are 00, then 11, 20 and 02, then 22, 31, 13, 40 and
            // 04: nine patterns, which is 3 squared.
            for (int n = 0; n < b; ++n)
                count += fewerThan[static_cast<std::size_t>(period)][static_cast<std::size_t>(n)];
            for (int k = 0; k < period; ++k) expected *= b;
            EXPECT_EQ(count, expected) << period << " beats, fewer than " << b << " props";
        }
    }
}

// A get-in juggled from the ground state lands in the pattern's state: the pattern then
// runs, and its get-out brings the ground state back. And no shorter get-in exists.
TEST(SiteswapTest, GetInsAndGetOutsJoinTheGroundStateAndAreShortest) {
    int excited = 0;
    for (int period = 1; period <= 3; ++period) {
        forEachSequence(period, 7, [&](const std::vector<int>& v) {
            const Siteswap s = Siteswap::parse(written(v));
            // Besides invalid and empty patterns this skips repeats such as 33 at two beats, which
            // were covered at their own shorter period.
            if (!s.valid() || s.props() == 0 || s.period() != period) return;
            const auto in = SiteswapStates::getIn(s);
            const auto out = SiteswapStates::getOut(s);
            ASSERT_TRUE(in.found && out.found) << written(v);
            const int h = SiteswapStates::stateLength(s);
            std::vector<int> seq = valuesOf(in.text());
            // The pattern is taken up at the phase the get-in names and run for more than two
            // rounds. A get-in that ended in the wrong state would show as a beat that catches
            // other than it throws.
            for (int k = 0; k < h + 2 * period; ++k)
                seq.push_back(v[static_cast<std::size_t>((in.phase + k) % period)]);
            auto left = juggleFromGround(seq, s.props());
            ASSERT_TRUE(left) << written(v) << " after " << in.text();
            // Out from its own phase: juggle in, round to that phase, then out.
            std::vector<int> full = valuesOf(in.text());
            int b = in.phase;
            // Runs at least one whole period and then on to the beat where the get-out starts.
            // Stopping at an earlier beat would apply the get-out to the wrong state.
            for (int k = 0; k < period || b % period != out.phase; ++k, ++b)
                full.push_back(v[static_cast<std::size_t>(b % period)]);
            for (int x : valuesOf(out.text())) full.push_back(x);
            left = juggleFromGround(full, s.props());
            ASSERT_TRUE(left) << written(v) << " out " << out.text();
            // For 51 the get-in is 4 and the get-out is 2, so the throws are 4, 5, 1, 2. They
            // leave {3, 4, 6} before the last throw and {4, 5, 6} after it, the ground state at
            // beat 4.
            EXPECT_TRUE(isGround(*left, static_cast<int>(full.size()), s.props()))
                << written(v) << " out " << out.text();
            // An empty get-in cannot be shortened, so ground-state patterns skip the search below.
            if (in.throws.empty()) return;
            ++excited;
            // Nothing shorter, with throws up to the state's length, gets in at any phase.
            for (int len = 0; len < static_cast<int>(in.throws.size()); ++len)
                forEachSequence(len, h, [&](const std::vector<int>& t) {
                    // A shorter get-in might join the pattern at a different beat than the one
                    // reported, so each phase has to fail.
                    for (int r = 0; r < period; ++r) {
                        std::vector<int> q = len ? t : std::vector<int>{};
                        // No throw in t is higher than h, so each has come down before these beats
                        // run out and a clash would have shown.
                        for (int k = 0; k < h + 2 * period; ++k)
                            q.push_back(v[static_cast<std::size_t>((r + k) % period)]);
                        ASSERT_FALSE(juggleFromGround(q, s.props()))
                            << written(v) << " in " << written(t);
                    }
                });
        });
    }
    // Makes sure the search for shorter get-ins really ran; without it, the loop could pass by
    // finding every pattern in the ground state.
    EXPECT_GT(excited, 20);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// One row of the pattern table: the text as typed and what parsing, the state functions and the
// trick lookup must give for it.
struct Case {
    const char* text;
    int props;  // 0 for an invalid pattern
    int period;
    int ground;         // 1 ground, 0 excited, -1 not asked (synchronous)
    // An empty string is a real expectation, that no throw is needed, unlike nullptr, which skips
    // the check. The same goes for getOut.
    const char* getIn;  // nullptr: not checked here (several shortest ones exist)
    const char* getOut;
    const char* written;  // as the game writes it back
    TrickType name;
};

// A synchronous pair counts as two beats and a '*' adds the mirrored pair, so (4,2x)* has period 4
// and (4 + 2 + 2 + 4) / 4 = 3 props. The written form drops spaces, lowers letters, sorts brackets
// from the highest throw and shortens repeats, but keeps the typed starting beat: 342 stays 342.
const Case CASES[] = {
    {"3", 3, 1, 1, "", "", "3", TrickType::Cascade},
    {"333", 3, 1, 1, "", "", "3", TrickType::Cascade},
    {"5", 5, 1, 1, "", "", "5", TrickType::Cascade},
    {"7", 7, 1, 1, "", "", "7", TrickType::Cascade},
    {"b", 11, 1, 1, "", "", "b", TrickType::Cascade},
    {"4", 4, 1, 1, "", "", "4", TrickType::Fountain},
    {"6", 6, 1, 1, "", "", "6", TrickType::Fountain},
    {"8", 8, 1, 1, "", "", "8", TrickType::Fountain},
    {"2", 2, 1, 1, "", "", "2", TrickType::Undefined},
    {"1", 1, 1, 1, "", "", "1", TrickType::Undefined},
    {"0", 0, 1, 1, "", "", "0", TrickType::Undefined},
    {"531", 3, 3, 1, "", "", "531", TrickType::Undefined},
    {"5 3 1", 3, 3, 1, "", "", "531", TrickType::Undefined},
    {"423", 3, 3, 1, "", "", "423", TrickType::T_423},
    {"342", 3, 3, 1, "", "", "342", TrickType::T_423},
    {"441", 3, 3, 1, "", "", "441", TrickType::Undefined},
    {"4413", 3, 4, 1, "", "", "4413", TrickType::T_4413},
    {"44133", 3, 5, 1, "", "", "44133", TrickType::T_44133},
    {"51", 3, 2, 0, "4", "2", "51", TrickType::Shower},
    {"15", 3, 2, 0, "4", "2", "15", TrickType::Shower},
    {"71", 4, 2, 0, nullptr, nullptr, "71", TrickType::Shower},
    {"91", 5, 2, 0, nullptr, nullptr, "91", TrickType::Shower},
    {"60", 3, 2, 0, nullptr, nullptr, "60", TrickType::OneHand},
    {"40", 2, 2, 0, "3", "1", "40", TrickType::OneHand},
    {"552", 4, 3, 1, "", "", "552", TrickType::T_552},
    {"55550", 4, 5, 1, "", "", "55550", TrickType::T_55550},
    {"555144", 4, 6, 1, "", "", "555144", TrickType::T_555144},
    {"771", 5, 3, 0, nullptr, "3", "771", TrickType::T_771},
    {"801", 3, 3, 0, nullptr, nullptr, "801", TrickType::T_801},
    {"[34]1", 4, 2, -1, nullptr, nullptr, "[43]1", TrickType::Undefined},
    {"(4,2)", 3, 2, -1, nullptr, nullptr, "(4,2)", TrickType::Undefined},
    {"534", 4, 3, 1, "", "", "534", TrickType::Undefined},
    {"633", 4, 3, 1, "", "", "633", TrickType::Undefined},
    {"62", 4, 2, 0, "5", "3", "62", TrickType::Undefined},
    {"db97531", 7, 7, 1, "", "", "db97531", TrickType::Undefined},
    {"DB97531", 7, 7, 1, "", "", "db97531", TrickType::Undefined},
    {"a", 10, 1, 1, "", "", "a", TrickType::Fountain},
    {"z", 35, 1, 1, "", "", "z", TrickType::Cascade},
    {"45141", 3, 5, 1, "", "", "45141", TrickType::Undefined},
    {"[33]33", 4, 3, -1, nullptr, nullptr, "[33]33", TrickType::Undefined},
    {"[54]24", 5, 3, -1, nullptr, nullptr, "[54]24", TrickType::Undefined},
    {"[43]23", 4, 3, -1, nullptr, nullptr, "[43]23", TrickType::Undefined},
    {"[3 4] 2 3", 4, 3, -1, nullptr, nullptr, "[43]23", TrickType::Undefined},
    {"(4,4)", 4, 2, -1, nullptr, nullptr, "(4,4)", TrickType::FountainSynced},
    {"(6,6)", 6, 2, -1, nullptr, nullptr, "(6,6)", TrickType::FountainSynced},
    {"(4,4)(4,4)", 4, 2, -1, nullptr, nullptr, "(4,4)", TrickType::FountainSynced},
    {"(4x,4x)", 4, 2, -1, nullptr, nullptr, "(4x,4x)", TrickType::Undefined},
    {"(4,2x)(2x,4)", 3, 4, -1, nullptr, nullptr, "(4,2x)*", TrickType::Box},
    {"(4,2x)*", 3, 4, -1, nullptr, nullptr, "(4,2x)*", TrickType::Box},
    {"(2x,4)*", 3, 4, -1, nullptr, nullptr, "(2x,4)*", TrickType::Box},
    {"( 4 , 2x ) *", 3, 4, -1, nullptr, nullptr, "(4,2x)*", TrickType::Box},
    {"(6x,4)*", 5, 4, -1, nullptr, nullptr, "(6x,4)*", TrickType::Undefined},
    {"(6x,2x)", 4, 2, -1, nullptr, nullptr, "(6x,2x)", TrickType::Undefined},
    {"(4x,2x)", 3, 2, -1, nullptr, nullptr, "(4x,2x)", TrickType::Undefined},
    {"(2,2)", 2, 2, -1, nullptr, nullptr, "(2,2)", TrickType::Undefined},
    {"([4x4],2)*", 5, 4, -1, nullptr, nullptr, "([4x4],2)*", TrickType::Undefined},
};

// SCOPED_TRACE adds the pattern's text to each failure, as the checks do not name it. An invalid
// parse ends the whole test at that row.
TEST(SiteswapTest, TableOfPatterns) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        const Siteswap s = Siteswap::parse(c.text);
        ASSERT_TRUE(s.valid()) << s.error();
        EXPECT_EQ(s.props(), c.props);
        EXPECT_EQ(s.period(), c.period);
        EXPECT_EQ(s.text(), c.written);
        EXPECT_EQ(SiteswapNames::trickOf(s), c.name);
        // Rows with -1 are multiplex or synchronous and are not asked for a ground state.
        if (c.ground >= 0) {
            EXPECT_EQ(SiteswapStates::isGroundState(s), c.ground == 1);
        }
        if (c.getIn) {
            EXPECT_EQ(SiteswapStates::getIn(s).text(), c.getIn);
        }
        if (c.getOut) {
            EXPECT_EQ(SiteswapStates::getOut(s).text(), c.getOut);
        }
    }
}

// Transitions that have more than one shortest form: their length, and that each leads
// where it says (the exhaustive test above checks every short vanilla pattern that way).
TEST(SiteswapTest, TransitionLengths) {
    // Each pair holds the get-in's length first and the get-out's second. For 771 the single
    // get-out throw agrees with the "3" in the table above.
    const std::map<std::string, std::pair<std::size_t, std::size_t>> lengths = {
        {"71", {2, 2}},
        {"60", {2, 2}},
        {"771", {2, 1}},
        {"801", {2, 3}},
    };
    for (const auto& [text, inOut] : lengths) {
        const Siteswap s = Siteswap::parse(text);
        EXPECT_EQ(SiteswapStates::getIn(s).throws.size(), inOut.first) << text;
        EXPECT_EQ(SiteswapStates::getOut(s).throws.size(), inOut.second) << text;
    }
}

TEST(SiteswapTest, ErrorsSayWhatAndWhere) {
    // Characters, beats and pairs are counted from 1 in the messages. 543 adds up to a whole 4
    // props and still fails on its landings, while 54 fails on the sum, so the two kinds of fault
    // have their own wording.
    const std::pair<const char*, const char*> errors[] = {
        {"543", "\"543\": all three throws land on the same beat"},
        {"54", "\"54\": the throws add up to 9 over 2 beats, not a whole number of props"},
        {"", "\"\": no throws"},
        {"   ", "\"   \": no throws"},
        {"5430", "\"5430\": all three throws land on the same beat"},
        {"6240", "\"6240\": the 6 at beat 1 and the 4 at beat 3 land on the same beat"},
        {"53?", "\"53?\": '?' at character 3 is not a throw"},
        {"[33", "\"[33\": the '[' at character 1 is never closed"},
        {"[]3", "\"[]3\": the brackets at character 1 hold no throws"},
        {"[[3]]", "\"[[3]]\": '[' at character 2 opens inside the '[' at character 1"},
        {"[30]3", "\"[30]3\": the 0 at character 3 in brackets throws nothing"},
        {"[666666]",
         "\"[666666]\": the brackets at character 1 throw 6 props from one hand, at most 5"},
        {"(3,3)",
         "\"(3,3)\": the 3 at character 2 is odd: a synchronous throw takes an even number of "
         "beats"},
        {"(4,4", "\"(4,4\": the '(' at character 1 is never closed"},
        {"(4)",
         "\"(4)\": ')' at character 3 where the pair at character 1 needs a ',' between its hands"},
        {"(4,4]",
         "\"(4,4]\": ']' at character 5 where the pair at character 1 should close with ')'"},
        {"3(4,4)",
         "\"3(4,4)\": the pattern mixes synchronous pairs and single throws at character 2"},
        {"(4,4)3",
         "\"(4,4)3\": the pattern mixes synchronous pairs and single throws at character 6"},
        {"33*", "\"33*\": '*' at character 3 follows no synchronous pair"},
        {"(4,4)*3", "\"(4,4)*3\": nothing may follow the '*' at character 6"},
        {"(4,", "\"(4,\": the pattern ends where a throw was expected"},
        {"(0x,4)", "\"(0x,4)\": the 0x at character 2 throws nothing across"},
        {"(4x,4)",
         "\"(4x,4)\": the 4x of the left hand in pair 1 and the 4 of the right hand in "
         "pair 1 land in the right hand on the same beat"},
        {"(4,2x)",
         "\"(4,2x)\": the 4 of the left hand in pair 1 and the 2x of the right hand in pair "
         "1 land in the left hand on the same beat"},
        {"(6,2x)",
         "\"(6,2x)\": the 6 of the left hand in pair 1 and the 2x of the right hand in pair "
         "1 land in the left hand on the same beat"},
        {"[43]32",
         "\"[43]32\": the 4 at beat 1, the 3 at beat 2 and the 2 at beat 3 land on the same "
         "beat"},
        {"[34]2", "\"[34]2\": the throws add up to 9 over 2 beats, not a whole number of props"},
    };
    for (const auto& [text, message] : errors) {
        const Siteswap s = Siteswap::parse(text);
        EXPECT_FALSE(s.valid()) << text;
        // Compares the whole text, so a change in a message's wording has to be made here too.
        EXPECT_EQ(s.error(), message);
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The readout and the autoplayer's report write a pattern from the same turn: its highest
// throw first, a synchronous one from either hand.
TEST(SiteswapTest, CanonicalTurn) {
    // Ties on the highest throw are settled by what follows: 1344 could start as 4413 or 4134, and
    // 4413 is chosen. A synchronous pattern may also swap hands, so (2x,4)* becomes (4,2x)*.
    const std::pair<const char*, const char*> cases[] = {
        {"315", "531"},         {"342", "423"},         {"3", "3"},
        {"15", "51"},           {"1344", "4413"},       {"(2x,4)*", "(4,2x)*"},
        {"(2x,4x)", "(4x,2x)"}, {"(4,6x)*", "(6x,4)*"}, {"[23][43]", "[43][32]"},
    };
    // Goes through canonical() before text(), because text() alone keeps the beat the pattern was
    // typed from.
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(Siteswap::parse(typed).canonical().text(), written) << typed;
}

}  // namespace
}  // namespace game
