/*
 * Turns the text of the patterns file into checked entries, answers questions about them and
 * builds the scene objects that play them. Parsing runs from the whole file to an entry, then to
 * its two hands and their lists. The small readers report a bad value by throwing, and parse()
 * turns that into an empty result with one line of reason, so a single bad entry rejects the whole
 * file. shared() keeps one parsed copy for the program, and lookups return pointers into it. An
 * empty bot name means an entry has no autoplayer pattern, so the bot queries skip it.
 */
#include "game/PatternLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/DataFolder.h"

namespace game {

using Json = nlohmann::json;

namespace {

// Thrown by fail() and caught in parse(), so the readers in between can return plain values
// without passing errors along.
struct ParseError {
    std::string what;
};

// Joins the place and the reason, as in "Cascade left: delays holds a bad delay -1". Being
// noreturn, it lets callers carry on below the check as if the value were good.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ParseError{where + ": " + what};
}

// A missing key gives the fallback, but a key with the wrong type is an error. The range is 0 to
// 1000 inclusive, so this cannot read a negative setting.
float number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(where, std::string(key) + " must be a number");
    const double v = j[key].get<double>();
    if (v < 0.0 || v > 1000.0) fail(where, std::string(key) + " out of range");
    return static_cast<float>(v);
}

int whole(const Json& j, const char* key, int fallback, int lo, int hi, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer()) fail(where, std::string(key) + " must be a whole number");
    // Read in a wide type and compared before narrowing: 5000000000 is refused by the range check
    // instead of being cut down to some int that might pass it.
    const long long v = j[key].get<long long>();
    if (v < lo || v > hi) fail(where, std::string(key) + " out of range");
    return static_cast<int>(v);
}

// A missing key and an empty text come out the same, and the lookups below treat both as "has
// none".
std::string text(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return {};
    if (!j[key].is_string()) fail(where, std::string(key) + " must be text");
    return j[key].get<std::string>();
}

std::vector<Pattern::Event> eventList(const Json& j, const char* key, const std::string& where) {
    std::vector<Pattern::Event> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) fail(where, std::string(key) + " must be a list");
    for (const Json& e : j[key]) {
        Pattern::Event ev{};
        if (!e.is_string() || !Pattern::parseEvent(e.get<std::string>(), ev))
            fail(where, std::string(key) + " holds an unknown event " + e.dump());
        out.push_back(ev);
    }
    return out;
}

// A missing list is empty, not an error; parseHand decides whether that is allowed. Zero is
// accepted, for throws made at the same moment, and 60 seconds is the most one step may wait.
std::vector<float> delayList(const Json& j, const char* key, const std::string& where) {
    std::vector<float> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) fail(where, std::string(key) + " must be a list");
    for (const Json& d : j[key]) {
        if (!d.is_number() || d.get<double>() < 0.0 || d.get<double>() > 60.0)
            fail(where, std::string(key) + " holds a bad delay " + d.dump());
        out.push_back(d.get<float>());
    }
    return out;
}

PatternLibrary::Hand parseHand(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "must be an object");
    PatternLibrary::Hand h;
    h.startDelay = number(j, "startDelay", 0.0f, where);
    h.initialEvents = eventList(j, "initialEvents", where);
    h.initialDelays = delayList(j, "initialDelays", where);
    h.events = eventList(j, "events", where);
    h.delays = delayList(j, "delays", where);
    // Which way this hand's balanced club tips: each hand may lean its own way.
    if (j.contains("constForce")) {
        const Json& f = j["constForce"];
        // Checked here and not through number(), because the sign matters: -1000 to 1000 is
        // allowed. Left out, the value stays unset and build() takes the pattern's own.
        if (!f.is_number() || std::abs(f.get<double>()) > 1000.0)
            fail(where, "constForce must be a number within 1000 either way");
        h.constForce = f.get<float>();
    }
    // A hand that throws must also move on in time, or its schedule would never advance.
    if ((!h.events.empty() && h.delays.empty()) ||
        (!h.initialEvents.empty() && h.initialDelays.empty()))
        fail(where, "events without delays");
    return h;
}

