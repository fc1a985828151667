#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text field. A click gives it the input focus; while focused it takes the
// text typed each frame (engine::Input::textInput), Backspace deletes the last
// character, and Return, or a press anywhere else, ends the edit.
class InputField : public Selectable {
  public:
    InputField() = default;
    // A copy starts without the focus.
    InputField(const InputField& other);

    // Shows the text; the placeholder is enabled exactly while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Cut to the character limit; fires onValueChanged when the text changes.
    void setText(const std::string& utf8);
    void setTextWithoutNotify(const std::string& utf8);

    bool isFocused() const { return focused_; }
    // Gives the field the input focus (the way a click does).
    void activateInputField();
    // Ends the edit: fires onEndEdit with the text.
    void deactivateInputField();

    Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    Event<const std::string&>& onEndEdit() { return onEndEdit_; }

    void onDeselect() override;

  protected:
    void onPointerClick(const PointerEventData& e) override;
    void update() override;
    void onDisable() override;

  private:
    void set(const std::string& utf8, bool notify);
    void showText();

    std::string text_;
    bool focused_ = false;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace engine
