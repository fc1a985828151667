/*
 * Works out widget rectangles on demand from anchors, pivot and offsets. screenRect climbs to the
 * nearest canvas or the top of the tree, and rectIn then places each level inside the one above.
 * Nothing is cached, so a change to a field shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

glm::vec2 screenSizeOf(const Node& node) {
    const Input& in = node.scene().input();
    return glm::vec2(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
}

}  // namespace

void RectTransform::stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    // With the anchors at the corners, sizeDelta is the difference from the parent's size: inset
    // 10 makes an 800-unit parent's child 780 wide.
    sizeDelta = glm::vec2(-2.0f * inset);
}

Canvas* RectTransform::canvas() const {
    return node().getComponentInParent<Canvas>(true);
}

float RectTransform::scaleFactor(glm::vec2 screenSize) const {
    const Canvas* c = canvas();
    // Outside a canvas one unit is one pixel.
    return c ? c->scaleFactor(screenSize) : 1.0f;
}

float RectTransform::scaleFactor() const {
    return scaleFactor(screenSizeOf(node()));
}

Rect RectTransform::screenRect() const {
    return screenRect(screenSizeOf(node()));
}

Rect RectTransform::screenRect(glm::vec2 screenSize) const {
    // A canvas covers the screen whatever its own rectangle says.
    if (node().getComponent<Canvas>()) return Canvas::screenRect(screenSize);
    const float scale = scaleFactor(screenSize);
    return rectIn(parentRectOf(node(), screenSize, scale), scale);
}

Rect RectTransform::parentRectOf(const Node& node, glm::vec2 screenSize, float scale) {
    for (const Node* p = node.parent(); p; p = p->parent()) {
        if (p->getComponent<Canvas>()) return Canvas::screenRect(screenSize);
        if (const auto* rt = p->getComponent<RectTransform>()) {
            // One scale serves the whole chain, since the climb ends at the first canvas.
            return rt->rectIn(parentRectOf(*p, screenSize, scale), scale);
        }
    }
    return Canvas::screenRect(screenSize);
}

Rect RectTransform::rectIn(const Rect& parent, float scale) const {
    const glm::vec2 anchorLo = parent.min + anchorMin * parent.size;
    const glm::vec2 anchorHi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta * scale;
    // For a parent spanning 0 to 800, anchors and pivot 0.5, sizeDelta 100, anchoredPosition 20
    // and scale 2, the size is 200 and the pivot lands at 440, giving 340 to 540.
    const glm::vec2 pivotAt = anchorLo + pivot * (anchorHi - anchorLo) + anchoredPosition * scale;
    return Rect{pivotAt - pivot * size, size};
}

}  // namespace engine
