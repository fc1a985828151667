#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

// A stage to look at until the game's own scene is built: the studio floor, a mannequin
// of primitives and props flying in a cascade, with a trick name above. It exercises
// every kind of render data (meshes, materials, lights, shadows, 3D text, lines).
class DemoStage {
  public:
    // `props` 1..14 of `kind` ("ball", "ring" or "club").
    static void build(engine::Scene& scene, int props, const std::string& kind);
};

}  // namespace app
