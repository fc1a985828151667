/*
 * Finds the shortest run of throws from the ground state into an asynchronous siteswap, or from
 * the pattern back to it. A state counts, for each coming beat, the props due to land then. getIn
 * and getOut take the pattern's state at each of its beats and run the same breadth-first search
 * with start and goal swapped. States are compared whole, so both sides must have the length given
 * by stateLength.
 */
#include "siteswap/SiteswapStates.h"

#include <algorithm>
#include <deque>
#include <map>

namespace game {
namespace {

// A search that found nothing this large gives up: no real pattern needs more.
constexpr std::size_t MAX_STATES_SEARCHED = 200000;

// Parents are indices into the search's node list, so they stay good while it grows; -1 marks a
// start.
struct Node {
    SiteswapStates::State state;
    int parent = -1;
    std::vector<int> thrown;  // what took the parent here
    int source = -1;          // the start this path began from (get-out)
};

// Every way of throwing `count` props from one beat into `next` without putting more
// than `cap` on any beat: values in ascending order, so each multiset comes once.
void throwsFrom(const SiteswapStates::State& next, int count, int cap, int from,
                std::vector<int>& chosen, std::vector<std::vector<int>>& out) {
    if (count == 0) {
        out.push_back(chosen);
        return;
    }
    const int length = static_cast<int>(next.size());
    for (int v = from; v <= length; ++v) {
        const int already = static_cast<int>(std::count(chosen.begin(), chosen.end(), v));
        if (next[static_cast<std::size_t>(v - 1)] + already + 1 > cap) continue;
        chosen.push_back(v);
        // Going on from v, not v + 1, allows equal throws. With next {1,0}, count 2 and cap 2 this
        // yields {1,2} and {2,2}; {1,1} would put three props on the first beat.
        throwsFrom(next, count - 1, cap, v, chosen, out);
        chosen.pop_back();
    }
}

// The largest stack in the given states limits the search, so a pattern without stacked landings
// gets a transition without them.
int capOf(const std::vector<SiteswapStates::State>& states) {
    int cap = 1;
    for (const auto& s : states)
        for (int c : s) cap = std::max(cap, c);
    return cap;
}

// Breadth-first from the `starts` until a state among `goals`: the fewest beats.
SiteswapStates::Transition search(const std::vector<SiteswapStates::State>& starts,
                                  const std::vector<SiteswapStates::State>& goals, bool intoGoals) {
    const int cap = std::max(capOf(starts), capOf(goals));
    std::vector<Node> nodes;
    std::map<SiteswapStates::State, int> seen;
    std::deque<int> queue;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Beats of a pattern can share a state; the earliest one keeps it and becomes the source.
        if (seen.count(starts[i])) continue;
        seen[starts[i]] = static_cast<int>(nodes.size());
        nodes.push_back({starts[i], -1, {}, static_cast<int>(i)});
        queue.push_back(static_cast<int>(nodes.size()) - 1);
    }
    while (!queue.empty() && nodes.size() < MAX_STATES_SEARCHED) {
        const int at = queue.front();
        queue.pop_front();
        // Nodes leave the queue in order of depth, so the first match needs the fewest beats. A
        // start that is already a goal gives an empty list of throws.
        const auto goal =
            std::find(goals.begin(), goals.end(), nodes[static_cast<std::size_t>(at)].state);
        if (goal != goals.end()) {
            SiteswapStates::Transition t;
            t.found = true;
            t.phase = intoGoals ? static_cast<int>(goal - goals.begin())
                                : nodes[static_cast<std::size_t>(at)].source;
            for (int n = at; nodes[static_cast<std::size_t>(n)].parent >= 0;
                 n = nodes[static_cast<std::size_t>(n)].parent)
                t.throws.push_back(nodes[static_cast<std::size_t>(n)].thrown);
            std::reverse(t.throws.begin(), t.throws.end());
            return t;
        }
        const SiteswapStates::State cur = nodes[static_cast<std::size_t>(at)].state;
        // One beat passes: the front count must be thrown now and the rest move one closer. A
        // front of 0 gives a single empty option, written as a 0.
        SiteswapStates::State next(cur.begin() + 1, cur.end());
        next.push_back(0);
        std::vector<std::vector<int>> options;
        std::vector<int> chosen;
        throwsFrom(next, cur.front(), cap, 1, chosen, options);
        for (const auto& o : options) {
            SiteswapStates::State s = next;
            for (int v : o) ++s[static_cast<std::size_t>(v - 1)];
            if (seen.count(s)) continue;
            seen[s] = static_cast<int>(nodes.size());
            nodes.push_back({s, at, o, nodes[static_cast<std::size_t>(at)].source});
            queue.push_back(static_cast<int>(nodes.size()) - 1);
        }
    }
    return {};
}

std::vector<SiteswapStates::State> statesOf(const Siteswap& s) {
    std::vector<SiteswapStates::State> states;
    for (int b = 0; b < s.period(); ++b)
        states.push_back(SiteswapStates::stateAt(s, b, SiteswapStates::stateLength(s)));
    return states;
}

}  // namespace

