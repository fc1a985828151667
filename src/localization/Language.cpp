/*
 * Converts between string identifiers and their text names through one table, where an entry's
 * position is the identifier's numeric value. One direction indexes the table, the other searches
 * it from the front.
 */
#include "localization/Language.h"

#include <array>

namespace game {
namespace {

// Keep the enum's order, not the alphabet's: name(3) gives "BACK" because it is the fourth entry.
// Too many entries fail to compile, but a missing one shifts those after it and leaves a null
// pointer at the end, which fromName cannot compare.
constexpr std::array<const char*, Language::STRING_COUNT> NAMES = {
    "AFTER_CATCH",
    "AFTER_THROW",
    "AUTO_CATCH",
    "BACK",
    "BALANCE_BALL",
    "BEFORE_THROW",
    "BUTTON_CONFIG",
    "CALIBRATE",
    "CALIBRATE_DESC",
    "CATCH",
    "CATCH_WITH_SAME",
    "CATCHES",
    "COMPLETED_CHALLENGE",
    "COMPLETED_LEVEL_TITLE",
    "COMPLETED_LEVEL",
    "CONFIRM",
    "CURRENT_STREAK",
    "CUSTOM_THROWS",
    "DELETE_CONFIG_DESC",
    "DELETE_CONFIG_TITLE",
    "DELETE_THROW_DESC",
    "DELETE_THROW_TITLE",
    "DISCARD",
    "DYNAMIC_HEIGHT",
    "GAME_SPEED",
    "GOOGLE_SERVICES",
    "LANGUAGE",
    "LEVEL",
    "LONGEST_STREAK",
    "MINIMUM_CATCHES",
    "MULTIPLEXES",
    "NEW_LONGEST_STREAK",
    "NEXT",
    "NEXT_CHALLENGE",
    "NO",
    "NO_FILTER",
    "NUMBER_ITEMS",
    "OOPS",
    "OTHER_TRICKS",
    "OVERWRITE_CONFIG_DESC",
    "OVERWRITE_CONFIG_TITLE",
    "OVERWRITE_THROW_DESC",
    "OVERWRITE_THROW_TITLE",
    "PATTERN",
    "PATTERN_HELP",
    "PLAY_AGAIN",
    "PRESS_BUTTON",
    "PRACTICE",
    "PREVIOUS",
    "SELECT_PATTERN",
    "SELECT_LEVEL",
    "SETTINGS",
    "SHOW_PATTERN",
    "SO_CLOSE",
    "SOUND",
    "STEP_1",
    "STEP_2",
    "STEP_3",
    "STEP_4",
    "SWIPE_SENSITIVITY",
    "SURE",
    "TOTAL_CATCHES",
    "TRANSITIONS",
    "WORKSHOP",
    "X_ITEMS",
    "X_OF_EACH",
    "YES",
    "CONTINUE",
};

}  // namespace

const char* Language::name(Strings s) {
    // A negative value wraps to a huge index, so the one upper bound check covers both ends.
    const auto i = static_cast<std::size_t>(s);
    return i < NAMES.size() ? NAMES[i] : "";
}

std::optional<Language::Strings> Language::fromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        // The match is exact, case included: "back" finds nothing.
        if (name == NAMES[i]) return static_cast<Strings>(i);
    }
    return std::nullopt;
}

}  // namespace game
