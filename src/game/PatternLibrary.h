#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Pattern.h"
#include "simulation/JugglerObject.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

// The patterns the character can juggle by itself (assets/patterns.json): the
// demonstrations of the pattern menu and the autoplayer's patterns are the same data.
class PatternLibrary {
  public:
    // One hand's timed part of a pattern.
    struct Hand {
        float startDelay = 0.0f;
        std::vector<Pattern::Event> initialEvents;
        std::vector<float> initialDelays;
        std::vector<Pattern::Event> events;
        std::vector<float> delays;
        std::vector<float> initialFlights;  // seconds in the air per throw; empty: the height's
        std::vector<float> flights;
        std::vector<std::vector<Pattern::Member>> initialMultiplex;  // per event; empty: one prop
        std::vector<std::vector<Pattern::Member>> multiplex;
        std::optional<float> constForce;  // this hand's own, instead of the pattern's
    };
    struct Entry {
        std::string name;   // shown in the pattern menu; unique
        std::string trick;  // the recogniser's display name of the trick it shows; may be empty
        std::string bot;    // the autoplayer pattern it serves (with `props` props); may be empty
        std::string siteswap;  // its notation, shown while it is demonstrated; may be empty
        bool menu = true;      // listed in the pattern menu
        int itemFilter = 0;
        int props = 3;
        // The kinds it can be juggled with; the first is the one demonstrated.
        std::vector<JugglerObject::Type> kinds{JugglerObject::Type::BALL};
        float speed = 4.0f;
        float height = 1.0f;
        float buttonDelay = 0.4f;
        float constForce = 0.0f;
        bool flats = false;  // clubs thrown flat
        Hand left, right;
    };

    // Parses the file's text; nullopt and a one-line reason for anything malformed.
    static std::optional<PatternLibrary> parse(const std::string& text, std::string* error);
    // The shipped library, read once; empty (with an error logged) when the file is bad.
    static const PatternLibrary& shared();

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& name) const;
    // The autoplayer's entry for a pattern and a number of props, or null.
    const Entry* forBot(const std::string& bot, int props) const;
    std::vector<std::string> botNames() const;
    std::vector<int> botCounts(const std::string& bot) const;
    // Empty when the autoplayer can juggle `bot` with `props` props of `kind`; otherwise a
    // line that says what it can do.
    std::string botProblem(const std::string& bot, int props, JugglerObject::Type kind) const;
    // The demonstrations a challenge asks for by trick ("halfbox", "fountainsynced": the
    // trick's name in lower case without spaces), one per trick, the one with `props` props
    // when there is one; unknown tricks are left out.
    std::vector<std::string> namesForTricks(const std::vector<std::string>& tricks,
                                            int props) const;
    // "cascade 3-13 odd, fountain 2-14 even, ..." for the usage text.
    std::string botSummary() const;

    // The entry juggled at another throw height: its timings stretched or shrunk with the
    // flight time, which grows with the square root of the height.
    static Entry atHeight(const Entry& entry, float height);

    // When a hand first makes `event` among its repeating throws, in the pattern's own time
    // (from its start, past the lead-in, as Pattern::joinAt counts); negative when never.
    static float firstTimeOf(const Hand& hand, Pattern::Event event);

    // Builds the pattern object of an entry under `parent`, inactive: a node named after
    // the entry with a "Left" and a "Right" child, each with its hand's Pattern.
    static engine::Node& build(engine::Scene& scene, const Entry& entry, engine::Node* parent,
                               engine::Node* propTemplates);

  private:
    std::vector<Entry> entries_;
};

}  // namespace game
