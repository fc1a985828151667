/*
 * Paints a scene's widget trees through one FlatBatch and finds the node that hides everything
 * before it. draw() sets up projection and clip, then walks the canvases in order; drawNode()
 * paints a node's images and text, then its control extras, then its children, so later nodes land
 * on top. These steps all end in panel(), text() or icon(), which set the batch's texture and
 * outline before adding shapes. findCover() makes the same walk without painting, and its result
 * can be handed to draw() as the starting node. The clip, the screen size, the time and the
 * starting node are members shared during a pass.
 */
#include "app/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace app {
namespace {

using engine::Rect;

// Rects that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30 give
// lo 20, hi 10 and a width clamped to 0.
Rect intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return Rect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// Pressed controls light up, switched-off ones fade, so the state reads at a glance.
glm::vec4 tint(const engine::Node& node, glm::vec4 c) {
    const auto* s = node.getComponent<engine::Selectable>();
    if (!s) return c;
    if (!s->interactable()) {
        // Colours move six tenths of the way to their own average and lose half their alpha: (1,
        // 0.4, 0.1, 1) has the average 0.5 and becomes (0.7, 0.46, 0.34, 0.5).
        const float grey = (c.x + c.y + c.z) / 3.0f;
        return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), 0.6f), c.w * 0.5f);
    }
    // Alpha is raised to at least 0.9, so even an image that is fully transparent at rest shows
    // while its control is pressed.
    if (s->pressed())
        return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f, 0.78f, 0.4f), 0.45f),
                         std::max(c.w, 0.9f));
    return c;
}

// Tells whether a control has visuals of its own in its children. The node's own graphic does not
// count, and neither do children that are switched off.
bool hasGraphicBelow(const engine::Node& node) {
    for (const engine::Node* child : node.children())
        if (child->activeSelf() && child->getComponentInChildren<engine::Graphic>()) return true;
    return false;
}

TextLayout::Align horizontalOf(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::LowerCenter:
            return TextLayout::Align::Center;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight:
            return TextLayout::Align::Right;
        default:
            return TextLayout::Align::Left;
    }
}

// Gives the vertical placement in the form text() takes it; an anchor in neither the upper nor the
// lower row is centred.
int verticalOf(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::UpperRight:
            return 1;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
        case engine::TextAnchor::LowerRight:
            return -1;
        default:
            return 0;
    }
}

// Returns 0 for a name not in the table, which icon() reads as "no glyph". "lock" is absent
// because icon() builds it from panels.
char32_t glyphIcon(std::string_view name) {
    struct Entry {
        std::string_view name;
        char32_t codepoint;
    };
    static constexpr Entry icons[] = {
        {"star", U'\u2605'}, {"check", U'\u2713'},  {"cross", U'\u2715'},    {"close", U'\u2715'},
        {"left", U'\u25C0'}, {"right", U'\u25B6'},  {"up", U'\u25B2'},       {"down", U'\u25BC'},
        {"play", U'\u25B6'}, {"circle", U'\u25CF'}, {"heart", U'\u2665'},    {"music", U'\u266A'},
        {"hand", U'\u261D'}, {"back", U'\u2190'},   {"settings", U'\u2699'}, {"trophy", U'\u2654'},
    };
    for (const Entry& e : icons)
        if (e.name == name) return e.codepoint;
    return 0;
}

// Lower sorting orders come first and so end up underneath. Without an event system the canvases
// are sorted here, and the stable sort keeps those of equal order as the scene listed them.
std::vector<engine::Canvas*> canvasesInDrawOrder(engine::Scene& scene) {
    if (const engine::EventSystem* es = engine::EventSystem::current())
        return es->canvasesInDrawOrder();
    std::vector<engine::Canvas*> canvases = scene.findComponents<engine::Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    return canvases;
}

}  // namespace

UiPainter::UiPainter(FlatBatch& batch, FontAtlas& font) : batch_(batch), font_(font) {}

