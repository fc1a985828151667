#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A scene with an event system and one canvas designed for a 720 x 1280 portrait phone.
struct UiScene {
    engine::Scene scene;
    engine::EventSystem* events = nullptr;
    engine::Node* canvas = nullptr;

    explicit UiScene(int width = 720, int height = 1280) {
        scene.input().setScreenSize(width, height);
        events = &scene.createNode("EventSystem").addComponent<engine::EventSystem>();
        canvas = &scene.createNode("Canvas");
        canvas->addComponent<engine::RectTransform>();
        auto& c = canvas->addComponent<engine::Canvas>();
        c.referenceResolution = glm::vec2(720.0f, 1280.0f);
        c.matchWidthOrHeight = 0.5f;
        scene.frame(0.02);
    }

    // A widget node with a rect: anchored at `anchor` (both min and max), pivot there too.
    engine::Node& widget(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, engine::Node* parent = nullptr) {
        engine::Node& n = scene.createNode(name, parent ? parent : canvas);
        auto& rt = n.addComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        n.addComponent<engine::Image>();
        return n;
    }

    engine::Button& button(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, engine::Node* parent = nullptr) {
        return widget(name, anchor, position, size, parent).addComponent<engine::Button>();
    }

    void frame() { scene.frame(0.02); }

    // A mouse click at a screen position: press in one frame, release in the next.
    void tap(glm::vec2 p) {
        scene.input().setMousePosition(p);
        scene.input().pressMouse();
        frame();
        scene.input().releaseMouse();
        frame();
    }

    void drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
        scene.input().setMousePosition(from);
        scene.input().pressMouse();
        frame();
        for (int i = 1; i <= steps; ++i) {
            scene.input().setMousePosition(
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        scene.input().releaseMouse();
        frame();
    }

    glm::vec2 centerOf(const engine::Node& n) const {
        return n.getComponent<engine::RectTransform>()->screenRect().center();
    }
};

}  // namespace uitest
