#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class PointerTarget;

// Turns the pointers of engine::Input (the mouse and every touch) into widget events each
// frame: pointer down and up, click (down and up on the same target), enter and exit,
// drags and wheel scrolls. An event goes to the topmost widget under the pointer: of all
// canvases the one with the highest sorting order, and within a canvas the widget drawn
// last (later sibling, deeper child). Inactive widgets and graphics with raycastTarget
// off are not hit; a hit on a widget that is not interactable delivers nothing.
//
// Put one on a node of the scene, ahead of the components that read the results, so that
// a press reaches its listeners in the frame it happens.
class EventSystem : public Component {
  public:
    // The EventSystem that is enabled, or nullptr.
    static EventSystem* current();

    // Pixels a pointer travels before a press becomes a drag of a scroll view.
    float dragThreshold = 10.0f;

    // The node whose pointer targets receive an event at `screenPosition`, or nullptr.
    // `hit` (optional) receives the topmost graphic's node, handler or not.
    Node* raycast(glm::vec2 screenPosition, Node** hit = nullptr) const;
    // Whether a pointer is over a widget (a press there is for the interface).
    bool isPointerOverWidget(glm::vec2 screenPosition) const;
    // The node that has the selection (the focused input field), or nullptr.
    Node* selected() const { return selected_.get(); }
    void setSelected(Node* node);
    // A focused text field wants typed text: the app turns text input on for it.
    bool wantsTextInput() const;

    // --- for tests: press widgets by path (from the top of the scene) ---
    // Down, up and click on the widget at `path`, as a tap in its middle would deliver
    // them, but without hit-testing. False when the widget is missing, inactive or not
    // interactable.
    bool click(std::string_view path);
    bool pointerDown(std::string_view path);
    bool pointerUp(std::string_view path);
    // The middle of the widget at `path` in screen pixels (for taps through Input).
    glm::vec2 centerOf(std::string_view path) const;

    // Canvases in draw order (back to front).
    std::vector<Canvas*> canvasesInDrawOrder() const;

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    struct PointerState {
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<Node> hovered;
        Ref<Node> pressed;  // receives up (and click)
        Ref<Node> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
        bool down = false;
    };

    void processMouse();
    void processTouches();
    void press(int id, PointerState& p, glm::vec2 position);
    void move(int id, PointerState& p, glm::vec2 position);
    void release(int id, PointerState& p, bool allowClick);
    void hover(int id, PointerState& p, Node* target);
    PointerEventData eventFor(int id, const PointerState& p, glm::vec2 delta) const;
    Node* targetNodeAt(std::string_view path) const;

    // Touches by finger id; the mouse apart, so no finger id can be mistaken for it.
    std::map<int, PointerState> touches_;
    std::optional<PointerState> mouse_;
    Ref<Node> selected_;
};

}  // namespace engine