void UiPainter::begin(glm::vec2 screen) {
    screen_ = screen;
    // Only recorded, with no GL call: it matches a scissor test that is off, as end() leaves it.
    // setClip() then skips clips equal to the whole window until a different one has been set.
    clip_ = Rect{glm::vec2(0.0f), screen};
    batch_.begin(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
}

void UiPainter::end() {
    batch_.end();
    // The scissor test is global GL state and would go on cutting whatever is drawn after the
    // interface.
    glDisable(GL_SCISSOR_TEST);
}

void UiPainter::setClip(const Rect& clip) {
    // An unchanged clip returns early, so neighbouring nodes under the same clip can share a
    // batch.
    if (clip.min == clip_.min && clip.size == clip_.size) return;
    // Shapes already queued belong to the old clip. The scissor acts when they are drawn, so they
    // must go out before it changes.
    batch_.flush();
    clip_ = clip;
    glEnable(GL_SCISSOR_TEST);
    // GL counts window pixels from the bottom-left as the interface does, so y needs no flip. A
    // negative size would be a GL error; intersect() cannot produce one.
    glScissor(
        static_cast<GLint>(std::floor(clip.min.x)), static_cast<GLint>(std::floor(clip.min.y)),
        static_cast<GLsizei>(std::ceil(clip.size.x)), static_cast<GLsizei>(std::ceil(clip.size.y)));
}

void UiPainter::panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                      float outlineWidth) {
    if (color.w <= 0.0f) return;
    // Set afresh here because text() may have left the font's texture and an outline colour in the
    // batch.
    batch_.setTexture(0);
    batch_.setOutline(glm::vec4(0.0f));
    batch_.roundedRect(min, max, radius, color, outlineWidth);
}

glm::vec2 UiPainter::text(std::string_view utf8, glm::vec2 min, glm::vec2 max, float pixelSize,
                          const glm::vec4& color, TextLayout::Align align, int vertical, bool wrap,
                          const glm::vec4& outline, bool bold) {
    if (utf8.empty() || color.w <= 0.0f) return glm::vec2(0.0f);
    TextLayout::Options o;
    // Rounds to the nearest whole pixel, at least 1: 23.6 becomes 24 and 0.2 becomes 1.
    o.pixelSize = std::max(1, static_cast<int>(pixelSize + 0.5f));
    o.align = align;
    // Zero means "never wrap" to TextLayout, so a box with no width asks for 1 pixel instead.
    o.maxWidth = wrap ? std::max(max.x - min.x, 1.0f) : 0.0f;
    const float boxWidth = max.x - min.x;
    const TextLayout layout = TextLayout::fitted(font_, utf8, o);
    // fitted() may have settled on a smaller size than asked; the bold shift below has to follow
    // the size really drawn.
    o.pixelSize = layout.pixelSize();
    // Wrapped text starts at the box's left edge, as the layout was given the box's width to align
    // in. Unwrapped text is placed here by its own width; centred and too wide, it spills evenly:
    // 140 pixels in a box of 100 start 20 left of it.
    float x0 = min.x;
    if (!wrap && align == TextLayout::Align::Center)
        x0 = min.x + (boxWidth - layout.size().x) * 0.5f;
    if (!wrap && align == TextLayout::Align::Right) x0 = max.x - layout.size().x;
    // The layout hangs down from its top edge, so the top is what has to be found. For a box from
    // 100 to 200 and text 40 high it is 200 at the top, 170 in the middle and 140 at the bottom.
    float top = max.y;
    if (vertical == 0) top = (min.y + max.y + layout.size().y) * 0.5f;
    if (vertical < 0) top = min.y + layout.size().y;
    batch_.setTexture(font_);
    batch_.setOutline(outline);
    // The outline is 6% of the size asked for, but at least a pixel: 2.88 at size 48, 1 at size
    // 10. Without outline alpha it has no reach.
    const float reach = outline.w > 0.0f ? std::max(1.0f, pixelSize * 0.06f) : 0.0f;
    // Bold is drawn twice, a little apart: the font has no bold face of its own.
    const int passes = bold ? 2 : 1;
    // The second pass moves by one pixel up to size 28 and in proportion above it, so by 2 at size
    // 56.
    const float boldShift = std::max(1.0f, static_cast<float>(o.pixelSize) / 28.0f);
    for (int pass = 0; pass < passes; ++pass) {
        const float dx = std::round(x0) + static_cast<float>(pass) * boldShift;
        for (const TextLayout::Quad& q : layout.quads()) {
            auto v = [&](float x, float y, float u, float w) {
                FlatBatch::Vertex out;
                // Whole pixels keep small text sharp.
                out.position = glm::vec3(dx + x, std::round(top) + y, 0.0f);
                out.uv = glm::vec2(u, w);
                out.color = color;
                // The quad's margin around the glyph is the atlas padding; stopping half a pixel
                // short of it keeps the outline from being cut off at the quad's edge.
                out.shape2 = glm::vec4(std::min(reach, FontAtlas::PADDING - 0.5f), 0.0f, 0.0f,
                                       static_cast<float>(FlatBatch::Kind::Glyph));
                return out;
            };
            // Corners run counter-clockwise from the bottom-left. uvMin belongs to the top-left,
            // so the bottom corners take uvMax.y.
            batch_.quad(v(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y),
                        v(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y),
                        v(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y),
                        v(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y));
        }
    }
    // The bold shift and the outline are not counted in this size.
    return layout.size();
}

