/*
 * Runs a written list of throws through one TrickHandler and prints what it recognised, with the
 * clock and the hand counts taken from the list. Each line is parsed into a single ThrowLine that
 * the handler's callbacks read by reference, so parsing has to come before any handler call for
 * that line. Hooks are fired first; a real throw is then added, evaluated and counted in that
 * order. The display listener leaves its message in a shared optional that is cleared for every
 * throw. A malformed line ends the run without the closing JSON, but output for earlier lines
 * stays written.
 */
#include "tricks/TrickReplay.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tricks/TrickHandler.h"

namespace game {
namespace {

using ThrowType = TrickHandler::ThrowType;
using TrickType = TrickHandler::TrickType;

struct ThrowLine {
    bool left = false;
    ThrowType type = ThrowType::UNDEFINED;
    double seconds = 0.0;
    int leftHeld = 0;
    int rightHeld = 0;
};

// The views point into the caller's text, so that text must outlive them. Runs of blanks and tabs
// count as one separator.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Trailing whitespace takes i to the end with start == i; without this check the line
        // would gain an empty last field.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// from_chars takes no leading blank or plus sign and reports overflow through ec. Comparing end
// with the end of the text refuses "3x", which would otherwise read as 3. A negative number is
// still stored in value before false is returned.
bool parseCount(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool parseSeconds(std::string_view text, double& value) {
    // strtod needs a terminating null, which a view cut from the middle of a line does not have.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // For empty text end equals the start and would pass the first test, hence the second.
    // isfinite refuses "nan" and "inf", which strtod accepts, and "1e999", which overflows to
    // infinity.
    return end == copy.c_str() + copy.size() && !copy.empty() && std::isfinite(value);
}

// Empty on success, else what was wrong.
std::string parseLine(std::string_view text, ThrowLine& line) {
    const std::vector<std::string_view> f = fields(text);
    // The count is exact, so a remark behind the values is an error: "L LOW 0.5 1 2 # note" has 7
    // fields.
    if (f.size() != 5)
        return "expected 5 fields HAND TYPE SECONDS LEFT_HELD RIGHT_HELD, got " +
               std::to_string(f.size());
    if (f[0] != "L" && f[0] != "R") return "hand must be L or R, got '" + std::string(f[0]) + "'";
    line.left = f[0] == "L";
    const auto type = TrickHandler::parseThrowType(f[1]);
    if (!type) return "unknown throw type '" + std::string(f[1]) + "'";
    line.type = *type;
    // Fields ahead of a bad one are already stored in line by now; run stops at the first error,
    // so a half-filled line never reaches the handler.
    if (!parseSeconds(f[2], line.seconds))
        return "seconds must be a number, got '" + std::string(f[2]) + "'";
    if (!parseCount(f[3], line.leftHeld))
        return "left held must be a whole number of props, got '" + std::string(f[3]) + "'";
    if (!parseCount(f[4], line.rightHeld))
        return "right held must be a whole number of props, got '" + std::string(f[4]) + "'";
    return {};
}

// Only a '#' that is the first character after any whitespace makes a comment. A line of nothing
// but whitespace, a lone carriage return included, runs through the loop and is skipped too.
bool skipped(std::string_view text) {
    for (char c : text) {
        if (c == '#') return true;
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string displayText(const std::optional<TrickHandler::Display>& shown) {
    if (!shown) return "-";
    // Appended rather than concatenated: GCC 12 warns falsely about "#" + string at -O3.
    if (shown->isNumber) return std::string("#").append(std::to_string(shown->number));
    return std::string(TrickHandler::trickTypeName(shown->trick));
}

// Claps and pirouettes reach the recognizer through their own hooks and are no throws; a
// club balance has its hook and is a throw too. True when the line was a hook only.
bool replayHook(TrickHandler& handler, ThrowType type, int props, TrickType& counted) {
    // counted is written only in the cases that return true. For the others the caller gets it
    // from evaluateTrick.
    switch (type) {
        case ThrowType::CLAP:
            handler.clap(props);
            counted = TrickType::Clap;
            return true;
        case ThrowType::SPIN:
            handler.pirouette(false, props);
            counted = TrickType::Pirouette;
            return true;
        case ThrowType::DOUBLE_SPIN:
            handler.pirouette(true, props);
            counted = TrickType::DoublePirouette;
            return true;
        case ThrowType::BALANCE:
            handler.balance(props);
            return false;
        default:
            return false;
    }
}

}  // namespace

int TrickReplay::run(std::istream& in, std::ostream& out, std::ostream& err, int props,
                     std::optional<int> challengeTarget) {
    // Declared ahead of the handler because its callbacks hold references to both variables:
    // locals are destroyed in reverse order, so these outlive it.
    ThrowLine current;
    std::optional<TrickHandler::Display> shown;

    TrickHandler handler;
    // Time is whatever the current line says, so timing results depend on the list and not on how
    // fast the replay runs.
    handler.setRealTimeSource([&current] { return current.seconds; });
    handler.setHandCounter(
        [&current](bool left) { return left ? current.leftHeld : current.rightHeld; });
    const bool challenge = challengeTarget.has_value();
    handler.setChallengeQuery([challenge] { return challenge; });
    handler.setDisplayListener([&shown](const TrickHandler::Display& d) { shown = d; });
    const int minimumCatches = challengeTarget.value_or(TrickHandler::DEFAULT_MINIMUM_CATCHES);

    // As the juggler does when an act is prepared and started.
    handler.init(props);
    handler.init(props - 1);
    handler.clear();

    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        // Skipped lines count as well, so the number in an error message matches the line in the
        // written list.
        ++lineNumber;
        if (skipped(text)) continue;
        const std::string error = parseLine(text, current);
        if (!error.empty()) {
            err << "line " << lineNumber << ": " << error << "\n";
            return 2;
        }
        // Without this a throw that shows nothing would repeat the display text of an earlier one
        // instead of "-".
        shown.reset();

        TrickType counted = TrickType::Undefined;
        const bool hookOnly = replayHook(handler, current.type, props, counted);

        // A hook line prints the type as written. A throw is read back from index 0 after
        // addThrow, since the history may keep another type than the one passed in.
        ThrowType stored = current.type;
        if (!hookOnly) {
            handler.addThrow(current.type, current.left);
            stored = handler.throws.getType(0);
            // Evaluation gets the type as written, not the stored one, and has to follow addThrow
            // so that the history already holds this throw.
            counted = handler.evaluateTrick(props, current.left, current.type, false);
            handler.countTrick(counted, minimumCatches);
        }

        // For a hook the trick column is "-", yet counted still selects the counter printed two
        // columns later. Streak and counter are read after counting, so they show the state this
        // throw left behind.
        out << TrickHandler::throwTypeName(stored) << ' '
            << (hookOnly ? std::string("-") : std::string(TrickHandler::trickTypeName(counted)))
            << ' ' << handler.getCurrentStreak() << ' ' << handler.getThrows(counted) << ' '
            << displayText(shown) << '\n';
    }
    out << handler.countersJson() << '\n';
    return 0;
}

}  // namespace game
