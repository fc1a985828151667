#include "siteswap/SiteswapReadout.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Hand index of a Beat for the left or right hand: asynchronous beats keep their throw in
// the first slot, as a parsed pattern does.
std::size_t slotOf(bool synchronous, bool left) {
    if (!synchronous) return Siteswap::RIGHT;
    return static_cast<std::size_t>(left ? Siteswap::LEFT : Siteswap::RIGHT);
}

std::string beatText(const Siteswap::Beat& b, bool synchronous) {
    if (!synchronous) {
        const auto& h = b.hands[Siteswap::RIGHT];
        if (h.empty()) return "0";
        if (h.size() == 1) return std::string(1, Siteswap::digit(h.front().value));
        std::string out = "[";
        for (const auto& t : h) out += Siteswap::digit(t.value);
        return out + "]";
    }
    auto hand = [](const std::vector<Siteswap::Throw>& h) {
        if (h.empty()) return std::string("0");
        std::string out = h.size() > 1 ? "[" : "";
        for (const auto& t : h) {
            out += Siteswap::digit(t.value);
            if (t.cross) out += 'x';
        }
        return h.size() > 1 ? out + "]" : out;
    };
    return "(" + hand(b.hands[Siteswap::LEFT]) + "," + hand(b.hands[Siteswap::RIGHT]) + ")";
}

}  // namespace

void SiteswapReadout::onThrow(int prop, bool left, double seconds) {
    throwsRead_ = patternRead_ = false;
    Record r;
    r.prop = prop;
    r.left = left;
    r.at = seconds;
    records_.push_back(r);
    if (records_.size() > CAPACITY) records_.pop_front();
}

void SiteswapReadout::onCatch(int prop, bool left, double seconds) {
    throwsRead_ = patternRead_ = false;
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->prop != prop) continue;
        if (!it->caught) {
            it->caught = true;
            it->catchLeft = left;
            it->caughtAt = seconds;
        }
        return;
    }
}

void SiteswapReadout::clear() {
    throwsRead_ = patternRead_ = false;
    records_.clear();
}

// The throws put on beats: what `read` works from.
struct SiteswapReadout::Timing {
    std::vector<Record> rs;
    bool sync = false;
    double beat = 0.0;       // seconds
    std::vector<int> lands;  // per throw: the beat its prop is next a hand's to throw, or -1

    bool handAt(int b) const { return (b % 2 == 0) == rs.front().left; }  // async: whose turn
    double timeAt(const Record& r, int b) const { return r.at + (b - r.beat) * beat; }
};

// Synchronous when most throws have a partner from the other hand at the same moment; the
// beat from the spacing of consecutive throws, a hand's own two turns apart.
bool SiteswapReadout::findBeat(Timing& t) {
    int together = 0;
    for (std::size_t i = 1; i < t.rs.size(); ++i)
        if (t.rs[i].at - t.rs[i - 1].at < TOGETHER && t.rs[i].left != t.rs[i - 1].left) ++together;
    t.sync = 2 * together >= static_cast<int>(t.rs.size()) - 1;
    std::vector<double> beats;
    for (std::size_t i = 1; i < t.rs.size(); ++i) {
        const double dt = t.rs[i].at - t.rs[i - 1].at;
        if (dt < TOGETHER) continue;
        beats.push_back(t.sync || t.rs[i].left == t.rs[i - 1].left ? dt / 2.0 : dt);
    }
    t.beat = median(beats);
    return t.beat > 0.0;
}

// Each throw on the nearest beat of the right parity: a hand's turns are two apart.
void SiteswapReadout::placeThrows(Timing& t) {
    t.rs[0].beat = 0;
    for (std::size_t i = 1; i < t.rs.size(); ++i) {
        const double dt = t.rs[i].at - t.rs[i - 1].at;
        if (dt < TOGETHER) {
            t.rs[i].beat = t.rs[i - 1].beat;
            continue;
        }
        const bool even = t.sync || t.rs[i].left == t.rs[i - 1].left;
        int k = static_cast<int>(std::lround(dt / t.beat));
        if ((k % 2 == 0) != even) k += dt / t.beat > k ? 1 : -1;
        t.rs[i].beat = t.rs[i - 1].beat + std::max(k, even ? 2 : 1);
    }
    // Where each throw comes down: the catching hand's first turn after the catch.
    t.lands.assign(t.rs.size(), -1);
    for (std::size_t i = 0; i < t.rs.size(); ++i) {
        const Record& r = t.rs[i];
        if (!r.caught) continue;
        int s = r.beat + (t.sync ? 2 : 1);
        while ((t.sync ? (s - r.beat) % 2 != 0 : t.handAt(s) != r.catchLeft) ||
               t.timeAt(r, s) + 0.25 * t.beat < r.caughtAt)
            ++s;
        t.lands[i] = s;
    }
}