bool UiPainter::icon(std::string_view name, glm::vec2 min, glm::vec2 max, const glm::vec4& color) {
    const glm::vec2 size = max - min;
    const float side = std::min(size.x, size.y);
    const glm::vec2 c = (min + max) * 0.5f;
    if (name == "lock") {
        // For a side of 100 the body is 62 wide and runs from 42 below the centre to 3 above it.
        // The shackle, an outlined panel rounded by half its width, starts 5 below the centre, so
        // its lower end overlaps the body and leaves no gap.
        const float w = side * 0.62f, h = side * 0.45f;
        panel(c + glm::vec2(-w * 0.5f, -side * 0.42f), c + glm::vec2(w * 0.5f, -side * 0.42f + h),
              side * 0.08f, color);
        const float sw = side * 0.42f;
        panel(c + glm::vec2(-sw * 0.5f, -side * 0.05f), c + glm::vec2(sw * 0.5f, side * 0.42f),
              sw * 0.5f, color, side * 0.09f);
        return true;
    }
    const char32_t cp = glyphIcon(name);
    // Also false when the font lacks the glyph; drawNode() then paints a plain panel in place of
    // the icon.
    if (!cp || !font_.hasGlyph(cp)) return false;
    const int px = FontAtlas::bucket(side * 0.9f);
    const FontAtlas::Glyph g = font_.glyph(cp, px);
    // Centre the glyph's ink, not its advance box.
    const glm::vec2 ink = g.size - glm::vec2(2.0f * FontAtlas::PADDING);
    // The ink's corner is rounded before the padding comes off, so the visible shape starts on a
    // whole pixel.
    const glm::vec2 lo =
        glm::round(c - ink * 0.5f) - glm::vec2(static_cast<float>(FontAtlas::PADDING));
    // The quad keeps the glyph's own size and is not stretched to the box.
    const glm::vec2 hi = lo + g.size;
    batch_.setTexture(font_);
    batch_.setOutline(glm::vec4(0.0f));
    auto v = [&](float x, float y, float u, float w) {
        FlatBatch::Vertex out;
        out.position = glm::vec3(x, y, 0.0f);
        out.uv = glm::vec2(u, w);
        out.color = color;
        out.shape2.w = static_cast<float>(FlatBatch::Kind::Glyph);
        return out;
    };
    batch_.quad(v(lo.x, lo.y, g.uvMin.x, g.uvMax.y), v(hi.x, lo.y, g.uvMax.x, g.uvMax.y),
                v(hi.x, hi.y, g.uvMax.x, g.uvMin.y), v(lo.x, hi.y, g.uvMin.x, g.uvMin.y));
    return true;
}

