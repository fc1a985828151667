#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include "app/render/GL.h"

#include "app/render/FlatBatch.h"
#include "app/render/FontAtlas.h"
#include "app/render/LitShaders.h"
#include "app/render/MeshCache.h"
#include "app/render/RendererProfile.h"
#include "app/render/ShaderProgram.h"

namespace engine {
class Scene;
class Camera;
class MeshRenderer;
}  // namespace engine

namespace app {

class UiPainter;

// Draws a scene with OpenGL: the stage's meshes under a key, fill and rim light, soft
// round contact shadows on the floor, 3D text and lines, then the interface on top.
// Needs a current GL 3.3 core or ES 3.0 context for its whole life.
class Renderer {
  public:
    struct Target {
        GLuint framebuffer = 0;          // 0: the window
        int width = 1280, height = 720;  // pixels
        // The target keeps an alpha channel: overlapping contact shadows then merge into
        // one soft shape instead of darkening each other.
        bool hasAlpha = true;
    };
    struct Stats {
        int drawCalls = 0;
        long triangles = 0;
        int shadows = 0;
    };

    explicit Renderer(const std::string& fontPath = JS_FONT_PATH);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(engine::Scene& scene, const Target& target);
    const Stats& stats() const { return stats_; }
    // What the driver is; its multisampling choice is the one for the targets drawn into.
    const RendererProfile& profile() const { return profile_; }
    int samples() const { return profile_.samples; }
    FontAtlas& font() { return *font_; }

    // The camera's view as six planes: a sphere wholly outside it is not drawn.
    class ViewVolume {
      public:
        explicit ViewVolume(const glm::mat4& viewProjection);
        // False only when the sphere lies wholly outside the view.
        bool mayContain(const glm::vec3& centre, float radius) const;

      private:
        glm::vec4 planes_[6];
    };

    // Level of detail: how many pixels across a mesh of `radius` metres (its bounds' sphere,
    // MeshRenderer::worldRadius) covers at `distance` metres from the eye; the renderer
    // draws MeshRenderer::meshForPixels of that.
    static float pixelsPerMetre(const engine::Camera& camera, const Target& target);
    static float pixelsAcross(float radius, float distance, float pixelsPerMetre);

    // Height of the floor that receives the contact shadows, metres.
    float floorHeight = 0.0f;

  private:
    struct LightRig;
    struct Pass;
    struct Item;
    void draw(engine::Scene& scene, const Target& target);
    // Cameras that draw over the interface into a part of the screen.
    void drawOverlays(engine::Scene& scene, const Target& target);
    LightRig gatherLights(engine::Scene& scene) const;
    void drawBackdrop(const engine::Camera* camera, const Target& target);
    void drawMeshes(const std::vector<engine::MeshRenderer*>& drawn, const Pass& pass,
                    bool transparent);
    std::vector<Item> collectItems(const std::vector<engine::MeshRenderer*>& drawn,
                                   const Pass& pass, bool transparent,
                                   std::vector<std::vector<engine::MeshRenderer*>>& batches) const;
    static void joinBatch(Item& item, std::vector<Item>& items,
                          std::vector<std::vector<engine::MeshRenderer*>>& batches,
                          bool transparent);
    void drawBatch(const Item& item, const std::vector<engine::MeshRenderer*>& members);
    ShaderProgram& useVariant(const LitShaders::Variant& variant, const Pass& pass);
    void setMaterial(ShaderProgram& program, const engine::Material& material);
    struct ShadowDisc {
        glm::vec3 centre;
        float radius, strength;
    };
    std::vector<ShadowDisc> shadowDiscs(const std::vector<engine::MeshRenderer*>& drawn) const;
    static bool shadowArea(const std::vector<ShadowDisc>& discs, const glm::mat4& viewProj,
                           const Target& target, glm::ivec4& area);
    void drawShadows(const std::vector<engine::MeshRenderer*>& drawn, const glm::mat4& viewProj,
                     const Target& target);
    void drawLines(engine::Scene& scene, const engine::Camera& camera, const glm::mat4& viewProj);
    void drawTexts(engine::Scene& scene, const engine::Camera& camera, const glm::mat4& viewProj,
                   const Target& target);

    RendererProfile profile_;
    std::unique_ptr<FontAtlas> font_;
    LitShaders lit_;
    std::unordered_map<const ShaderProgram*, long> litFrame_;  // the frame each got its lights
    ShaderProgram shadow_;
    ShaderProgram backdrop_;
    MeshCache meshes_;
    std::unique_ptr<FlatBatch> flat_;
    std::unique_ptr<UiPainter> ui_;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint instanceVbo_ = 0;  // the batch being drawn: a transform and palette per member
    Stats stats_;
    long frames_ = 0;
    long compilerReleasedAt_ = 0;  // ShaderProgram::linkCount() when the compiler was let go
};

}  // namespace app
