/*
 * Creates a child node stretched over the parent, puts a bold, centred text on it and returns the
 * text component, so the caller can still change the words or colour afterwards.
 */
#include "scene/Label.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

engine::Text& label(engine::Scene& scene, engine::Node& parent, const std::string& s, float size,
                    glm::vec4 color, bool wrap) {
    engine::Node& n = scene.createNode("Text", &parent);
    n.addComponent<engine::RectTransform>().stretch();
    auto& t = n.addComponent<engine::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.wordWrap = wrap;
    t.bold = true;
    return t;
}

}  // namespace game