// The order in the file is kept, since build() demonstrates with the first kind. Without the key
// the pattern is for balls alone.
std::vector<JugglerObject::Type> kindList(const Json& j, const std::string& where) {
    if (!j.contains("kinds")) return {JugglerObject::Type::BALL};
    std::vector<JugglerObject::Type> out;
    for (const Json& k : j["kinds"]) {
        // An item that is not text becomes an empty string, matches no kind and so ends in the
        // error below.
        const std::string s = k.is_string() ? k.get<std::string>() : "";
        if (s == "ball")
            out.push_back(JugglerObject::Type::BALL);
        else if (s == "ring")
            out.push_back(JugglerObject::Type::RING);
        else if (s == "club")
            out.push_back(JugglerObject::Type::CLUB);
        else
            fail(where, "unknown prop kind " + k.dump());
    }
    // An empty list has to be refused here because build() calls front() on it without looking.
    if (out.empty()) fail(where, "kinds is empty");
    return out;
}

PatternLibrary::Entry parseEntry(const Json& j) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        fail("patterns", "every pattern needs a name");
    PatternLibrary::Entry e;
    e.name = j["name"].get<std::string>();
    const std::string& w = e.name;
    e.trick = text(j, "trick", w);
    e.bot = text(j, "bot", w);
    e.siteswap = text(j, "siteswap", w);
    // Leaving the key out keeps the entry listed; any value other than true takes it off the menu.
    if (j.contains("menu")) e.menu = j["menu"].is_boolean() && j["menu"].get<bool>();
    // Props must be read before the filter, which falls back to them: an entry with 5 props and no
    // itemFilter is listed under 5. To be listed with the other tricks it has to give 0 itself.
    e.props = whole(j, "props", 3, 1, 14, w);
    e.itemFilter = whole(j, "itemFilter", e.props, 0, 14, w);
    e.kinds = kindList(j, w);
    e.speed = number(j, "speed", 4.0f, w);
    e.height = number(j, "height", 1.0f, w);
    e.buttonDelay = number(j, "buttonDelay", 0.4f, w);
    e.constForce = number(j, "constForce", 0.0f, w);
    if (j.contains("flats")) {
        if (!j["flats"].is_boolean()) fail(w, "flats must be true or false");
        e.flats = j["flats"].get<bool>();
    }
    if (!j.contains("left") || !j.contains("right")) fail(w, "needs a left and a right hand");
    e.left = parseHand(j["left"], w + " left");
    e.right = parseHand(j["right"], w + " right");
    return e;
}

const char* kindName(JugglerObject::Type kind) {
    switch (kind) {
        case JugglerObject::Type::RING:
            return "rings";
        case JugglerObject::Type::CLUB:
            return "clubs";
        default:
            return "balls";
    }
}

std::string countList(const std::vector<int>& counts) {
    std::string s;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) s += i + 1 == counts.size() ? " or " : ", ";
        s += std::to_string(counts[i]);
    }
    return s;
}

// Shortens ascending counts without repeats, as botCounts() returns them: 3, 4, 5 gives "3-5", and
// 3, 5, 7 gives "3-7 odd". Uneven gaps fall back to the full list, so 3, 5, 6 gives "3, 5 or 6".
std::string countRange(const std::vector<int>& c) {
    if (c.empty()) return "";
    if (c.size() == 1) return std::to_string(c[0]);
    bool step1 = true, step2 = true;
    for (std::size_t i = 1; i < c.size(); ++i) {
        step1 = step1 && c[i] == c[i - 1] + 1;
        step2 = step2 && c[i] == c[i - 1] + 2;
    }
    const std::string range = std::to_string(c.front()) + "-" + std::to_string(c.back());
    if (step1) return range;
    if (step2) return range + (c.front() % 2 ? " odd" : " even");
    return countList(c);
}

}  // namespace

