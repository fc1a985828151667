#include "app/render/UiPainter.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"

namespace app {

UiPainter::UiPainter(FlatBatch& batch, FontAtlas& font) : batch_(batch), font_(font) {}

void UiPainter::begin(glm::vec2 screen) {
    batch_.begin(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
}

void UiPainter::end() {
    batch_.end();
}

void UiPainter::panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                      float outlineWidth) {
    batch_.setTexture(0);
    batch_.setOutline(glm::vec4(0.0f));
    batch_.roundedRect(min, max, radius, color, outlineWidth);
}

void UiPainter::text(std::string_view utf8, glm::vec2 min, glm::vec2 max, float pixelSize,
                     const glm::vec4& color, TextLayout::Align align, int vertical, bool wrap,
                     const glm::vec4& outline) {
    if (utf8.empty() || color.w <= 0.0f) return;
    TextLayout::Options o;
    o.pixelSize = std::max(1, static_cast<int>(pixelSize + 0.5f));
    o.align = align;
    o.maxWidth = wrap ? std::max(max.x - min.x, 1.0f) : 0.0f;
    const TextLayout layout(font_, utf8, o);
    const float boxWidth = max.x - min.x;
    float x0 = min.x;
    if (!wrap && align == TextLayout::Align::Center)
        x0 = min.x + (boxWidth - layout.size().x) * 0.5f;
    if (!wrap && align == TextLayout::Align::Right) x0 = max.x - layout.size().x;
    float top = max.y;
    if (vertical == 0) top = (min.y + max.y + layout.size().y) * 0.5f;
    if (vertical < 0) top = min.y + layout.size().y;
    const float texel = 1.0f / static_cast<float>(font_.textureSize());
    batch_.setTexture(font_.texture(), glm::vec2(texel));
    batch_.setOutline(outline);
    const float reach = outline.w > 0.0f ? std::max(1.0f, pixelSize * 0.06f) : 0.0f;
    for (const TextLayout::Quad& q : layout.quads()) {
        auto v = [&](float x, float y, float u, float w) {
            FlatBatch::Vertex out;
            // Whole pixels keep small text sharp.
            out.position = glm::vec3(std::round(x0) + x, std::round(top) + y, 0.0f);
            out.uv = glm::vec2(u, w);
            out.color = color;
            out.shape2 = glm::vec4(std::min(reach, FontAtlas::PADDING - 0.5f), 0.0f, 0.0f,
                                   static_cast<float>(FlatBatch::Kind::Glyph));
            return out;
        };
        batch_.quad(
            v(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y), v(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y),
            v(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y), v(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y));
    }
}

void UiPainter::draw(engine::Scene& scene, glm::vec2 screenSize) {
    (void)scene;
    begin(screenSize);
    end();
}

}  // namespace app
