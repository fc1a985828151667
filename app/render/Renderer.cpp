#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

constexpr int MAX_DIRECTIONAL = 4, MAX_POINT = 4, MAX_RIM = 2;

glm::vec3 linear(const glm::vec3& srgb) {
    return glm::pow(glm::max(srgb, glm::vec3(0.0f)), glm::vec3(2.2f));
}

const engine::Material& fallbackMaterial() {
    static const engine::Material m(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), "default");
    return m;
}

}  // namespace

struct Renderer::LightRig {
    std::vector<glm::vec3> dirDirection, dirColor;
    std::vector<glm::vec3> pointPosition, pointColor;
    std::vector<float> pointRange;
    std::vector<glm::vec3> rimDirection, rimColor;
    glm::vec3 ambient{0.0f};
};

Renderer::Renderer(const std::string& fontPath)
    : font_(std::make_unique<FontAtlas>(fontPath)),
      lit_(shaders::LIT_VERTEX, shaders::LIT_FRAGMENT, "lit"),
      shadow_(shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, "shadow"),
      backdrop_(shaders::BACKDROP_VERTEX, shaders::BACKDROP_FRAGMENT, "backdrop"),
      flat_(std::make_unique<FlatBatch>()) {
    ui_ = std::make_unique<UiPainter>(*flat_, *font_);
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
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
}

Renderer::LightRig Renderer::gatherLights(engine::Scene& scene) const {
    LightRig rig;
    bool any = false;
    for (engine::Light* l : scene.findComponents<engine::Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        any = true;
        const glm::vec3 c = linear(l->color) * std::max(l->intensity, 0.0f);
        switch (l->type) {
            case engine::Light::Type::Directional:
                if (rig.dirColor.size() < MAX_DIRECTIONAL) {
                    rig.dirDirection.push_back(l->direction());
                    rig.dirColor.push_back(c);
                }
                break;
            case engine::Light::Type::Point:
                if (rig.pointColor.size() < MAX_POINT) {
                    rig.pointPosition.push_back(l->node().position());
                    rig.pointColor.push_back(c);
                    rig.pointRange.push_back(l->range);
                }
                break;
            case engine::Light::Type::Rim:
                if (rig.rimColor.size() < MAX_RIM) {
                    rig.rimDirection.push_back(l->direction());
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
        rig.dirDirection = {glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f)),
                            glm::normalize(glm::vec3(-0.7f, -0.3f, 0.6f))};
        rig.dirColor = {linear({1.0f, 0.9f, 0.78f}) * 1.1f, linear({0.6f, 0.7f, 0.9f}) * 0.35f};
        rig.rimDirection = {glm::normalize(glm::vec3(0.0f, -0.35f, -1.0f))};
        rig.rimColor = {linear({0.85f, 0.92f, 1.0f}) * 0.9f};
        rig.ambient = linear({0.42f, 0.43f, 0.48f});
    }
    return rig;
}

void Renderer::render(engine::Scene& scene, const Target& target) {
    if (frames_ == 0) {
        [[maybe_unused]] const DriverAllocations driver;
        draw(scene, target);
    } else {
        draw(scene, target);
    }
    if (++frames_ % 300 == 0) meshes_.purge();
}