int SiteswapStates::stateLength(const Siteswap& s) {
    // The extra slot lets a transition throw one beat higher than both the highest value and the
    // prop count.
    return std::max(s.maxValue(), s.props()) + 1;
}

SiteswapStates::State SiteswapStates::groundState(int props, int length) {
    State g(static_cast<std::size_t>(std::max(length, props)), 0);
    for (int i = 0; i < props; ++i) g[static_cast<std::size_t>(i)] = 1;
    return g;
}

// For 531 at beat 0, the latest 5, 3 and 1 left at beats -3, -2 and -1 and land at 2, 1 and 0,
// giving {1,1,1,0,0,0} at length 6.
SiteswapStates::State SiteswapStates::stateAt(const Siteswap& s, int beat, int length) {
    State state(static_cast<std::size_t>(length), 0);
    const int p = s.period();
    for (int i = 0; i < p; ++i) {
        for (const auto& t : s.beats()[static_cast<std::size_t>(i)].hands[Siteswap::RIGHT]) {
            // Every earlier turn of beat i, thrown before `beat`, that comes down at or after it.
            for (int j = i - p * (t.value / p + 2); j < beat; j += p) {
                const int lands = j + t.value - beat;
                if (lands >= 0 && lands < length) ++state[static_cast<std::size_t>(lands)];
            }
        }
    }
    return state;
}

bool SiteswapStates::isGroundState(const Siteswap& s) {
    if (!s.valid() || s.synchronous()) return false;
    const State g = groundState(s.props(), stateLength(s));
    for (const auto& st : statesOf(s))
        if (st == g) return true;
    return false;
}

// 51 is entered with a single 4: {1,1,1,0,0,0} becomes {1,1,0,1,0,0}, its state at beat 0, so
// phase is 0.
SiteswapStates::Transition SiteswapStates::getIn(const Siteswap& s) {
    if (!s.valid() || s.synchronous()) return {};
    return search({groundState(s.props(), stateLength(s))}, statesOf(s), true);
}

// Each beat of the pattern is a start, so the search also picks where to leave: 51 does so at beat
// 0 with a 2.
SiteswapStates::Transition SiteswapStates::getOut(const Siteswap& s) {
    if (!s.valid() || s.synchronous()) return {};
    return search(statesOf(s), {groundState(s.props(), stateLength(s))}, false);
}

std::string SiteswapStates::Transition::text() const {
    std::string out;
    for (const auto& beat : throws) {
        if (beat.empty()) {
            out += '0';
        } else if (beat.size() == 1) {
            out += Siteswap::digit(beat.front());
        } else {
            out += '[';
            // Throws are stored in ascending order, so reading backwards puts the highest first,
            // as in [43].
            for (auto it = beat.rbegin(); it != beat.rend(); ++it) out += Siteswap::digit(*it);
            out += ']';
        }
    }
    return out;
}

}  // namespace game
