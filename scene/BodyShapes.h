#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Mesh;
}

namespace game {

// The soft, rounded shapes the characters are made of: limbs that taper and end in
// balls (so that two segments meeting at a joint stay closed however it bends), bodies
// and garments turned from profiles and flattened front to back, mittens and shoes.
// Every shape is in its bone's frame: limbs hang along -y, the body faces +z.
class BodyShapes {
  public:
    using Profile = std::vector<glm::vec2>;  // (radius, height) points, bottom to top

    // How finely a shape is cut: a share of its full segment counts. A figure far from
    // the camera is drawn coarser, its close-ups in full.
    struct Detail {
        constexpr Detail() : share(1.0f) {}
        explicit constexpr Detail(float s) : share(s) {}
        float share;
        // The count to use for one that has `segments` at full detail (at least 3).
        int operator()(int segments) const;
    };

    // A limb segment from a ball of `topRadius` at the origin to one of `bottomRadius`
    // `length` below it, the sides tangent to both, swelling by up to `bulge` metres
    // between them; `segments` round it and a third as many along each ball.
    static std::shared_ptr<engine::Mesh> limb(float topRadius, float bottomRadius, float length,
                                              int segments = 14, float bulge = 0.0f);
    // A sleeve or trouser leg: a dome over the joint at the origin (a shoulder, an elbow,
    // a hip) running into a tube `length` down -y that ends in a rolled, open hem.
    static std::shared_ptr<engine::Mesh> sleeve(float topRadius, float bottomRadius, float length,
                                                int segments = 14);
    // A profile turned about y, then scaled (front-to-back flattening baked in, so the
    // node carrying it keeps unit scale and its children are not squashed). With a
    // `hemDepth` the depth scale changes from `scale.z` at the top to it at the bottom.
    static std::shared_ptr<engine::Mesh> turned(const Profile& profile, const glm::vec3& scale,
                                                int segments = 26, float hemDepth = 0.0f);
    // The torso from hips to the base of the neck, `inflate` metres fuller all round
    // (a garment over it), down to `hem` (height under the spine bone) at `hemRadius`.
    static Profile torso(float inflate, float hem, float hemRadius);
    // A mitten: palm and fingers in one, and a thumb on the inner side (`left` hand or
    // right), hanging from the wrist along -y with the palm facing +z.
    static std::shared_ptr<engine::Mesh> mitten(bool left, Detail detail = {});
    // A shoe round the ankle at the origin: a rounded upper with a raised toe cap
    // (sub-mesh 0) on a sole (sub-mesh 1) whose underside is at y = -0.075.
    static std::shared_ptr<engine::Mesh> shoe(Detail detail = {});
    // A hair cap hugging a head of `radius`: a dome down to `coverDegrees` from the
    // crown, tilted back `tiltDegrees` so the hairline is high on the forehead and low
    // on the nape.
    static std::shared_ptr<engine::Mesh> hairCap(float radius, float coverDegrees,
                                                 float tiltDegrees, Detail detail = {});
    // A mouth of the given half sizes: flat along the top, round below.
    static std::shared_ptr<engine::Mesh> smile(const glm::vec3& radii, Detail detail = {});
    // An ellipsoid of the given half sizes, centred at the origin.
    static std::shared_ptr<engine::Mesh> ellipsoid(const glm::vec3& radii, int segments = 16,
                                                   int rings = 10);

    // `mesh` moved by `transform` (rotation, translation and positive scale).
    static std::shared_ptr<engine::Mesh> transformed(const engine::Mesh& mesh,
                                                     const glm::mat4& transform);
    // The parts in one mesh; with `subMeshPerPart` each part is its own material slot.
    static std::shared_ptr<engine::Mesh> merged(
        const std::vector<std::shared_ptr<engine::Mesh>>& parts, bool subMeshPerPart = false);
};

}  // namespace game