std::optional<PatternLibrary> PatternLibrary::parse(const std::string& fileText,
                                                    std::string* error) {
    const auto json = engine::parseJson<Json>(fileText, error);
    if (!json) return std::nullopt;
    try {
        if (!json->is_object() || !json->contains("patterns") || !(*json)["patterns"].is_array())
            fail("patterns.json", "expected an object with a list \"patterns\"");
        PatternLibrary lib;
        std::set<std::string> names;
        for (const Json& j : (*json)["patterns"]) {
            Entry e = parseEntry(j);
            // Names are the key for find() and for the menu's lookup, so a second use is an error.
            // The name is copied into the set before the entry is moved away.
            if (!names.insert(e.name).second) fail(e.name, "named twice");
            lib.entries_.push_back(std::move(e));
        }
        return lib;
    } catch (const ParseError& e) {
        if (error) *error = e.what;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

const PatternLibrary& PatternLibrary::shared() {
    static const PatternLibrary library = [] {
        std::string error;
        auto parsed = parse(engine::Resources::loadText("patterns"), &error);
        // A bad file costs the patterns but not the program: the lookups on the empty library
        // simply find nothing.
        if (!parsed) {
            engine::log::error("patterns.json: " + error);
            return PatternLibrary{};
        }
        return std::move(*parsed);
    }();
    return library;
}

// The pointer leads into this library's own list and lasts no longer than it does. One from
// shared() stays good while the program runs, but one from a temporary library does not.
const PatternLibrary::Entry* PatternLibrary::find(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// With several entries for the same bot and count, the first in the file wins.
const PatternLibrary::Entry* PatternLibrary::forBot(const std::string& bot, int props) const {
    for (const Entry& e : entries_)
        if (!bot.empty() && e.bot == bot && e.props == props) return &e;
    return nullptr;
}

std::vector<std::string> PatternLibrary::botNames() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (!e.bot.empty() && std::find(names.begin(), names.end(), e.bot) == names.end())
            names.push_back(e.bot);
    return names;
}

std::vector<int> PatternLibrary::botCounts(const std::string& bot) const {
    std::vector<int> counts;
    for (const Entry& e : entries_)
        if (!bot.empty() && e.bot == bot) counts.push_back(e.props);
    std::sort(counts.begin(), counts.end());
    // unique() drops only neighbouring repeats, so the sort has to come first.
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// Checks from the general to the particular, so the line names the first thing to change: the
// pattern, then the number of props, then the kind.
std::string PatternLibrary::botProblem(const std::string& bot, int props,
                                       JugglerObject::Type kind) const {
    const std::vector<int> counts = botCounts(bot);
    if (counts.empty()) return "unknown pattern '" + bot + "' (patterns: " + botSummary() + ")";
    const Entry* e = forBot(bot, props);
    if (!e)
        return bot + " is juggled with " + countList(counts) + " props, not " +
               std::to_string(props);
    if (std::find(e->kinds.begin(), e->kinds.end(), kind) == e->kinds.end()) {
        std::string kinds;
        for (std::size_t i = 0; i < e->kinds.size(); ++i)
            kinds += std::string(i ? " or " : "") + kindName(e->kinds[i]);
        return bot + " is juggled with " + kinds + ", not " + kindName(kind);
    }
    return {};
}

std::string PatternLibrary::botSummary() const {
    std::string s;
    for (const std::string& bot : botNames()) {
        const std::vector<int> counts = botCounts(bot);
        // Neither front() nor the pointer can fail here: botNames() takes its names from the
        // entries, so each has at least one count, and that count came from an entry forBot() will
        // find.
        const Entry* first = forBot(bot, counts.front());
        const bool clubs = first->kinds == std::vector{JugglerObject::Type::CLUB};
        s += (s.empty() ? "" : ", ") + bot + " " + countRange(counts) + (clubs ? " clubs" : "");
    }
    return s;
}

// The results follow the order of the wanted tricks. Those must already be in lower case without
// spaces, as only the entry's side is converted: "Half Box" becomes "halfbox".
std::vector<std::string> PatternLibrary::namesForTricks(const std::vector<std::string>& tricks,
                                                        int props) const {
    auto key = [](const std::string& trick) {
        std::string k;
        // The cast keeps bytes above 127 from reaching tolower() as negative numbers, for which
        // its behaviour is undefined.
        for (char c : trick)
            if (c != ' ') k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    std::vector<std::string> out;
    for (const std::string& wanted : tricks) {
        const Entry* best = nullptr;
        for (const Entry& e : entries_) {
            if (!e.menu || key(e.trick) != wanted) continue;
            // The first match is kept as a stand-by and gives way once, to the first one with the
            // right count. Asked for 5 props among entries with 3, 4 and 5, it holds the 3, passes
            // the 4 and ends on the 5.
            if (!best || (e.props == props && best->props != props)) best = &e;
        }
        if (best) out.push_back(best->name);
    }
    return out;
}

PatternLibrary::Entry PatternLibrary::atHeight(const Entry& entry, float height) {
    Entry out = entry;
    // Without two positive heights there is no ratio to work with, so the copy goes back
    // unchanged, its height included.
    if (height <= 0.0f || entry.height <= 0.0f) return out;
    // From height 1 to height 4 the factor is 2, so a delay of 0.25 s becomes 0.5 s.
    const float k = std::sqrt(height / entry.height);
    for (Hand* h : {&out.left, &out.right}) {
        h->startDelay *= k;
        for (float& d : h->initialDelays) d *= k;
        for (float& d : h->delays) d *= k;
    }
    out.height = height;
    return out;
}

// With a start delay of 0.5, no lead-in, delays 0.2 and 0.3 and events CROSS, CROSS, LOW, the
// first LOW comes at 0.5 + 0.2 + 0.3 = 1.0. One pass over the events is enough, as they repeat
// after it.
float PatternLibrary::firstTimeOf(const Hand& hand, Pattern::Event event) {
    float t = hand.startDelay;
    for (float d : hand.initialDelays) t += d;
    for (std::size_t i = 0; i < hand.events.size(); ++i) {
        if (hand.events[i] == event) return t;
        // Added after the comparison because a delay follows its throw. The delays wrap around on
        // their own when there are fewer of them than events.
        if (!hand.delays.empty()) t += hand.delays[i % hand.delays.size()];
    }
    return -1.0f;
}

engine::Node& PatternLibrary::build(engine::Scene& scene, const Entry& entry, engine::Node* parent,
                                    engine::Node* propTemplates) {
    engine::Node& root = scene.createNode(entry.name, parent);
    // Switched off before the hands are added, so their fields are filled while the root is
    // inactive. Whoever wants the pattern to run activates the root afterwards.
    root.setActive(false);
    for (const bool isLeft : {true, false}) {
        engine::Node& side = scene.createNode(isLeft ? Pattern::LEFT : "Right", &root);
        Pattern& p = side.addComponent<Pattern>();
        const Hand& h = isLeft ? entry.left : entry.right;
        p.itemFilter = entry.itemFilter;
        p.jugglerItem = entry.kinds.front() == JugglerObject::Type::CLUB   ? 2
                        : entry.kinds.front() == JugglerObject::Type::RING ? 1
                                                                           : 0;
        p.speed = entry.speed;
        p.numberOfObjects = entry.props;
        p.height = entry.height;
        p.startDelay = h.startDelay;
        p.initialEvents = h.initialEvents;
        p.initialDelays = h.initialDelays;
        p.events = h.events;
        p.delays = h.delays;
        p.initialFlights = h.initialFlights;
        p.flights = h.flights;
        p.initialMultiplex = h.initialMultiplex;
        p.multiplex = h.multiplex;
        p.buttonDelay = entry.buttonDelay;
        // A hand's own force wins even when it is 0; the pattern's counts only where the hand gave
        // none.
        p.constForce = h.constForce.value_or(entry.constForce);
        p.flats = entry.flats;
        p.propTemplates = propTemplates;
    }
    return root;
}

}  // namespace game
