/*
 * Scrolls by shifting the content's anchoredPosition behind a fixed view. Drags, the wheel and the
 * normalized setters all end in moveContent, which limits the move, applies it and notifies. The
 * position is not stored but measured from the two screen rectangles each time.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect ScrollRect::viewRect() const {
    const RectTransform* v = viewport.get();
    // Without a viewport the widget's own rectangle is the view.
    if (!v) v = node().getComponent<RectTransform>();
    return v ? v->screenRect() : Rect{};
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return glm::vec2(0.0f);
    const Rect view = viewRect();
    const Rect r = c->screenRect();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // Slack is how far the content can travel: 500 pixels of content in a view of 200 leave
        // 300, and content starting 150 below the view reads 0.5. An axis without slack reads 0.
        const float slack = r.size[axis] - view.size[axis];
        if (slack > 0.0f)
            out[axis] = glm::clamp((view.min[axis] - r.min[axis]) / slack, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
    const RectTransform* c = content.get();
    if (!c) return;
    const Rect view = viewRect();
    const Rect r = c->screenRect();
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float slack = r.size[axis] - view.size[axis];
        if (slack <= 0.0f) continue;
        // The inverse of normalizedPosition: 0 lines up the left or bottom edges, 1 the right or
        // top.
        const float targetMin = view.min[axis] - glm::clamp(p[axis], 0.0f, 1.0f) * slack;
        move[axis] = targetMin - r.min[axis];
    }
    moveContent(move);
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    setNormalizedPosition(glm::vec2(normalizedPosition().x, y));
}

void ScrollRect::moveContent(glm::vec2 pixels) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = viewRect();
    const Rect r = c->screenRect();
    glm::vec2 d = pixels;
    for (int axis = 0; axis < 2; ++axis) {
        // The limits keep the content covering the view: with the view at 0 to 200 and content at
        // -150 to 350 they are -150 and 150, so a drag of 400 moves 150.
        const float lo = view.max()[axis] - r.max()[axis];
        const float hi = view.min[axis] - r.min[axis];
        // Content no larger than the view stays where it is laid out.
        d[axis] = lo <= hi ? std::clamp(d[axis], lo, hi) : 0.0f;
    }
    // Pushing against an end moves nothing and fires no event.
    if (d == glm::vec2(0.0f)) return;
    // Pixels become canvas units: 30 pixels at scale 2 are 15 units.
    c->anchoredPosition += d / c->scaleFactor();
    onValueChanged_.invoke(normalizedPosition());
}

void ScrollRect::onDrag(const PointerEventData& e) {
    moveContent(glm::vec2(horizontal ? e.delta.x : 0.0f, vertical ? e.delta.y : 0.0f));
}

void ScrollRect::onScroll(const PointerEventData& e) {
    const RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 notches = e.scrollDelta;
    // A plain wheel scrolls whichever way the view scrolls.
    if (horizontal && !vertical && notches.x == 0.0f) notches.x = -notches.y;
    const float pixels = scrollSensitivity * c->scaleFactor();
    // Wheel up shows what lies above: the content moves down.
    moveContent(
        glm::vec2(horizontal ? -notches.x * pixels : 0.0f, vertical ? -notches.y * pixels : 0.0f));
}

}  // namespace engine
