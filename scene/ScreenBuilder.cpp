/*
 * Makes nodes and puts rects, images, texts and buttons on them. Placement is layered: node()
 * creates a child with a rect, box(), area() and row() set its anchors and size, and pinned() is a
 * box with its pivot moved. A caption with a text key starts as an empty plain one and then goes
 * through follow(), which ties it to a LocalizationUI on the same node. The builder holds nothing
 * but the scene, so a parent node has to exist before its children are asked for.
 */
#include "scene/ScreenBuilder.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "localization/LocalizationUI.h"

namespace game {

using engine::Node;

// Reusing the rect that is there makes this fit for repeated calls: box() calls it on a node whose
// rect node() has just added, canvas() on one that may have none.
engine::RectTransform& ScreenBuilder::rect(Node& n) {
    if (auto* rt = n.getComponent<engine::RectTransform>()) return *rt;
    return n.addComponent<engine::RectTransform>();
}

// A LocalizationUI already on the node is reused, so a second call replaces the key and suffix
// instead of adding a rival component. Both are set before UpdateText().
engine::Text& ScreenBuilder::follow(engine::Text& t, const Keyed& caption) {
    auto* ui = t.node().getComponent<LocalizationUI>();
    if (!ui) ui = &t.node().addComponent<LocalizationUI>();
    ui->key = caption.key;
    ui->suffix = caption.suffix;
    ui->UpdateText();
    return t;
}

Node& ScreenBuilder::node(Node& parent, const std::string& name) {
    Node& n = scene_.createNode(name, &parent);
    rect(n);
    return n;
}

Node& ScreenBuilder::box(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                         glm::vec2 size) {
    Node& n = node(parent, name);
    auto& rt = rect(n);
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full
    // size.
    rt.setAnchors(anchor, anchor);
    rt.pivot = glm::vec2(0.5f);
    rt.sizeDelta = size;
    rt.anchoredPosition = offset;
    return n;
}

Node& ScreenBuilder::pinned(Node& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 offset, glm::vec2 size) {
    Node& n = box(parent, name, anchor, offset, size);
    // The offset now leads to the pivot instead of the centre. With anchor {0, 1} and offset {10,
    // -86} the node's top left corner lies 10 right of and 86 below the parent's.
    rect(n).pivot = anchor;
    return n;
}

Node& ScreenBuilder::area(Node& parent, const std::string& name, glm::vec2 min, glm::vec2 max,
                          float inset) {
    Node& n = node(parent, name);
    auto& rt = rect(n);
    rt.setAnchors(min, max);
    // The delta is added to the span between the anchors, so an inset of 4 takes 8 off the width
    // and the height.
    rt.sizeDelta = glm::vec2(-2.0f * inset);
    return n;
}

Node& ScreenBuilder::row(Node& parent, const std::string& name, float top, float height,
                         float inset) {
    Node& n = node(parent, name);
    auto& rt = rect(n);
    // Anchored along the whole top edge, the row follows the parent's width and keeps its own
    // height: an inset of 32 in a 640 wide panel gives 576. Y grows upwards, hence the negated
    // top.
    rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {-2.0f * inset, height};
    rt.anchoredPosition = {0.0f, -top};
    return n;
}

engine::Image& ScreenBuilder::image(Node& n, glm::vec4 color, float radius, bool hit) {
    auto& img = n.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    // Decoration laid over a control passes false here, so that the press reaches the control.
    img.raycastTarget = hit;
    return img;
}

engine::Image& ScreenBuilder::icon(Node& n, glm::vec4 color, const char* sprite) {
    auto& img = image(n, color, 0.0f, false);
    img.sprite = sprite;
    return img;
}

engine::Canvas& ScreenBuilder::canvas(Node& n, glm::vec2 reference, int order) {
    // A node straight from createNode() has not been given a rect by this builder.
    rect(n);
    auto& c = n.addComponent<engine::Canvas>();
    c.referenceResolution = reference;
    // Halfway between matching the reference width and matching its height.
    c.matchWidthOrHeight = 0.5f;
    c.sortingOrder = order;
    return c;
}

OrientationLayout& ScreenBuilder::layout(Node& n, const OrientationLayout::Placement& portrait,
                                         const OrientationLayout::Placement& landscape) {
    auto& l = n.addComponent<OrientationLayout>();
    l.portrait = portrait;
    l.landscape = landscape;
    // Needs both placements set first.
    l.apply();
    return l;
}

engine::Text& ScreenBuilder::text(Node& parent, const std::string& s, const TextStyle& style,
                                  const std::string& name) {
    Node& n = node(parent, name);
    // The text covers its parent entirely, so the alignment alone decides where in it the words
    // sit.
    rect(n).stretch();
    auto& t = n.addComponent<engine::Text>();
    t.text = s;
    t.fontSize = style.size;
    t.color = style.color;
    t.alignment = style.align;
    t.bold = style.bold;
    t.wordWrap = style.wrap;
    return t;
}

engine::Text& ScreenBuilder::label(Node& parent, const std::string& s, float size,
                                   glm::vec4 color) {
    return text(parent, s, {.size = size, .color = color, .bold = true});
}

engine::Text& ScreenBuilder::text(Node& parent, const Keyed& caption, const TextStyle& style,
                                  const std::string& name) {
    return follow(text(parent, std::string(), style, name), caption);
}

engine::Text& ScreenBuilder::label(Node& parent, const Keyed& caption, float size,
                                   glm::vec4 color) {
    return follow(label(parent, std::string(), size, color), caption);
}

engine::Text& ScreenBuilder::keyed(Node& parent, const char* key, const TextStyle& style) {
    return text(parent, Keyed{key}, style);
}

engine::Button& ScreenBuilder::button(Node& n, const std::string& caption, float size,
                                      const ButtonStyle& style, const std::string& captionName) {
    image(n, style.fill, style.radius);
    text(n, caption, {.size = size, .color = style.ink, .bold = true}, captionName);
    return n.addComponent<engine::Button>();
}

engine::Button& ScreenBuilder::button(Node& n, const Keyed& caption, float size,
                                      const ButtonStyle& style, const std::string& captionName) {
    engine::Button& b = button(n, std::string(), size, style, captionName);
    // The plain overload returns the button, not its text, so the caption is looked up by name. No
    // other node that find() can reach from here should bear that name; if no text is found the
    // caption stays empty.
    if (Node* c = n.find(captionName))
        if (auto* t = c->getComponent<engine::Text>()) follow(*t, caption);
    return b;
}

}  // namespace game
