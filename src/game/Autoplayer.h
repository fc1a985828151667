#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/PatternLibrary.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class Juggler;
class Pattern;

// Plays an act by itself through the commands a player has: it runs one of the library's
// patterns without end (the same timed throws the pattern menu demonstrates), and keeps a
// balanced club upright with the tilt keys the way a player would.
class Autoplayer {
  public:
    // Starts the act: `entry`'s props of `kind` (taken from `propTemplates`), in the game
    // manager's current mode. The pattern's object lives under `parent` (or the scene root).
    Autoplayer(engine::Scene& scene, Juggler& juggler, const PatternLibrary::Entry& entry,
               JugglerObject::Type kind, engine::Node* propTemplates,
               engine::Node* parent = nullptr);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Call once before every frame of the scene.
    void beforeFrame();
    // Call once after every frame: counts releases, drops and pirouettes.
    void afterFrame();
    // Ends the pattern (the act stays as it is).
    void stop();

    const PatternLibrary::Entry& entry() const { return entry_; }
    int releases() const { return releases_; }
    int drops() const { return drops_; }
    int pirouettes() const { return pirouettes_; }
    bool dropped() const { return drops_ > 0; }

  private:
    void steerClub();

    engine::Scene& scene_;
    Juggler& juggler_;
    PatternLibrary::Entry entry_;
    engine::Ref<engine::Node> pattern_;
    bool steering_ = false;  // holding the tilt keys for a standing club
    bool wasSpinning_ = false;
    std::vector<bool> held_;
    std::vector<bool> droppedSeen_;
    int releases_ = 0;
    int drops_ = 0;
    int pirouettes_ = 0;
};

}  // namespace game
