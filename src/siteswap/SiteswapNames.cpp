/*
 * Recognises a trick by the shape of its pattern. Invalid patterns drop out first, synchronous
 * ones go to their own test, and multiplexes are rejected before the numbered list and the one-
 * and two-beat rules, which read only the right-hand slot.
 */
#include "siteswap/SiteswapNames.h"

#include <array>
#include <string>
#include <utility>

namespace game {
namespace {

// Compares the text from each starting beat, so "234" matches "423" at r = 2.
bool isRotationOf(const Siteswap& s, const std::string& written) {
    for (int r = 0; r < s.period(); ++r)
        if (s.rotated(r).text() == written) return true;
    return false;
}

// An empty hand has no throw to read and ends as Undefined, as do 1 and 2, which fall below both
// limits.
TrickType constantPattern(const Siteswap& s) {
    const auto& hand = s.beats().front().hands[Siteswap::RIGHT];
    if (hand.size() != 1) return TrickType::Undefined;
    const int v = hand.front().value;
    if (v >= 3 && v % 2 == 1) return TrickType::Cascade;
    if (v >= 4 && v % 2 == 0) return TrickType::Fountain;
    return TrickType::Undefined;
}

// Two beats: a high throw and a pass (the shower) or an empty beat (one hand).
TrickType twoBeatPattern(const Siteswap& s) {
    // The high throw may sit on either beat: "15" fails at r = 0 with high 1 and low 5, then
    // passes as a shower at r = 1.
    for (int r = 0; r < 2; ++r) {
        const Siteswap t = s.rotated(r);
        const auto& a = t.beats()[0].hands[Siteswap::RIGHT];
        const auto& b = t.beats()[1].hands[Siteswap::RIGHT];
        if (a.size() != 1 || b.size() > 1) continue;
        const int high = a.front().value;
        const int low = b.empty() ? 0 : b.front().value;
        if (low == 1 && high >= 3 && high % 2 == 1) return TrickType::Shower;
        if (low == 0 && high >= 4 && high % 2 == 0) return TrickType::OneHand;
    }
    return TrickType::Undefined;
}

TrickType synchronousPattern(const Siteswap& s) {
    // The box goes before the period test because it lasts four beats once its mirrored half is
    // written out.
    if (isRotationOf(s, "(4,2x)*")) return TrickType::Box;
    if (s.period() != 2) return TrickType::Undefined;
    const auto& l = s.beats()[0].hands[Siteswap::LEFT];
    const auto& r = s.beats()[0].hands[Siteswap::RIGHT];
    if (l.size() == 1 && r.size() == 1 && l.front() == r.front() && !l.front().cross &&
        l.front().value >= 4)
        return TrickType::FountainSynced;
    return TrickType::Undefined;
}

}  // namespace

TrickType SiteswapNames::trickOf(const Siteswap& s) {
    if (!s.valid()) return TrickType::Undefined;
    if (s.synchronous()) return synchronousPattern(s);
    if (s.hasMultiplex()) return TrickType::Undefined;
    static const std::array<std::pair<const char*, TrickType>, 8> NUMBERED = {{
        {"423", TrickType::T_423},
        {"552", TrickType::T_552},
        {"4413", TrickType::T_4413},
        {"44133", TrickType::T_44133},
        {"55550", TrickType::T_55550},
        {"555144", TrickType::T_555144},
        {"771", TrickType::T_771},
        {"801", TrickType::T_801},
    }};
    for (const auto& [written, type] : NUMBERED)
        if (isRotationOf(s, written)) return type;
    if (s.period() == 1) return constantPattern(s);
    if (s.period() == 2) return twoBeatPattern(s);
    return TrickType::Undefined;
}

}  // namespace game
