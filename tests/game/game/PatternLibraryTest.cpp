/*
 * Checks how a pattern library is read from JSON text, here the switch for flat throws and the
 * lean that a pattern and each hand can give. withHand puts the fragments under test into one
 * otherwise fixed pattern, and parse returns the library or an empty result with a reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/PatternLibrary.h"

namespace game {
namespace {

// The fragment top goes right in front of "left", so it must be empty or end with a comma; left
// must be a complete JSON value.
std::string withHand(const std::string& top, const std::string& left) {
    return R"({"patterns": [{"name": "P", "props": 3, )" + top + R"("left": )" + left +
           R"(, "right": {"events": ["CROSS"], "delays": [1]}}]})";
}

// Flat club throws and each hand's own lean for a balanced club: read as written, the
// hand's lean instead of the pattern's, either way round.
TEST(PatternLibrary, ReadsFlatThrowsAndEachHandsLean) {
    std::string error;
    const auto lib = PatternLibrary::parse(
        withHand(R"("flats": true, "constForce": 4, )",
                 R"({"constForce": -4, "events": ["BALANCE_LEFT"], "delays": [1]})"),
        &error);
    ASSERT_TRUE(lib) << error;
    const PatternLibrary::Entry& e = lib->entries().front();
    EXPECT_TRUE(e.flats);
    EXPECT_FLOAT_EQ(e.constForce, 4.0f);
    ASSERT_TRUE(e.left.constForce.has_value());
    EXPECT_FLOAT_EQ(*e.left.constForce, -4.0f);
    // A hand without a lean stays unset and does not take over the pattern's 4.
    EXPECT_FALSE(e.right.constForce.has_value());

    const auto plain =
        PatternLibrary::parse(withHand("", R"({"events": [], "delays": []})"), &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->entries().front().flats);
}

TEST(PatternLibrary, RefusesABadFlatSwitchOrLeanWithAReason) {
    struct Case {
        std::string top, left, says;
    };
    // Two cases have the wrong type and the last a number out of range; each reason must name its
    // field.
    const Case cases[] = {
        {R"("flats": "yes", )", R"({})", "flats"},
        {"", R"({"constForce": "far"})", "constForce"},
        {"", R"({"constForce": 5000})", "constForce"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PatternLibrary::parse(withHand(c.top, c.left), &error)) << c.left;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game
