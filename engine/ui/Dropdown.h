#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Node;
class Text;

// A drop-down list: a caption showing the chosen option; a click opens the list of
// options over everything else, a click on an option chooses it, a click anywhere else
// closes the list.
class Dropdown : public Selectable {
  public:
    struct OptionData {
        std::string text;
        std::string sprite;  // optional icon name
    };

    Dropdown() = default;
    // A copy starts closed: the open list belongs to the original.
    Dropdown(const Dropdown& other);

    std::vector<OptionData> options;
    // Shows the chosen option's text.
    Ref<Text> captionText;
    // Look of the opened list, in canvas units.
    float itemHeight = 0.0f;  // 0: the dropdown's own height
    glm::vec4 listColor{1.0f};
    glm::vec4 itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 selectedItemColor{0.85f, 0.9f, 1.0f, 1.0f};

    int value() const { return value_; }
    // Clamped to the options; fires onValueChanged when the stored value changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    // Writes the chosen option's text into the caption.
    void refreshShownValue();
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    // Opens and closes the option list.
    void show();
    void hide();
    bool isExpanded() const;
    // The opened list's node, for tests and the renderer.
    Node* list() const;

    Event<int>& onValueChanged() { return onValueChanged_; }

    // Called by the list's items.
    void chooseFromList(int index);

  protected:
    void onPointerClick(const PointerEventData& e) override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void set(int v, bool notify);
    // One row of the open list; pixels are screen pixels, `scale` those per canvas unit.
    void addItem(Node& content, std::size_t i, float itemPixels, float scale, float fontSize);
    int clampValue(int v) const;

    int value_ = 0;
    Ref<Node> list_;
    Ref<Node> blocker_;
    Event<int> onValueChanged_;
};

}  // namespace engine
