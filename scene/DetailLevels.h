#pragma once

#include <functional>
#include <memory>

#include "scene/BodyShapes.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

// A character's pieces in two cuts: in full for the close-ups (the dressing room, the
// face) and a coarse one for the stage, where a brow or an eye is a few pixels wide and
// the software renderers pay for every triangle and draw the same. The renderer picks by
// the pixels a piece covers, so a close-up keeps every segment whatever the window.
class DetailLevels {
  public:
    // The coarse cut's share of the segment counts; the pieces that make a figure's
    // outline against the backdrop (the hair round the head) keep more.
    static constexpr float COARSE_SHARE = 0.6f;
    static constexpr float OUTLINE_SHARE = 0.8f;
    // The coarse cut serves while the piece is drawn at most this many pixels per metre:
    // the whole figure on the stage in a wide window (about 190), not an upright window
    // (255) nor the dressing room (240 and more). At that size its facets are under a
    // pixel off the full shape.
    static constexpr float COARSE_PIXELS_PER_METRE = 215.0f;

    using Shape = std::function<std::shared_ptr<engine::Mesh>(BodyShapes::Detail)>;

    // Gives `renderer` the full cut of `shape` and its coarse one at `share`.
    static void build(engine::MeshRenderer& renderer, const Shape& shape,
                      float share = COARSE_SHARE);
    // Gives `renderer` (which has its full mesh and sits where it will be drawn, so its
    // scale is known) `coarse` for when it is small on screen.
    static void addCoarse(engine::MeshRenderer& renderer, std::shared_ptr<engine::Mesh> coarse);
    // The most pixels across at which the coarse cut of `renderer`'s mesh serves.
    static float coarsePixels(const engine::MeshRenderer& renderer);
};

}  // namespace game
