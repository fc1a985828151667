#include "game/SiteswapPattern.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "simulation/PropCount.h"
#include "simulation/Util.h"
#include "siteswap/SiteswapStates.h"

namespace game {
namespace {

constexpr const char* BOT_PREFIX = "siteswap:";

// One beat of one hand on the way: what it throws there (several props: a multiplex).
struct HandBeat {
    int beat = 0;
    std::vector<Siteswap::Throw> throws;
};

// The pattern as a list of beats from the first throw on: the lead-in, then `cycles` turns
// of the period, per hand (0 = left, which starts).
struct Timeline {
    std::vector<HandBeat> hands[2];
    int leadInBeats = 0;
    int cycleBeats = 0;
    bool started = false;  // a throw other than a 2 has been made
};

// The game's cascade and fountain rise to 0.55 m plus a quarter metre per prop.
float baseRise(int props) {
    return 0.55f + 0.25f * static_cast<float>(props);
}

float flightFor(float rise) {
    return 2.0f * std::sqrt(2.0f * rise / (2.0f * Util::getHeight(1.0f)));
}

// A 1 is the low pass from hand to hand. A synchronous 2x is tossed across instead: the
// low pass calls the other hand down to it, and that hand is throwing on the same beat.
bool isPass(const Siteswap::Throw& t, bool synchronous) {
    return !synchronous && t.value == 1;
}

Pattern::Event eventOf(const Siteswap::Throw& t, bool synchronous) {
    if (isPass(t, synchronous)) return Pattern::Event::LOW;
    return t.landsInOtherHand(synchronous) ? Pattern::Event::CROSS : Pattern::Event::SAME_HAND;
}

void addBeat(Timeline& line, int beat, int hand, const Siteswap::Throw& t) {
    if (t.value <= 0) return;
    // A 2 before anything has gone up is a prop kept in the hand: tossed, it would come down
    // with every prop in the hands, and that ends an act.
    const bool toss = t.value == 2 && !t.cross;
    if (toss && !line.started) return;
    line.started = true;
    auto& beats = line.hands[hand];
    if (beats.empty() || beats.back().beat != beat) beats.push_back({beat, {}});
    beats.back().throws.push_back(t);
}

float flightOf(const Siteswap::Throw& t, bool synchronous, float beatSeconds) {
    if (isPass(t, synchronous)) return 0.0f;
    return (static_cast<float>(t.value) - SiteswapPattern::DWELL_BEATS) * beatSeconds;
}

// The highest value thrown on the first beat of the way in.
int firstHeight(const Siteswap& s, const SiteswapStates::Transition& in) {
    int highest = 0;
    if (!in.throws.empty()) {
        for (int v : in.throws.front()) highest = std::max(highest, v);
        return highest;
    }
    for (const auto& t : s.beats()[static_cast<std::size_t>(in.phase)].hands[Siteswap::RIGHT])
        highest = std::max(highest, t.value);
    return highest;
}

Timeline asyncTimeline(const Siteswap& s, const SiteswapStates::Transition& in) {
    Timeline line;
    int beat = 0;
    // A start with a pass or a 2 would come down with every prop in the hands, which ends an
    // act: a turn of the cascade (or fountain) of as many props goes first.
    if (firstHeight(s, in) <= 2 && s.props() > 2)
        for (int k = 0; k < s.props(); ++k, ++beat)
            addBeat(line, beat, beat % 2, {s.props(), false});
    for (const auto& thrown : in.throws) {
        for (int v : thrown) addBeat(line, beat, beat % 2, {v, false});
        ++beat;
    }
    line.leadInBeats = beat;
    const int p = s.period();
    line.cycleBeats = p % 2 == 0 ? p : 2 * p;
    for (int k = 0; k < line.cycleBeats; ++k, ++beat) {
        const auto& hand =
            s.beats()[static_cast<std::size_t>((in.phase + k) % p)].hands[Siteswap::RIGHT];
        for (const auto& t : hand) addBeat(line, beat, beat % 2, t);
    }
    return line;
}

// Whether a synchronous pattern can start from the props dealt to the hands (the left one
// holding the odd one): each hand holds what comes down to it from before the start and
// throws all of it before anything new comes down to it, as a hand catches only when empty.
bool startsFromHands(const Siteswap& s) {
    const int p = s.period();
    int held[2] = {0, 0};
    int lastHeld[2] = {-1, -1};
    int firstNew[2] = {1 << 20, 1 << 20};
    for (int b = 0; b < p; b += 2) {
        for (int h = 0; h < 2; ++h) {
            for (const auto& t :
                 s.beats()[static_cast<std::size_t>(b)].hands[static_cast<std::size_t>(h)]) {
                const int to = t.cross ? 1 - h : h;
                // Turns of this throw before the start that come down at or after it.
                for (int j = b - p * (t.value / p + 2); j < 0; j += p)
                    if (j + t.value >= 0) {
                        ++held[to];
                        lastHeld[to] = std::max(lastHeld[to], j + t.value);
                    }
                firstNew[to] = std::min(firstNew[to], b + t.value);
            }
        }
    }
    const int n = held[0] + held[1];
    return held[Siteswap::LEFT] == (n + 1) / 2 && lastHeld[0] < firstNew[0] &&
           lastHeld[1] < firstNew[1];
}

// The turn of a synchronous pattern, or its mirror image, that the dealt props start.
std::optional<Siteswap> syncStart(const Siteswap& s) {
    for (const Siteswap& m : {s, s.mirrored()})
        for (int r = 0; r < s.period(); r += 2)
            if (startsFromHands(m.rotated(r))) return m.rotated(r);
    return std::nullopt;
}

Timeline syncTimeline(const Siteswap& s) {
    Timeline line;
    line.cycleBeats = s.period();
    for (int b = 0; b < s.period(); b += 2)
        for (const int hand : {Siteswap::LEFT, Siteswap::RIGHT})
            for (const auto& t :
                 s.beats()[static_cast<std::size_t>(b)].hands[static_cast<std::size_t>(hand)])
                addBeat(line, b, hand == Siteswap::LEFT ? 0 : 1, t);
    return line;
}

// One hand's commands: the throws of the lead-in once, those of a cycle repeating, each
// followed by the time to the hand's next command.
PatternLibrary::Hand handOf(const std::vector<HandBeat>& beats, const Timeline& line,
                            bool synchronous, float beatSeconds) {
    PatternLibrary::Hand hand;
    const std::vector<HandBeat>& acts = beats;
    if (acts.empty()) return hand;
    hand.startDelay = static_cast<float>(acts.front().beat) * beatSeconds;
    const int cycleEnd = line.leadInBeats + line.cycleBeats;
    for (std::size_t i = 0; i < acts.size(); ++i) {
        const bool leadIn = acts[i].beat < line.leadInBeats;
        // After the last throw of the cycle the next one is the cycle's first, a turn later.
        int next = i + 1 < acts.size() ? acts[i + 1].beat : cycleEnd;
        if (i + 1 == acts.size() || acts[i + 1].beat >= cycleEnd) {
            const auto first = std::find_if(acts.begin(), acts.end(), [&](const HandBeat& h) {
                return h.beat >= line.leadInBeats;
            });
            next = first == acts.end() ? cycleEnd : first->beat + line.cycleBeats;
        }
        const float delay = static_cast<float>(next - acts[i].beat) * beatSeconds;
        const Siteswap::Throw& first = acts[i].throws.front();
        (leadIn ? hand.initialEvents : hand.events).push_back(eventOf(first, synchronous));
        (leadIn ? hand.initialDelays : hand.delays).push_back(delay);
        (leadIn ? hand.initialFlights : hand.flights)
            .push_back(flightOf(first, synchronous, beatSeconds));
        std::vector<Pattern::Member> members;
        if (acts[i].throws.size() > 1)
            for (const auto& t : acts[i].throws)
                members.push_back({eventOf(t, synchronous), flightOf(t, synchronous, beatSeconds)});
        (leadIn ? hand.initialMultiplex : hand.multiplex).push_back(members);
    }
    return hand;
}

}  // namespace

std::optional<std::string> SiteswapPattern::fromBotName(const std::string& bot) {
    const std::string prefix = BOT_PREFIX;
    if (bot.rfind(prefix, 0) != 0) return std::nullopt;
    return bot.substr(prefix.size());
}

float SiteswapPattern::beatLength(const Siteswap& s) {
    const int n = std::max(s.props(), 3);
    const float base = flightFor(baseRise(n)) / (static_cast<float>(n) - DWELL_BEATS);
    const float highest = static_cast<float>(s.maxValue()) - DWELL_BEATS;
    if (highest <= 0.0f) return base;
    return std::min(base, flightFor(HIGHEST_RISE) / highest);
}

std::optional<PatternLibrary::Entry> SiteswapPattern::entry(const Siteswap& s, int props,
                                                            std::string* problem) {
    auto fail = [&](const std::string& why) -> std::optional<PatternLibrary::Entry> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (!s.valid()) return fail(s.error());
    const std::string name = "siteswap " + s.text();
    if (s.props() < 1 || s.props() > MAX_PROPS)
        return fail(s.text() + " juggles " + std::to_string(s.props()) +
                    " props; the game juggles 1 to " + std::to_string(MAX_PROPS));
    if (s.props() != props)
        return fail(s.text() + " is juggled with " + std::to_string(s.props()) + " props, not " +
                    std::to_string(props));
    const SiteswapStates::Transition in = SiteswapStates::getIn(s);
    if (!s.synchronous() && !in.found) return fail(s.text() + ": no way in from the ground state");
    const std::optional<Siteswap> start = s.synchronous() ? syncStart(s) : std::nullopt;
    if (s.synchronous() && !start)
        return fail(s.text() + ": no turn of it starts from the props in the hands");
    const Timeline line = s.synchronous() ? syncTimeline(*start) : asyncTimeline(s, in);
    const float beat = beatLength(s);
    PatternLibrary::Entry e;
    e.name = name;
    e.bot = std::string(BOT_PREFIX) + s.text();
    e.menu = false;
    e.props = s.props();
    e.kinds = {JugglerObject::Type::BALL, JugglerObject::Type::RING, JugglerObject::Type::CLUB};
    e.speed = 3.0f;
    e.height = baseRise(s.props());
    e.left = handOf(line.hands[0], line, s.synchronous(), beat);
    e.right = handOf(line.hands[1], line, s.synchronous(), beat);
    return e;
}

}  // namespace game
