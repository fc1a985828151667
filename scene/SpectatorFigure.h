#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace engine {
class AnimatorController;
class Material;
class Node;
class Scene;
}  // namespace engine

namespace game {

class Spectator;

// How one figure of the audience looks: a seated, rounded mannequin in bright clothes,
// drawn in three pieces (the body with head and hair, and two arms) so that it costs three
// cheap, vertex-lit draws.
struct SpectatorLook {
    glm::vec4 shirt{1.0f};
    glm::vec4 trousers{1.0f};
    glm::vec4 skin{1.0f};
    glm::vec4 hair{1.0f};
    int hairStyle = 0;  // 0 short, 1 long, 2 a bobble hat in the shirt's colour
    bool broad = false;
    float scale = 1.0f;
    float sway = 1.0f;  // how much this one moves while idle, 0.5 … 1.5

    // A varied look from the generator's state (advanced): the audience is the same on
    // every start, and the game's own random numbers are left alone.
    static SpectatorLook pick(std::uint32_t& state);
};

// The spectators' shared animation controller: seated until "Start", then an idle sway;
// "Applause0"/"Applause1" clap at the chest or over the head, "Celebration0" … "2" stand up
// to wave, jump or clap overhead, each returning to the idle sway.
std::shared_ptr<const engine::AnimatorController> spectatorController();

// A figure facing its node's +z, its seat's front edge at the node, with its animator,
// its Spectator and, when `heard`, its clapping sound (an AudioSource with an AudioFade).
Spectator& buildSpectator(engine::Scene& scene, engine::Node& parent, const SpectatorLook& look,
                          const std::shared_ptr<const engine::AnimatorController>& controller,
                          const std::shared_ptr<engine::Material>& material, bool heard);

}  // namespace game
