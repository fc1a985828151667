#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace support {

// A fixed scene for the renderer's tests and benchmarks, independent of the game's own
// stage: the studio floor, a mannequin of primitives and props flying in a cascade, with a
// trick name above. It exercises every kind of render data (meshes, materials, lights,
// shadows, 3D text, lines) and the interface widgets.
class DemoStage {
  public:
    // `props` 1..GameManager::MAX_NUM_ITEMS of `kind` ("ball", "ring" or "club").
    static void build(engine::Scene& scene, int props, const std::string& kind);
};

}  // namespace support