void UiPainter::draw(engine::Scene& scene, glm::vec2 screenSize, const engine::Node* from) {
    now_ = scene.time().realtimeSinceStartup();
    // Painting waits until the walk reaches this node, across canvases if need be. It must
    // therefore be active, under active parents, in an enabled canvas of this scene, as
    // findCover() returns it; otherwise nothing is painted.
    from_ = from;
    begin(screenSize);
    for (engine::Canvas* canvas : canvasesInDrawOrder(scene)) {
        // The event system's list is not tied to the scene passed in, so canvases of other scenes
        // are left out here.
        if (!canvas->isActiveAndEnabled() || &canvas->node().scene() != &scene) continue;
        drawNode(canvas->node(), screenSize, Rect{glm::vec2(0.0f), screenSize});
    }
    setClip(Rect{glm::vec2(0.0f), screenSize});
    end();
}

const engine::Node* UiPainter::findCover(engine::Scene& scene, glm::vec2 screenSize) const {
    // A cover found later replaces an earlier one, since it hides that one as well.
    const engine::Node* cover = nullptr;
    for (engine::Canvas* canvas : canvasesInDrawOrder(scene)) {
        if (!canvas->isActiveAndEnabled() || &canvas->node().scene() != &scene) continue;
        findCoverIn(canvas->node(), screenSize, Rect{glm::vec2(0.0f), screenSize}, cover);
    }
    return cover;
}

// Walks the tree as drawNode() does; an image counts as a cover when it is opaque, square
// cornered and spans the window inside its clip.
void UiPainter::findCoverIn(const engine::Node& node, glm::vec2 screen, const Rect& clip,
                            const engine::Node*& cover) const {
    if (!node.activeSelf()) return;
    // Under a clip smaller than the window no image can cover it, however large its rect.
    const bool clipCovers = clip.min.x <= 0.0f && clip.min.y <= 0.0f && clip.max().x >= screen.x &&
                            clip.max().y >= screen.y;
    if (const auto* rt = node.getComponent<engine::RectTransform>(); rt && clipCovers) {
        const Rect rect = rt->screenRect(screen);
        const bool spans = rect.min.x <= 0.0f && rect.min.y <= 0.0f && rect.max().x >= screen.x &&
                           rect.max().y >= screen.y;
        for (const auto& component : node.components()) {
            if (!spans || component->destroyed() || !component->enabled()) continue;
            const auto* image = dynamic_cast<const engine::Image*>(component.get());
            // A sprite may be drawn as an icon with gaps around it, and rounded corners let the
            // background through. The tinted alpha counts, so an opaque image on a disabled
            // control drops to 0.5 and is no cover.
            if (image && image->sprite.empty() &&
                image->cornerRadius * rt->scaleFactor(screen) <= 0.0f &&
                tint(node, image->color).w >= 1.0f)
                cover = &node;
        }
    }
    // The clip has to narrow here just as in drawNode(), or a node could be reported as a cover
    // and then be drawn cut off.
    Rect childClip = clip;
    if (const auto* scroll = node.getComponent<engine::ScrollRect>(); scroll && scroll->enabled())
        childClip = intersect(clip, scroll->viewRect());
    for (const engine::Node* child : node.children()) findCoverIn(*child, screen, childClip, cover);
}