// One hand's turn at beat b: its throws, or a 2 when it holds a prop that came down before
// it and is thrown later. False while a throw of it is still in the air.
bool SiteswapReadout::turn(const Timing& t, int b, bool left, std::vector<Siteswap::Throw>& out) {
    bool threw = false, known = true;
    for (std::size_t i = 0; i < t.rs.size(); ++i) {
        if (t.rs[i].beat != b || t.rs[i].left != left) continue;
        threw = true;
        if (t.lands[i] < 0)
            known = false;
        else
            out.push_back({t.lands[i] - b, t.sync && t.rs[i].catchLeft != left});
    }
    if (threw) return known;
    for (std::size_t i = 0; i < t.rs.size(); ++i) {
        if (t.lands[i] < 0 || t.lands[i] > b || t.rs[i].catchLeft != left) continue;
        const auto next = std::find_if(t.rs.begin() + static_cast<long>(i) + 1, t.rs.end(),
                                       [&](const Record& r) { return r.prop == t.rs[i].prop; });
        if (next == t.rs.end() || next->beat > b) out.push_back({2, false});
    }
    return true;
}

SiteswapReadout::Reading SiteswapReadout::read() const {
    Reading out;
    if (records_.size() < 3) return out;
    Timing t;
    t.rs.assign(records_.begin(), records_.end());
    if (!findBeat(t)) return out;
    placeThrows(t);
    out.synchronous = t.sync;
    for (int b = t.rs.front().beat; b <= t.rs.back().beat; b += t.sync ? 2 : 1) {
        Siteswap::Beat beat;
        bool known = true;
        for (const bool left : {true, false})
            if (t.sync || t.handAt(b) == left)
                known = turn(t, b, left, beat.hands[slotOf(t.sync, left)]) && known;
        if (!known) break;
        for (auto& h : beat.hands)
            std::sort(h.begin(), h.end(), [](const auto& x, const auto& y) { return y < x; });
        out.beats.push_back(beat);
        if (t.sync) out.beats.emplace_back();
    }
    return out;
}

std::string SiteswapReadout::lastThrows() const {
    if (!throwsRead_) throws_ = readThrows();
    throwsRead_ = true;
    return throws_;
}

std::string SiteswapReadout::pattern() const {
    if (!patternRead_) pattern_ = readPattern();
    patternRead_ = true;
    return pattern_;
}

std::string SiteswapReadout::readThrows() const {
    const Reading r = read();
    std::string out;
    const int step = r.synchronous ? 2 : 1;
    const int n = static_cast<int>(r.beats.size());
    for (int i = std::max(0, n - SHOWN * step); i < n; i += step) {
        if (!out.empty()) out += ' ';
        out += beatText(r.beats[static_cast<std::size_t>(i)], r.synchronous);
    }
    return out;
}

std::string SiteswapReadout::readPattern() const {
    const Reading r = read();
    const int n = static_cast<int>(r.beats.size());
    const int step = r.synchronous ? 2 : 1;
    for (int d = step; 2 * d <= n; d += step) {
        const int span = std::max(2 * d, SHOWN * step);
        if (span > n) break;
        bool repeats = true;
        for (int i = n - span; i + d < n && repeats; ++i)
            repeats =
                r.beats[static_cast<std::size_t>(i)] == r.beats[static_cast<std::size_t>(i + d)];
        if (!repeats) continue;
        std::vector<Siteswap::Beat> unit(r.beats.end() - d, r.beats.end());
        const Siteswap s = Siteswap::fromBeats(std::move(unit), r.synchronous);
        if (s.valid()) return s.canonical().text();
    }
    return {};
}

}  // namespace game