void Renderer::draw(engine::Scene& scene, const Target& target) {
    stats_ = Stats{};
    flat_->resetStats();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const engine::Camera* camera = engine::Camera::main(scene);
    drawBackdrop(camera, target);
    if (camera) {
        const glm::vec2 screen(static_cast<float>(target.width), static_cast<float>(target.height));
        const glm::mat4 viewProj = camera->viewProjectionMatrix(screen);
        const LightRig lights = gatherLights(scene);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        // One walk of the tree per frame; the passes share what it found.
        std::vector<engine::MeshRenderer*> drawn;
        for (engine::MeshRenderer* r : scene.findComponents<engine::MeshRenderer>())
            if (r->isDrawn()) drawn.push_back(r);
        drawMeshes(drawn, *camera, viewProj, lights, false);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        drawShadows(drawn, viewProj, target.hasAlpha);
        glEnable(GL_CULL_FACE);
        drawMeshes(drawn, *camera, viewProj, lights, true);
        glDisable(GL_CULL_FACE);
        drawLines(scene, *camera, viewProj);
        drawTexts(scene, *camera, viewProj, target);
        glDepthMask(GL_TRUE);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_->draw(scene,
              glm::vec2(static_cast<float>(target.width), static_cast<float>(target.height)));
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    stats_.drawCalls += flat_->drawCalls();
}

void Renderer::drawBackdrop(const engine::Camera* camera, const Target& target) {
    const glm::vec3 top = camera ? glm::vec3(camera->clearColor) : glm::vec3(0.17f, 0.18f, 0.21f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    backdrop_.use();
    backdrop_.set("uTop", top);
    backdrop_.set("uBottom", top * 0.55f);
    backdrop_.set("uAspect", static_cast<float>(target.width) /
                                 static_cast<float>(std::max(target.height, 1)));
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

void Renderer::drawMeshes(const std::vector<engine::MeshRenderer*>& drawn,
                          const engine::Camera& camera, const glm::mat4& viewProj,
                          const LightRig& lights, bool transparent) {
    struct Item {
        engine::MeshRenderer* renderer;
        float distance;
    };
    const glm::vec3 eye = camera.node().position();
    std::vector<Item> items;
    for (engine::MeshRenderer* r : drawn) {
        bool anyTransparent = false, anyOpaque = false;
        for (std::size_t i = 0; i < r->mesh->subMeshCount(); ++i) {
            const engine::Material* m =
                r->materialAt(std::min(i, r->materialCount() ? r->materialCount() - 1 : 0));
            const bool t = m && m->transparent();
            (t ? anyTransparent : anyOpaque) = true;
        }
        if (transparent ? anyTransparent : anyOpaque)
            items.push_back({r, glm::length(r->worldCenter() - eye)});
    }
    if (items.empty()) return;
    if (transparent)
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.distance > b.distance; });

    lit_.use();
    lit_.set("uViewProjection", viewProj);
    lit_.set("uCameraPos", eye);
    lit_.set("uDirCount", static_cast<int>(lights.dirColor.size()));
    if (!lights.dirColor.empty()) {
        lit_.setArray("uDirDirection[0]", lights.dirDirection.data(),
                      static_cast<int>(lights.dirDirection.size()));
        lit_.setArray("uDirColor[0]", lights.dirColor.data(),
                      static_cast<int>(lights.dirColor.size()));
    }
    lit_.set("uPointCount", static_cast<int>(lights.pointColor.size()));
    if (!lights.pointColor.empty()) {
        lit_.setArray("uPointPosition[0]", lights.pointPosition.data(),
                      static_cast<int>(lights.pointPosition.size()));
        lit_.setArray("uPointColor[0]", lights.pointColor.data(),
                      static_cast<int>(lights.pointColor.size()));
        lit_.setArray("uPointRange[0]", lights.pointRange.data(),
                      static_cast<int>(lights.pointRange.size()));
    }
    lit_.set("uRimCount", static_cast<int>(lights.rimColor.size()));
    if (!lights.rimColor.empty()) {
        lit_.setArray("uRimDirection[0]", lights.rimDirection.data(),
                      static_cast<int>(lights.rimDirection.size()));
        lit_.setArray("uRimColor[0]", lights.rimColor.data(),
                      static_cast<int>(lights.rimColor.size()));
    }
    lit_.set("uAmbient", lights.ambient);
    lit_.set("uFogColor", glm::vec3(camera.clearColor));
    lit_.set("uFogStart", camera.farClipPlane * 0.35f);
    lit_.set("uFogEnd", camera.farClipPlane);

    for (const Item& item : items) {
        engine::MeshRenderer& r = *item.renderer;
        const MeshCache::Entry& gpu = meshes_.get(r.mesh);
        const glm::mat4 model = r.node().localToWorld();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        lit_.set("uModel", model);
        lit_.set("uNormalMatrix", normalMatrix);
        // A mirrored node turns its triangles' winding over.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
        glBindVertexArray(gpu.vao);
        for (std::size_t i = 0; i < r.mesh->subMeshCount(); ++i) {
            const engine::Material* m =
                r.materialCount() ? r.materialAt(std::min(i, r.materialCount() - 1)) : nullptr;
            const engine::Material& mat = m ? *m : fallbackMaterial();
            if (mat.transparent() != transparent) continue;
            const engine::SubMesh sub = r.mesh->subMesh(i);
            if (sub.indexCount == 0 || sub.firstIndex + sub.indexCount > r.mesh->indices.size())
                continue;
            lit_.set("uColor", mat.color);
            lit_.set("uColor2", mat.secondaryColor);
            lit_.set("uPattern", static_cast<int>(mat.pattern));
            lit_.set("uPatternScale", mat.patternScale);
            lit_.set("uPatternWidth", std::clamp(mat.patternWidth, 0.0f, 1.0f));
            lit_.set("uPatternOffset", mat.patternOffset);
            lit_.set("uEmission", mat.emission);
            lit_.set("uShininess", mat.shininess);
            lit_.set("uSpecular", mat.specular);
            lit_.set("uFlat", mat.flatShading ? 1 : 0);
            lit_.set("uRim", std::clamp(mat.rimStrength, 0.0f, 1.0f));
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sub.firstIndex) *
                                              sizeof(std::uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += sub.indexCount / 3;
        }
    }
    glBindVertexArray(0);
}

void Renderer::drawShadows(const std::vector<engine::MeshRenderer*>& drawn,
                           const glm::mat4& viewProj, bool merge) {
    if (merge) {
        // The shadows' coverage gathers in the alpha channel, the darkest one winning
        // where they overlap; the floor is then darkened by it in one pass.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    shadow_.use();
    shadow_.set("uViewProjection", viewProj);
    shadow_.set("uShadowColor", glm::vec3(0.05f, 0.04f, 0.06f));
    glBindVertexArray(quadVao_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (engine::MeshRenderer* r : drawn) {
        if (!r->castShadows) continue;
        const float radius = r->effectiveShadowRadius();
        if (radius <= 0.0f) continue;
        const glm::vec3 centre = r->worldCenter();
        const float height = centre.y - floorHeight;
        if (height < -0.05f) continue;
        // Higher props cast a wider, fainter shadow, but never lose it: it shows where
        // they will come down.
        const float h = std::max(height, 0.0f);
        const engine::Material* m = r->material();
        const float alpha = m ? std::clamp(m->alpha(), 0.0f, 1.0f) : 1.0f;
        shadow_.set("uCenter", glm::vec3(centre.x, floorHeight + 0.008f, centre.z));
        // The penumbra widens with height; small things high up (fingers) only leave a
        // faint smudge, while a prop's shadow stays readable to its landing.
        const float lifted = std::min(h, 4.0f);
        const float spread = radius * (1.0f + 0.25f * lifted) + 0.04f * lifted;
        const float density = std::sqrt(radius / spread);
        shadow_.set("uRadius", spread);
        shadow_.set("uStrength", 0.65f * alpha * density * std::clamp(1.1f - 0.2f * h, 0.3f, 1.0f));
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.drawCalls;
        ++stats_.shadows;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (merge) {
        glBlendEquation(GL_FUNC_ADD);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
        backdrop_.use();  // any full-screen quad will do: only the blend writes
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.drawCalls;
        glEnable(GL_DEPTH_TEST);
        // Opaque again, for the window system and for read-back.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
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
        if (line->loop) points.push_back(points.front());
        const float half = line->width * 0.5f;
        auto sideAt = [&](std::size_t i) {
            const glm::vec3 a = points[i == 0 ? 0 : i - 1];
            const glm::vec3 b = points[std::min(i + 1, points.size() - 1)];
            glm::vec3 side = glm::cross(b - a, eye - points[i]);
            const float len = glm::length(side);
            return len > 1e-8f ? side / len * half : glm::vec3(0.0f);
        };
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
        const float depth = std::max(
            camera.worldToScreenPoint(origin, glm::vec2(target.width, target.height)).z, 0.05f);
        const float scale = glm::length(glm::vec3(model[1]));
        // Rasterise at about the size the text covers on screen, so it stays crisp.
        const float screenPixels =
            t->size * scale * static_cast<float>(target.height) / (2.0f * depth * tanHalf);
        const int px = FontAtlas::bucket(screenPixels * 1.1f);
        TextLayout::Options o;
        o.pixelSize = px;
        o.align = t->alignment == engine::Text3D::Alignment::Left    ? TextLayout::Align::Left
                  : t->alignment == engine::Text3D::Alignment::Right ? TextLayout::Align::Right
                                                                     : TextLayout::Align::Center;
        const TextLayout layout(*font_, t->text, o);
        const FontAtlas::Metrics metrics = font_->metrics(px);
        const float unit = t->size / std::max(metrics.lineHeight, 1.0f);  // metres per pixel
        // Anchored at the node: horizontally by the alignment, vertically at the middle.
        float x0 = 0.0f;
        if (o.align == TextLayout::Align::Center) x0 = -layout.size().x * 0.5f;
        if (o.align == TextLayout::Align::Right) x0 = -layout.size().x;
        const float y0 = layout.size().y * 0.5f;
        const GLuint tex = font_->texture();
        const float texel = 1.0f / static_cast<float>(font_->textureSize());
        flat_->setTexture(tex, glm::vec2(texel));
        glm::vec4 outline = t->outlineColor;
        flat_->setOutline(outline);
        glm::vec4 color = t->color;
        color.w *= std::clamp(t->alpha, 0.0f, 1.0f);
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
                out.shape2 =
                    glm::vec4(std::min(reach, static_cast<float>(FontAtlas::PADDING) - 0.5f), 0.0f,
                              0.0f, static_cast<float>(FlatBatch::Kind::Glyph));
                return out;
            };
            flat_->quad(v(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y),
                        v(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y),
                        v(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y),
                        v(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y));
        }
    }
    flat_->end();
}

}  // namespace app