void UiPainter::drawNode(const engine::Node& node, glm::vec2 screen, const Rect& clip) {
    if (!node.activeSelf()) return;
    // Cleared before the node paints, so the starting node itself is drawn along with what follows
    // it.
    if (&node == from_) from_ = nullptr;
    const auto* rt = node.getComponent<engine::RectTransform>();
    // Nodes before the starting one paint nothing, but their children are still walked, because
    // the starting node may lie below them.
    if (rt && !from_) {
        const Rect rect = rt->screenRect(screen);
        const float scale = rt->scaleFactor(screen);
        // Set again for each painted node, because a scroll view walked earlier may have left a
        // narrower clip behind.
        setClip(clip);
        for (const auto& component : node.components()) {
            if (component->destroyed() || !component->enabled()) continue;
            if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
                const glm::vec4 color = tint(node, image->color);
                // Tested after tinting, since a press can lift an alpha of 0 to 0.9.
                if (color.w <= 0.0f) continue;
                glm::vec2 lo = rect.min, hi = rect.max();
                if (!image->sprite.empty() && icon(image->sprite, lo, hi, color)) continue;
                panel(lo, hi, image->cornerRadius * scale, color);
            } else if (const auto* label = dynamic_cast<const engine::Text*>(component.get())) {
                // Font sizes, like corner radii, are scaled to screen pixels: size 20 at a scale
                // of 1.5 is drawn at 30.
                text(label->text, rect.min, rect.max(), label->fontSize * scale,
                     tint(node, label->color), horizontalOf(label->alignment),
                     verticalOf(label->alignment), label->wordWrap, glm::vec4(0.0f), label->bold);
            }
        }
        // Comes after the node's own graphics and before its children, so a dropdown's arrow lies
        // over its background.
        drawWidgetExtras(node, rect, scale);
    }
    // Only the children are cut to the view; the node's own graphics used the incoming clip.
    // Nested views can only shrink it further.
    Rect childClip = clip;
    if (const auto* scroll = node.getComponent<engine::ScrollRect>(); scroll && scroll->enabled())
        childClip = intersect(clip, scroll->viewRect());
    for (const engine::Node* child : node.children()) drawNode(*child, screen, childClip);
}

void UiPainter::drawWidgetExtras(const engine::Node& node, const Rect& rect, float scale) {
    // Controls built without child graphics still get a look of their own.
    if (const auto* slider = node.getComponent<engine::Slider>(); slider && !hasGraphicBelow(node))
        drawSlider(node, rect, *slider);
    if (const auto* toggle = node.getComponent<engine::Toggle>();
        toggle && !toggle->graphic && !hasGraphicBelow(node)) {
        // A switch: a pill with a knob that sits right when on.
        const float h = std::min(rect.height(), rect.width() * 0.5f) * 0.8f;
        const glm::vec2 c = rect.center();
        // The pill is 2h wide and h high: a box of 100 by 40 gives h = 32, so 64 by 32.
        const glm::vec2 lo = c - glm::vec2(h, h * 0.5f), hi = c + glm::vec2(h, h * 0.5f);
        panel(lo, hi, h * 0.5f,
              tint(node, toggle->isOn() ? ACCENT : glm::vec4(0.35f, 0.37f, 0.43f, 1.0f)));
        // The knob's centre sits half the pill's height in from its end. In that box, starting at
        // x = 0, it is at 66 when on and 34 when off, with a radius of 12.8 that leaves a rim of
        // 3.2.
        const glm::vec2 k(toggle->isOn() ? hi.x - h * 0.5f : lo.x + h * 0.5f, c.y);
        panel(k - glm::vec2(h * 0.4f), k + glm::vec2(h * 0.4f), h * 0.4f,
              tint(node, {1.0f, 1.0f, 1.0f, 1.0f}));
    }
    if (const auto* field = node.getComponent<engine::InputField>(); field && field->isFocused())
        drawCaret(rect, *field, scale);
    if (const auto* dropdown = node.getComponent<engine::Dropdown>()) {
        // In a box of 200 by 40 the arrow's square is 18 wide and ends 10.8 short of the right
        // edge; the width term keeps it small in narrow boxes.
        const float s = std::min(rect.height() * 0.45f, rect.width() * 0.2f);
        const glm::vec2 c(rect.max().x - s * 1.1f, rect.center().y);
        const glm::vec4 color = dropdown->captionText ? dropdown->captionText->color
                                                      : glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        icon(dropdown->isExpanded() ? "up" : "down", c - glm::vec2(s * 0.5f),
             c + glm::vec2(s * 0.5f), tint(node, color));
    }
}

