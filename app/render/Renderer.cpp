/*
 * Draws a scene into a framebuffer with OpenGL, one frame per render() call. With a main camera,
 * draw() gathers lights and visible renderers, then runs the passes in a fixed order: opaque
 * meshes, backdrop, blob shadows, transparent meshes, lines, texts, then the interface and the
 * overlay cameras' windows on top. drawMeshes() turns renderers into sorted items through
 * collectItems(), which folds renderers with a palette into instanced batches, and skips state
 * changes between neighbouring items. The passes share GL state such as depth mask, culling and
 * blend function, so each depends on what the one before left set. The frame counter drives the
 * once-a-frame uniform uploads and the periodic clean-up.
 */
#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glm/gtc/matrix_access.hpp>

#include "app/DriverAllocations.h"
#include "app/render/Shaders.h"
#include "app/render/TextLayout.h"
#include "app/render/UiPainter.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"

namespace app {
namespace {

// Lights beyond these counts are dropped in the order the scene lists them. Ambient lights need no
// cap, since they are summed into one colour.
constexpr int MAX_DIRECTIONAL = 4, MAX_POINT = 4, MAX_RIM = 2;
// Marks an item that is drawn alone with its own uModel uniform, not through an instanced batch.
constexpr std::size_t NO_BATCH = static_cast<std::size_t>(-1);

// Approximates the sRGB curve with a power of 2.2: 0.5 becomes about 0.218. Negative channels are
// raised to zero first, because pow() of a negative base is undefined; values above 1 pass through
// and grow.
glm::vec3 linear(const glm::vec3& srgb) {
    return glm::pow(glm::max(srgb, glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Alpha is coverage, not light, so it is left as it is.
glm::vec4 linear(const glm::vec4& srgb) {
    return glm::vec4(linear(glm::vec3(srgb)), srgb.w);
}

// Built at the first call and kept until exit, so its address holds still: items store material
// pointers and compare them to spot a change.
const engine::Material& fallbackMaterial() {
    static const engine::Material m(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), "default");
    return m;
}

// A renderer with fewer materials than sub-meshes repeats its last one: with two materials,
// sub-mesh 3 takes index 1. No materials, or a null slot, gives the grey fallback.
const engine::Material& materialOf(const engine::MeshRenderer& r, std::size_t subMesh) {
    const engine::Material* m =
        r.materialCount() ? r.materialAt(std::min(subMesh, r.materialCount() - 1)) : nullptr;
    return m ? *m : fallbackMaterial();
}

int count(const std::vector<glm::vec3>& v) {
    return static_cast<int>(v.size());
}

}  // namespace

// The lights as the lit shader takes them: linear colours with their intensities applied,
// directions towards the light.
struct Renderer::LightRig {
    // The vectors of each light kind run in parallel: entry i of each describes the same light, so
    // they must be filled together and keep equal lengths.
    std::vector<glm::vec3> dirToLight, dirColor;
    std::vector<glm::vec3> pointPosition, pointColor;
    // One over the range, with the range floored at 0.001, so no entry exceeds 1000.
    std::vector<float> pointInvRange;
    std::vector<glm::vec3> rimToLight, rimColor;
    glm::vec3 ambient{0.0f};
};

// What every mesh of a frame is drawn with.
struct Renderer::Pass {
    // Held by reference, so a pass must not outlive its camera; it is built and used within one
    // frame.
    const engine::Camera& camera;
    glm::mat4 viewProj;
    ViewVolume view;
    glm::vec3 eye;
    float pixelsPerMetre;  // across, at one metre from the eye
    LightRig lights;
    float fogStart, fogEnd;
};

// One sub-mesh to draw, with the material and the program variant it takes.
struct Renderer::Item {
    engine::MeshRenderer* renderer;
    // Points at the shared pointer meshForPixels() handed back, so no reference count changes per
    // item. It has to stay put until the draw loop is done with the items.
    const std::shared_ptr<engine::Mesh>* mesh;  // the level of detail drawn
    std::size_t subMesh;
    const engine::Material* material;
    LitShaders::Variant variant;
    float distance;
    float farSide;  // of the bounds' sphere, from the eye
    // For a renderer with a palette: its batch among the frame's, the renderers sharing this
    // mesh, sub-mesh and material that are drawn in one call (`renderer` is one of them).
    std::size_t batch = NO_BATCH;
};

// Needs a current GL context, as the body creates vertex arrays and buffers at once.
Renderer::Renderer(const std::string& fontPath)
    : profile_(RendererProfile::current()),
      font_(std::make_unique<FontAtlas>(fontPath)),
      shadow_(shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, "shadow"),
      backdrop_(shaders::BACKDROP_VERTEX, shaders::BACKDROP_FRAGMENT, "backdrop"),
      flat_(std::make_unique<FlatBatch>()) {
    // The painter is handed the flat batch and the font atlas by dereferencing them, so both must
    // exist before this line.
    ui_ = std::make_unique<UiPainter>(*flat_, *font_);
    // Two triangles over the square from -1 to 1. The backdrop, the shadow discs and the pass that
    // darkens the floor all draw these six vertices.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    // Only the name is made here; drawBatch() gives the buffer its storage and contents for each
    // batch.
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &instanceVbo_);
}

Renderer::ViewVolume::ViewVolume(const glm::mat4& viewProj) {
    // The six planes of the clip volume, pointing inwards (rows of the matrix combined).
    const glm::vec4 row[4] = {glm::row(viewProj, 0), glm::row(viewProj, 1), glm::row(viewProj, 2),
                              glm::row(viewProj, 3)};
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The left bound,
    // x + w >= 0, is row 3 plus row 0 dotted with the point, and the other five follow the same
    // way.
    const glm::vec4 planes[6] = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                 row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length makes the plane equation give a distance in world units,
        // which mayContain() compares with a radius.
        const float length = glm::length(glm::vec3(planes[i]));
        // A plane with no direction is replaced by one that reports distance 1 everywhere, so it
        // rejects nothing and nothing is divided by zero.
        planes_[i] = length > 0.0f ? planes[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -3 a radius of 2 is out,
// while a radius of 4 still reaches in. A sphere near a corner of the volume can pass though it is
// outside, which costs a draw but never loses a visible mesh.
bool Renderer::ViewVolume::mayContain(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

float Renderer::pixelsPerMetre(const engine::Camera& camera, const Target& target) {
    // The field of view is taken as vertical, to match the target's height: 90 degrees on 1080
    // rows gives 1080 / 2 = 540 pixels per metre. The floor on the tangent keeps a zero angle from
    // dividing by zero.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return static_cast<float>(target.height) / (2.0f * std::max(tanHalf, 1e-4f));
}

float Renderer::pixelsAcross(float radius, float distance, float pixelsPerMetre) {
    // A radius of 0.5 at distance 10 with 540 pixels per metre covers 54 pixels. With the eye at
    // the centre the distance floor yields a very large size instead of a division by zero.
    return 2.0f * radius * pixelsPerMetre / std::max(distance, 1e-3f);
}

Renderer::LightRig Renderer::gatherLights(engine::Scene& scene) const {
    LightRig rig;
    bool any = false;
    for (engine::Light* l : scene.findComponents<engine::Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        // Set by an enabled light even if its intensity is zero or its kind is already full, so
        // the standard lights step in only when nothing is switched on.
        any = true;
        // Intensity scales the colour after the conversion to linear, so doubling it doubles the
        // light. A negative intensity counts as zero.
        const glm::vec3 c = linear(l->color) * std::max(l->intensity, 0.0f);
        switch (l->type) {
            case engine::Light::Type::Directional:
                if (rig.dirColor.size() < MAX_DIRECTIONAL) {
                    // direction() is the way the light travels; the rig stores the opposite, from
                    // the surface to the light.
                    rig.dirToLight.push_back(-l->direction());
                    rig.dirColor.push_back(c);
                }
                break;
            case engine::Light::Type::Point:
                if (rig.pointColor.size() < MAX_POINT) {
                    rig.pointPosition.push_back(l->node().position());
                    rig.pointColor.push_back(c);
                    rig.pointInvRange.push_back(1.0f / std::max(l->range, 1e-3f));
                }
                break;
            case engine::Light::Type::Rim:
                if (rig.rimColor.size() < MAX_RIM) {
                    rig.rimToLight.push_back(-l->direction());
                    rig.rimColor.push_back(c);
                }
                break;
            case engine::Light::Type::Ambient:
                rig.ambient += c;
                break;
        }
    }
    if (!any) {
        // A stage without lights still reads: the studio's standard three lights.
        rig.dirToLight = {-glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f)),
                          -glm::normalize(glm::vec3(-0.7f, -0.3f, 0.6f))};
        rig.dirColor = {linear({1.0f, 0.9f, 0.78f}) * 1.1f, linear({0.6f, 0.7f, 0.9f}) * 0.35f};
        rig.rimToLight = {-glm::normalize(glm::vec3(0.0f, -0.35f, -1.0f))};
        rig.rimColor = {linear({0.85f, 0.92f, 1.0f}) * 0.9f};
        rig.ambient = linear({0.42f, 0.43f, 0.48f});
    }
    return rig;
}

void Renderer::render(engine::Scene& scene, const Target& target) {
    if (frames_ == 0) {
        // Lives for exactly the first frame's draw, ending with this block.
        [[maybe_unused]] const DriverAllocations driver;
        draw(scene, target);
    } else {
        draw(scene, target);
    }
    // Raised after drawing, so the first frame is drawn with the counter at 0, and the tests below
    // count finished frames.
    ++frames_;
    if (frames_ % 300 == 0) meshes_.purge();
    // The driver's compiler keeps its built-in functions (6 MB on Mesa) for the life of the
    // context. Programs are linked at start and when a surface first shows, so they go back
    // after each frame that linked one; the next compile builds them again in about 2 ms.
    const bool compiled = ShaderProgram::linkCount() != compilerReleasedAt_;
    if (compiled) {
        glReleaseShaderCompiler();
        // Remembered so that a later difference shows some program was linked since the last
        // release.
        compilerReleasedAt_ = ShaderProgram::linkCount();
    }
    // Building a stage and the driver's compiles leave much of the heap free but still
    // resident; once the scene has settled, after each purge and after the compiler has
    // let go, that goes back to the system.
#if defined(__GLIBC__)
    if (compiled || frames_ == 30 || frames_ % 300 == 0) malloc_trim(0);
#endif
}

void Renderer::draw(engine::Scene& scene, const Target& target) {
    stats_ = Stats{};
    flat_->resetStats();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // glClear obeys both the scissor box and the depth mask. Either one left over from earlier
    // drawing would leave part of the old frame, or its depths, in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec2 screen(static_cast<float>(target.width), static_cast<float>(target.height));
    // An opaque interface page over the whole window (the level list) hides the stage.
    const engine::Node* cover = ui_->findCover(scene, screen);
    // With a cover no main camera is looked up, so the whole stage and its backdrop are skipped;
    // the interface and the overlay cameras still draw. With neither camera nor cover, the
    // backdrop falls back to its own grey.
    const engine::Camera* camera = cover ? nullptr : engine::Camera::main(scene);
    if (!camera && !cover) drawBackdrop(nullptr, target);
    if (camera) {
        const glm::mat4 viewProj = camera->viewProjectionMatrix(screen);
        // The last two values are the fog's start and end: with a far plane at 100 it begins at 35
        // and is complete at 100.
        const Pass pass{*camera,
                        viewProj,
                        ViewVolume(viewProj),
                        camera->node().position(),
                        pixelsPerMetre(*camera, target),
                        gatherLights(scene),
                        camera->farClipPlane * 0.35f,
                        camera->farClipPlane};
        glEnable(GL_DEPTH_TEST);
        // A fragment at the same depth as the stored one passes, so something drawn right at the
        // far plane still shows on cleared pixels.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        // One walk of the tree per frame; the passes share what it found.
        std::vector<engine::MeshRenderer*> drawn;
        for (engine::MeshRenderer* r : scene.findComponents<engine::MeshRenderer>())
            if (r->isDrawn()) drawn.push_back(r);
        // Leaves depth written for every opaque surface, which the backdrop, shadows and
        // transparent passes are then tested against.
        drawMeshes(drawn, pass, false);
        // Behind everything, after it: the depth test leaves only the pixels no set covers.
        drawBackdrop(camera, target);

        glEnable(GL_BLEND);
        // Alpha takes its own factors so an opaque target stays opaque: a source alpha of 0.3 over
        // 1 gives 0.3 + 0.7 = 1, where the colour factors would give 0.09 + 0.7 = 0.79.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // What follows is still hidden by the opaque surfaces but writes no depth, so blended
        // things do not cut holes in one another.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Shadows go before the transparent meshes: the merged shadow pass darkens whatever colour
        // is already there and would dim those as well.
        drawShadows(drawn, pass.viewProj, target);
        glEnable(GL_CULL_FACE);
        drawMeshes(drawn, pass, true);
        glDisable(GL_CULL_FACE);
        drawLines(scene, *camera, pass.viewProj);
        drawTexts(scene, *camera, pass.viewProj, target);
        // The stage's blended passes are over, so depth writing is switched back on.
        glDepthMask(GL_TRUE);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_->draw(scene, screen, cover);
    drawOverlays(scene, target);
    glDisable(GL_BLEND);
    // drawMeshes() turns the front face to suit each node; the GL default is put back for whoever
    // draws next.
    glFrontFace(GL_CCW);
    // Added once at the end, because the flat batch has been counting on its own since
    // resetStats() and serves lines, texts and interface alike.
    stats_.drawCalls += flat_->drawCalls();
}

void Renderer::drawOverlays(engine::Scene& scene, const Target& target) {
    std::vector<engine::Camera*> overlays;
    for (engine::Camera* c : scene.findComponents<engine::Camera>())
        if (c->overlay && c->isActiveAndEnabled()) overlays.push_back(c);
    if (overlays.empty()) return;
    std::vector<engine::MeshRenderer*> drawn;
    // Gathered again here, because draw() collects its list only when it has a main camera, while
    // overlays also draw without one.
    for (engine::MeshRenderer* r : scene.findComponents<engine::MeshRenderer>())
        if (r->isDrawn()) drawn.push_back(r);
    const glm::vec2 screen(static_cast<float>(target.width), static_cast<float>(target.height));
    const LightRig lights = gatherLights(scene);
    for (const engine::Camera* camera : overlays) {
        // The viewport holds fractions of the target: x and y of the corner, then width and
        // height. (0.75, 0.5, 0.25, 0.5) on 800 by 600 gives a corner at (600, 300) and a size of
        // 200 by 300, with y counted from the bottom as GL does.
        const glm::ivec2 at = glm::ivec2(glm::round(glm::vec2(camera->viewport) * screen));
        const glm::ivec2 size =
            glm::ivec2(glm::round(glm::vec2(camera->viewport.z, camera->viewport.w) * screen));
        // A window that rounds to nothing is skipped; GL refuses a negative viewport size.
        if (size.x <= 0 || size.y <= 0) continue;
        glViewport(at.x, at.y, size.x, size.y);
        // The viewport does not limit glClear, so without the scissor box the depth of the entire
        // target would go. Colour is not cleared, so the picture beneath shows wherever no mesh
        // covers it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(at.x, at.y, size.x, size.y);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        litFrame_.clear();  // the programs take this camera's view, not the main one's
        // A copy with the window's size, so the level of detail is picked for the pixels this
        // small view really has.
        Target window = target;
        window.width = size.x;
        window.height = size.y;
        const glm::mat4 viewProj = camera->viewProjectionMatrix(glm::vec2(size));
        const Pass pass{*camera,
                        viewProj,
                        ViewVolume(viewProj),
                        camera->node().position(),
                        pixelsPerMetre(*camera, window),
                        lights,
                        camera->farClipPlane * 0.35f,
                        camera->farClipPlane};
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Overlay views take meshes only: no backdrop, shadows, lines or texts.
        drawMeshes(drawn, pass, false);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawMeshes(drawn, pass, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width, target.height);
}

void Renderer::drawBackdrop(const engine::Camera* camera, const Target& target) {
    const glm::vec3 top = camera ? glm::vec3(camera->clearColor) : glm::vec3(0.17f, 0.18f, 0.21f);
    // Neither this nor the culling is restored on return. draw() sets the depth mask again before
    // the next clear, which would otherwise leave the depth buffer untouched.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    backdrop_.use();
    backdrop_.set("uTop", top);
    backdrop_.set("uBottom", top * 0.55f);
    // The height is floored at one row, so an empty target does not divide by zero.
    backdrop_.set("uAspect", static_cast<float>(target.width) /
                                 static_cast<float>(std::max(target.height, 1)));
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

// The item joins the batch drawing the same sub-mesh with the same material and program,
// turned the same way; the batch is as near as its nearest member. Transparent ones stay
// apart, to be drawn back to front.
void Renderer::joinBatch(Item& item, std::vector<Item>& items,
                         std::vector<std::vector<engine::MeshRenderer*>>& batches,
                         bool transparent) {
    // A negative determinant means the node mirrors its mesh, which reverses the triangles'
    // winding. One instanced call has a single front-face setting, so mirrored and plain renderers
    // cannot share a batch.
    const bool mirrored = glm::determinant(glm::mat3(item.renderer->node().localToWorld())) < 0.0f;
    if (!transparent) {
        for (Item& other : items) {
            // Comparing the mesh pointer also keeps levels of detail apart, since each item
            // carries the mesh picked for its size on screen.
            if (other.batch == NO_BATCH || other.mesh->get() != item.mesh->get() ||
                other.subMesh != item.subMesh || other.material != item.material ||
                other.variant.key() != item.variant.key())
                continue;
            std::vector<engine::MeshRenderer*>& members = batches[other.batch];
            // One member speaks for the batch, because none is let in with a different turn.
            if ((glm::determinant(glm::mat3(members.front()->node().localToWorld())) < 0.0f) !=
                mirrored)
                continue;
            members.push_back(item.renderer);
            other.distance = std::min(other.distance, item.distance);
            // Lowering the sort key brings the whole batch forward to its nearest member's place
            // among the opaque items.
            other.farSide = std::min(other.farSide, item.farSide);
            return;
        }
    }
    // The index the next push_back() will fill, so it has to be read before the batch is added;
    // the item is copied into the list with it set.
    item.batch = batches.size();
    batches.push_back({item.renderer});
    items.push_back(item);
}

// Returns the sorted items of one pass and fills `batches`, which the items refer to by index, so
// sorting does not disturb the link. The two belong together and must be used as a pair.
std::vector<Renderer::Item> Renderer::collectItems(
    const std::vector<engine::MeshRenderer*>& drawn, const Pass& pass, bool transparent,
    std::vector<std::vector<engine::MeshRenderer*>>& batches) const {
    const LightRig& l = pass.lights;
    std::vector<Item> items;
    for (engine::MeshRenderer* r : drawn) {
        const glm::vec3 centre = r->worldCenter();
        const float reach = r->worldRadius();
        // Out of the picture: not a triangle of it is sent (most of a crowd round the ring).
        if (!pass.view.mayContain(centre, reach)) continue;
        const float distance = glm::length(centre - pass.eye);
        // Fog only for what reaches into it: the rest skips the sum altogether.
        const bool fog = distance + reach > pass.fogStart;
        const std::shared_ptr<engine::Mesh>& mesh =
            r->meshForPixels(pixelsAcross(reach, distance, pass.pixelsPerMetre));
        for (std::size_t i = 0; i < mesh->subMeshCount(); ++i) {
            const engine::Material& m = materialOf(*r, i);
            // The test is per sub-mesh, so a renderer with both kinds of material has items in
            // both passes.
            if (m.transparent() != transparent) continue;
            const engine::SubMesh sub = mesh->subMesh(i);
            // An empty range draws nothing, and one that runs past the index list would make the
            // GPU read beyond the buffer.
            if (sub.indexCount == 0 || sub.firstIndex + sub.indexCount > mesh->indices.size())
                continue;
            Item item{r,
                      &mesh,
                      i,
                      &m,
                      LitShaders::variantFor(m, count(l.dirColor), count(l.pointColor),
                                             count(l.rimColor), fog),
                      distance,
                      distance + reach};
            if (r->palette.empty()) {
                items.push_back(item);
            } else {
                // Set before joinBatch(), which compares variant keys: without it the item would
                // not match the instanced ones already listed.
                item.variant.instanced = true;
                joinBatch(item, items, batches, transparent);
            }
        }
    }
    if (transparent) {
        // Blending depends on order, so the farthest comes first, measured to the centre of the
        // bounds. The stable sort keeps equal distances in scene order, so they do not swap from
        // frame to frame.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
    } else {
        // Front to back: a pixel hidden by what is already drawn fails the depth test before
        // it is shaded (on llvmpipe a crowd before the curtain and the ring saves a third of
        // the frame). By the far side of the bounds: what stands on a wide floor comes before
        // the floor, whose middle is nearer than they are. Then fewer program, mesh and
        // material changes.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.farSide != b.farSide) return a.farSide < b.farSide;
            // Sub-meshes of one renderer tie on the far side, so the tests from here on decide
            // their order. Mesh and material are compared by address, which means nothing in
            // itself but puts equal ones next to each other.
            const auto ka = a.variant.key(), kb = b.variant.key();
            if (ka != kb) return ka < kb;
            if (*a.mesh != *b.mesh) return *a.mesh < *b.mesh;
            return a.material < b.material;
        });
    }
    return items;
}

// Binds the variant's program and, the first time it is used for a frame, sends everything that
// stays the same across the pass. Uniforms are kept by the program, so later uses need only the
// bind.
ShaderProgram& Renderer::useVariant(const LitShaders::Variant& variant, const Pass& pass) {
    ShaderProgram& p = lit_.get(variant);
    p.use();
    // Starts at -1, which no frame number equals, so a new program gets its uniforms even in frame
    // 0. drawOverlays() empties this map to force a fresh upload for another camera within the
    // same frame.
    long& stamp = litFrame_.try_emplace(&p, -1).first->second;
    if (stamp == frames_) return p;
    stamp = frames_;
    const LightRig& l = pass.lights;
    p.set("uViewProjection", pass.viewProj);
    p.set("uCameraPos", pass.eye);
    p.set("uAmbientLow", l.ambient * 0.55f);
    p.set("uAmbientHigh", l.ambient * 1.15f);
    // setArray() gets a bare pointer, so the variant's count must not exceed the rig's vectors.
    // Kinds with no lights are left out altogether.
    if (variant.directional) {
        p.setArray("uDirToLight[0]", l.dirToLight.data(), variant.directional);
        p.setArray("uDirColor[0]", l.dirColor.data(), variant.directional);
    }
    if (variant.point) {
        p.setArray("uPointPosition[0]", l.pointPosition.data(), variant.point);
        p.setArray("uPointColor[0]", l.pointColor.data(), variant.point);
        p.setArray("uPointInvRange[0]", l.pointInvRange.data(), variant.point);
    }
    if (variant.rim) {
        p.setArray("uRimToLight[0]", l.rimToLight.data(), variant.rim);
        p.setArray("uRimColor[0]", l.rimColor.data(), variant.rim);
    }
    if (variant.fog) {
        // Sends the start and one over the length, so the shader can multiply instead of divide:
        // fog from 35 to 100 gives 35 and 1/65, about 0.0154. The floor covers a camera whose
        // start and end coincide.
        p.set("uFogRange",
              glm::vec2(pass.fogStart, 1.0f / std::max(pass.fogEnd - pass.fogStart, 1e-3f)));
        p.set("uFogColor", linear(glm::vec3(pass.camera.clearColor)));
    }
    return p;
}

// Expects the program to be in use. Colours are converted to linear to match the lights, and
// numbers that could upset the shader are held in range here.
void Renderer::setMaterial(ShaderProgram& p, const engine::Material& m) {
    p.set("uColor", linear(m.color));
    p.set("uColor2", linear(m.secondaryColor));
    p.set("uEmission", linear(m.emission));
    if (m.pattern != engine::Material::Pattern::Solid) {
        p.set("uPattern", glm::vec3(std::max(m.patternScale, 1e-4f),
                                    std::clamp(m.patternWidth, 0.0f, 1.0f), m.patternOffset));
    }
    p.set("uGloss", glm::vec2(std::max(m.shininess, 1.0f), m.specular));
    p.set("uRim", std::clamp(m.rimStrength, 0.0f, 1.0f));
}

void Renderer::drawMeshes(const std::vector<engine::MeshRenderer*>& drawn, const Pass& pass,
                          bool transparent) {
    std::vector<std::vector<engine::MeshRenderer*>> batches;
    const std::vector<Item> items = collectItems(drawn, pass, transparent, batches);
    // These five remember what GL was last given, so consecutive items that share a program, node,
    // mesh or material skip the repeated calls. Anything that changes GL state behind them must
    // reset them.
    ShaderProgram* program = nullptr;
    std::uint32_t variant = 0;
    const engine::MeshRenderer* object = nullptr;
    const engine::Mesh* mesh = nullptr;
    const engine::Material* material = nullptr;
    for (const Item& item : items) {
        if (!program || item.variant.key() != variant) {
            program = &useVariant(item.variant, pass);
            variant = item.variant.key();
            // Model and material uniforms belong to the program, so what was sent to the last one
            // does not count for this one.
            object = nullptr;
            mesh = nullptr;
            material = nullptr;
        }
        engine::MeshRenderer& r = *item.renderer;
        if (item.batch != NO_BATCH) {
            if (material != item.material) {
                setMaterial(*program, *item.material);
                material = item.material;
            }
            drawBatch(item, batches[item.batch]);
            // drawBatch() binds a vertex array and sets the winding itself, so a single item after
            // it must set both again. The material's uniforms are untouched and stay remembered.
            object = nullptr;
            mesh = nullptr;
            continue;
        }
        if (object != &r) {
            const glm::mat4 model = r.node().localToWorld();
            program->set("uModel", model);
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale: stretching x by 2 scales the normal's x by 0.5.
            program->set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
            // A mirrored node turns its triangles' winding over.
            glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
            object = &r;
        }
        if (mesh != item.mesh->get()) {
            // If an upload is due, it happens while the argument is evaluated, before this array
            // is bound.
            glBindVertexArray(meshes_.get(*item.mesh).vao);
            mesh = item.mesh->get();
        }
        if (material != item.material) {
            setMaterial(*program, *item.material);
            material = item.material;
        }
        const engine::SubMesh sub = mesh->subMesh(item.subMesh);
        // GL takes the start as a byte offset into the index buffer: first index 300 becomes 1200.
        // It is widened before the multiplication so that, on 64-bit builds, the product cannot
        // wrap at 32 bits.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sub.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += sub.indexCount / 3;
    }
    // Unbound so that later attribute or index-buffer calls cannot alter a mesh's vertex array.
    glBindVertexArray(0);
}

// Draws all members with one instanced call. The program and the material are already set by
// drawMeshes(); only what differs per member goes into the instance buffer.
void Renderer::drawBatch(const Item& item, const std::vector<engine::MeshRenderer*>& members) {
    // Per figure: model matrix, normal matrix, and the palette (white where it has none).
    constexpr int FLOATS = 16 + 9 + 16;
    std::vector<float> data;
    // 41 floats, or 164 bytes, per member: 100 members need 16,400 bytes.
    data.reserve(members.size() * FLOATS);
    for (const engine::MeshRenderer* r : members) {
        const glm::mat4 model = r->node().localToWorld();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        // glm stores a matrix as consecutive columns, so 16 floats from the first element copy all
        // of it in the order the attributes read.
        const float* m = &model[0][0];
        const float* n = &normal[0][0];
        data.insert(data.end(), m, m + 16);
        data.insert(data.end(), n, n + 9);
        // Exactly four colours are written per member to keep the stride fixed. A palette of two
        // leaves slots 2 and 3 white, and entries past the fourth are ignored.
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const glm::vec4 c =
                linear(slot < r->palette.size() ? r->palette[slot] : glm::vec4(1.0f));
            data.insert(data.end(), {c.x, c.y, c.z, c.w});
        }
    }
    const MeshCache::Entry& gpu = meshes_.get(*item.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Respecifying the whole buffer lets the driver hand out fresh memory instead of waiting for
    // an earlier batch that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    // Locations 3-6 the model's columns, 7-9 the normal matrix's, 10-13 the palette.
    const int widths[] = {4, 4, 4, 4, 3, 3, 3, 4, 4, 4, 4};
    // Counted in floats: 16 after the model matrix, 25 after the normal matrix and 41 at the end,
    // which must equal FLOATS. The widths, the writing order above and the shader's locations have
    // to change together.
    std::size_t offset = 0;
    for (GLuint i = 0; i < 11; ++i) {
        glEnableVertexAttribArray(3 + i);
        // The call records the buffer bound at this moment in the vertex array, so the instance
        // buffer has to be bound before the loop.
        glVertexAttribPointer(3 + i, widths[i], GL_FLOAT, GL_FALSE, FLOATS * sizeof(float),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        // Advances the attribute once per instance rather than once per vertex.
        glVertexAttribDivisor(3 + i, 1);
        offset += static_cast<std::size_t>(widths[i]);
    }
    // The first member stands for all, as joinBatch() lets only equally turned ones together.
    glFrontFace(glm::determinant(glm::mat3(members.front()->node().localToWorld())) < 0.0f ? GL_CCW
                                                                                           : GL_CW);
    const engine::SubMesh sub = item.mesh->get()->subMesh(item.subMesh);
    const auto count = static_cast<GLsizei>(members.size());
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sub.firstIndex) *
                                      sizeof(std::uint32_t)),
        count);
    // The mesh's vertex array is drawn singly elsewhere too: it reads no instances there.
    for (GLuint i = 0; i < 11; ++i) glDisableVertexAttribArray(3 + i);
    ++stats_.drawCalls;
    // One draw call, but each member's triangles count: 500 triangles for 20 members add 10,000.
    stats_.triangles += static_cast<long>(sub.indexCount / 3) * count;
}

std::vector<Renderer::ShadowDisc> Renderer::shadowDiscs(
    const std::vector<engine::MeshRenderer*>& drawn) const {
    std::vector<ShadowDisc> discs;
    for (engine::MeshRenderer* r : drawn) {
        if (!r->castShadows) continue;
        // A renderer whose radius is zero or less casts no shadow.
        const float radius = r->effectiveShadowRadius();
        if (radius <= 0.0f) continue;
        const glm::vec3 centre = r->worldCenter();
        const float height = centre.y - floorHeight;
        // A centre up to 5 cm under the floor still counts as standing on it; anything deeper has
        // no shadow.
        if (height < -0.05f) continue;
        // Higher props cast a wider, fainter shadow, but never lose it: it shows where
        // they will come down.
        const float h = std::max(height, 0.0f);
        // The shadow fades along with a see-through material; a renderer without a material counts
        // as opaque.
        const engine::Material* m = r->material();
        const float alpha = m ? std::clamp(m->alpha(), 0.0f, 1.0f) : 1.0f;
        // The penumbra widens with height; small things high up (fingers) only leave a
        // faint smudge, while a prop's shadow stays readable to its landing.
        const float lifted = std::min(h, 4.0f);
        // A radius of 0.5 at height 2 spreads to 0.5 * 1.5 + 0.08 = 0.83. The density is then
        // about 0.78 and the strength 0.65 * 0.78 * 0.7, about 0.35, against 0.65 on the floor. A
        // radius of 0.02 at that height spreads to 0.11 and drops to about 0.19. Both the spread
        // and the fading stop at height 4.
        const float spread = radius * (1.0f + 0.25f * lifted) + 0.04f * lifted;
        const float density = std::sqrt(radius / spread);
        // Lifted 8 mm off the floor so the two surfaces do not fight for the same depth.
        discs.push_back({glm::vec3(centre.x, floorHeight + 0.008f, centre.z), spread,
                         0.65f * alpha * density * std::clamp(1.1f - 0.2f * h, 0.3f, 1.0f)});
    }
    return discs;
}

// The pixels the discs can touch, so that the passes over the whole shadow layer only
// visit those. False when the discs cross the camera plane (then the whole target).
bool Renderer::shadowArea(const std::vector<ShadowDisc>& discs, const glm::mat4& viewProj,
                          const Target& target, glm::ivec4& area) {
    // Starts inside out, so the first corner sets both bounds.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const ShadowDisc& d : discs) {
        for (const glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec4 clip =
                viewProj *
                glm::vec4(d.centre + glm::vec3(corner.x, 0.0f, corner.y) * d.radius, 1.0f);
            // At or behind the camera plane the division by w would blow up or flip the point to
            // the other side, making the box meaningless.
            if (clip.w <= 1e-4f) return false;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
    }
    const glm::vec2 size(static_cast<float>(target.width), static_cast<float>(target.height));
    // Maps -1..1 to pixels with one pixel to spare, then clamps to the target: on 800 columns,
    // -0.5 gives 200 - 1 = 199. Discs wholly off one side clamp both edges together and leave an
    // empty area.
    const glm::vec2 a = glm::clamp((lo * 0.5f + 0.5f) * size - 1.0f, glm::vec2(0.0f), size);
    const glm::vec2 b = glm::clamp((hi * 0.5f + 0.5f) * size + 1.0f, glm::vec2(0.0f), size);
    // The size is measured from the rounded-down corner, so no pixel is lost at the far edge: from
    // 199.4 to 501.2 gives x = 199 and a width of 303.
    area = glm::ivec4(glm::floor(a), glm::ceil(b - glm::floor(a)));
    return true;
}

void Renderer::drawShadows(const std::vector<engine::MeshRenderer*>& drawn,
                           const glm::mat4& viewProj, const Target& target) {
    const std::vector<ShadowDisc> discs = shadowDiscs(drawn);
    if (discs.empty()) return;
    // Gathering the shadows needs an alpha channel to gather in. Without one, each disc is blended
    // straight over the picture and overlaps darken twice.
    const bool merge = target.hasAlpha;
    glm::ivec4 area;
    // The area is filled in only when shadowArea() returns true; otherwise the merged passes cover
    // the entire target.
    const bool scissor = merge && shadowArea(discs, viewProj, target, area);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.z, area.w);
    }
    if (merge) {
        // The shadows' coverage gathers in the alpha channel, the darkest one winning
        // where they overlap; the floor is then darkened by it in one pass.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        // With the colour channels masked off, the clear empties only alpha and the picture stays.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Where alphas of 0.3 and 0.5 overlap, the maximum keeps 0.5; ordinary blending would
        // build up to 0.65. GL_MAX ignores the blend factors.
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    shadow_.use();
    shadow_.set("uViewProjection", viewProj);
    // Reaches the picture only without merging; otherwise the colour channels are masked while the
    // discs are drawn.
    shadow_.set("uShadowColor", glm::vec3(0.05f, 0.04f, 0.06f));
    glBindVertexArray(quadVao_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs towards the eye in depth, on top of their small lift, so they win against
    // the floor at flat angles but are still hidden by what stands in front.
    glPolygonOffset(-1.0f, -4.0f);
    for (const ShadowDisc& d : discs) {
        shadow_.set("uCenter", d.centre);
        shadow_.set("uRadius", d.radius);
        shadow_.set("uStrength", d.strength);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.drawCalls;
        ++stats_.shadows;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (merge) {
        glBlendEquation(GL_FUNC_ADD);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        // The darkening covers a full rectangle and has no depth of its own to compare, so the
        // test is off for this one draw.
        glDisable(GL_DEPTH_TEST);
        // Multiplies the colour already there by one minus the gathered alpha: 0.6 leaves 40
        // percent of it. Alpha itself is masked, so it cannot change while it is being read.
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
        // The blend takes none of the source: any full-screen program serves, and each
        // program costs the driver about a megabyte.
        backdrop_.use();
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.drawCalls;
        glEnable(GL_DEPTH_TEST);
        // Opaque again, for the window system and for read-back.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Puts back the blend function set in draw(), which the transparent meshes drawn next
        // depend on.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Held until here so that the clears and the darkening all keep to the same area.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void Renderer::drawLines(engine::Scene& scene, const engine::Camera& camera,
                         const glm::mat4& viewProj) {
    const glm::vec3 eye = camera.node().position();
    flat_->begin(viewProj);
    flat_->setTexture(0);
    flat_->setOutline(glm::vec4(0.0f));
    for (engine::LineRenderer* line : scene.findComponents<engine::LineRenderer>()) {
        if (!line->isDrawn()) continue;
        std::vector<glm::vec3> points = line->worldPositions();
        // Repeating the first point adds the closing segment: four points give four segments
        // instead of three.
        if (line->loop) points.push_back(points.front());
        const float half = line->width * 0.5f;
        // Half the line's width as an offset at point i, at right angles to both the line and the
        // view, so the ribbon faces the eye. It uses the direction from the previous to the next
        // point, so two adjoining segments get the same edge and leave no gap.
        auto sideAt = [&](std::size_t i) {
            const glm::vec3 a = points[i == 0 ? 0 : i - 1];
            const glm::vec3 b = points[std::min(i + 1, points.size() - 1)];
            glm::vec3 side = glm::cross(b - a, eye - points[i]);
            const float len = glm::length(side);
            // Where neighbouring points coincide or the line runs straight at the eye there is no
            // sideways direction; the ribbon narrows to nothing there instead of dividing by zero.
            return len > 1e-8f ? side / len * half : glm::vec3(0.0f);
        };
        // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 s0 = sideAt(i), s1 = sideAt(i + 1);
            auto v = [&](const glm::vec3& p) {
                FlatBatch::Vertex out;
                out.position = p;
                out.uv = glm::vec2(0.5f);
                out.color = line->color;
                return out;
            };
            flat_->quad(v(points[i] - s0), v(points[i + 1] - s1), v(points[i + 1] + s1),
                        v(points[i] + s0));
        }
    }
    flat_->end();
}

void Renderer::drawTexts(engine::Scene& scene, const engine::Camera& camera,
                         const glm::mat4& viewProj, const Target& target) {
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    std::vector<engine::Text3D*> texts;
    for (engine::Text3D* t : scene.findComponents<engine::Text3D>())
        if (t->isDrawn()) texts.push_back(t);
    if (texts.empty()) return;
    flat_->begin(viewProj);
    for (engine::Text3D* t : texts) {
        const glm::mat4 model = t->node().localToWorld();
        const glm::vec3 origin(model[3]);
        // The depth is held to at least 0.05, so text at or behind the eye does not divide by zero
        // or ask for a negative size.
        const float depth = std::max(
            camera.worldToScreenPoint(origin, glm::vec2(target.width, target.height)).z, 0.05f);
        // The length of the matrix's y column is the node's vertical scale, parents included.
        const float scale = glm::length(glm::vec3(model[1]));
        // Rasterise at about the size the text covers on screen, so it stays crisp.
        const float screenPixels =
            t->size * scale * static_cast<float>(target.height) / (2.0f * depth * tanHalf);
        // A size of 0.2 at depth 5 on 1080 rows, with a 90 degree view, covers 21.6 pixels; with
        // ten percent to spare, 23.8 goes to bucket(), which picks the size to rasterise.
        const int px = FontAtlas::bucket(screenPixels * 1.1f);
        TextLayout::Options o;
        o.pixelSize = px;
        o.align = t->alignment == engine::Text3D::Alignment::Left    ? TextLayout::Align::Left
                  : t->alignment == engine::Text3D::Alignment::Right ? TextLayout::Align::Right
                                                                     : TextLayout::Align::Center;
        const TextLayout layout(*font_, t->text, o);
        const FontAtlas::Metrics metrics = font_->metrics(px);
        // Ties a line's height to the text's size whatever raster size was picked: at size 0.2 and
        // a line height of 24 pixels, one pixel is about 0.0083 metres.
        const float unit = t->size / std::max(metrics.lineHeight, 1.0f);  // metres per pixel
        // Anchored at the node: horizontally by the alignment, vertically at the middle.
        float x0 = 0.0f;
        // These offsets are in raster pixels, like the layout, and turn into metres with `unit`
        // when the vertices are made.
        if (o.align == TextLayout::Align::Center) x0 = -layout.size().x * 0.5f;
        if (o.align == TextLayout::Align::Right) x0 = -layout.size().x;
        const float y0 = layout.size().y * 0.5f;
        flat_->setTexture(*font_);
        glm::vec4 outline = t->outlineColor;
        flat_->setOutline(outline);
        glm::vec4 color = t->color;
        color.w *= std::clamp(t->alpha, 0.0f, 1.0f);
        // The outline's width grows with the glyphs, with a minimum of 1.5 pixels: 48 gives 2.88,
        // while 20 would give 1.2 and is raised. A fully transparent outline has no reach.
        const float reach =
            outline.w > 0.0f ? std::max(1.5f, static_cast<float>(px) * 0.06f) : 0.0f;
        for (const TextLayout::Quad& q : layout.quads()) {
            auto v = [&](float x, float y, float u, float w) {
                FlatBatch::Vertex out;
                // Local +x runs to the camera's right when the text faces it (-z).
                out.position =
                    glm::vec3(model * glm::vec4((x0 + x) * unit, (y + y0) * unit, 0.0f, 1.0f));
                out.uv = glm::vec2(u, w);
                out.color = color;
                // The reach stays half a pixel short of the atlas padding, so an outline does not
                // pick up a neighbouring glyph.
                out.shape2 =
                    glm::vec4(std::min(reach, static_cast<float>(FontAtlas::PADDING) - 0.5f), 0.0f,
                              0.0f, static_cast<float>(FlatBatch::Kind::Glyph));
                return out;
            };
            // The lower edge of the quad takes the larger v, because the atlas rows run downwards
            // while the text's y runs up.
            flat_->quad(v(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y),
                        v(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y),
                        v(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y),
                        v(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y));
        }
    }
    flat_->end();
}

}  // namespace app
