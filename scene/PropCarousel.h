#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

class ItemSelectArrows;

// The prop carousel's own little stage: a copy of every prop template (for the eye only: no
// body, no colliders) standing in a row far behind the stages, each turning slowly, and the
// camera the selector slides from one to the next. Nothing of it shows in the main view.
ItemSelectArrows& buildPropCarousel(engine::Scene& scene, engine::Node& world,
                                    const engine::Node& templates);

}  // namespace game