void UiPainter::drawSlider(const engine::Node& node, const Rect& rect,
                           const engine::Slider& slider) {
    const bool vertical = slider.direction == engine::Slider::Direction::BottomToTop ||
                          slider.direction == engine::Slider::Direction::TopToBottom;
    const bool reversed = slider.direction == engine::Slider::Direction::RightToLeft ||
                          slider.direction == engine::Slider::Direction::TopToBottom;
    // t runs from the left or bottom end whatever the direction, so a right-to-left slider at 0.25
    // has its knob at 0.75.
    const float t = reversed ? 1.0f - slider.normalizedValue() : slider.normalizedValue();
    const float thick = (vertical ? rect.width() : rect.height()) * 0.28f;
    const float knob = (vertical ? rect.width() : rect.height()) * 0.42f;
    const glm::vec2 c = rect.center();
    glm::vec2 a, b;
    if (vertical) {
        // The track's ends are inset by the knob's radius so that the knob stays within the rect
        // at both extremes. A horizontal slider of 200 by 40 has a radius of 16.8, and its knob's
        // centre travels from 16.8 to 183.2.
        a = glm::vec2(c.x, rect.min.y + knob);
        b = glm::vec2(c.x, rect.max().y - knob);
    } else {
        a = glm::vec2(rect.min.x + knob, c.y);
        b = glm::vec2(rect.max().x - knob, c.y);
    }
    const glm::vec2 h(thick * 0.5f);
    const glm::vec2 at = glm::mix(a, b, t);
    panel(glm::min(a, b) - h, glm::max(a, b) + h, thick * 0.5f,
          tint(node, {0.22f, 0.24f, 0.3f, 0.9f}));
    // The fill starts at the end where the value is zero. For reversed sliders that is b, which
    // lies beyond the knob, hence the min and max below.
    const glm::vec2 fillFrom = reversed ? b : a;
    panel(glm::min(fillFrom, at) - h, glm::max(fillFrom, at) + h, thick * 0.5f, tint(node, ACCENT));
    // Drawn last, over track and fill; at value zero it hides the fill's short rounded stub.
    panel(at - glm::vec2(knob), at + glm::vec2(knob), knob, tint(node, {1.0f, 1.0f, 1.0f, 1.0f}));
}

void UiPainter::drawCaret(const Rect& rect, const engine::InputField& field, float scale) {
    // The caret blinks after the last character.
    if (std::fmod(now_, 1.0) >= 0.6) return;
    // The field may have no label; the caret then assumes size 24, left alignment and the field's
    // own rect.
    const engine::Text* label = field.textComponent.get();
    const float px = (label ? label->fontSize : 24.0f) * scale;
    Rect box = rect;
    if (label) {
        if (const auto* lrt = label->node().getComponent<engine::RectTransform>())
            box = lrt->screenRect(screen_);
    }
    TextLayout::Options o;
    o.pixelSize = std::max(1, static_cast<int>(px + 0.5f));
    // maxWidth stays 0 in these options, so the text is measured without wrapping.
    const float width = TextLayout(font_, field.text(), o).size().x;
    float x = box.min.x + width;
    // The caret belongs at the text's right end. In a box from 0 to 200 with text 60 wide that is
    // 60 when left-aligned, 130 when centred and 200 when right-aligned.
    if (label && horizontalOf(label->alignment) == TextLayout::Align::Center)
        x = box.center().x + width * 0.5f;
    if (label && horizontalOf(label->alignment) == TextLayout::Align::Right) x = box.max().x;
    const float cy = box.center().y;
    // The bar is 1.1 times the font size high and at least 2 pixels wide: 55 by 4 at size 50.
    panel(glm::vec2(x + 1.0f, cy - px * 0.55f),
          glm::vec2(x + 1.0f + std::max(2.0f, px * 0.08f), cy + px * 0.55f), 0.0f, ACCENT);
}

}  // namespace app
