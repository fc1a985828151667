#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class LocalizationUI;

// A dialog with a headline, a text and one answer. The answer goes to the callback
// given with the last show; the dialog's buttons call onResult with their own bool.
class PopupDialog : public engine::Component {
  public:
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> headline;
    std::function<void(bool)> onClick;  // may be empty
    // The answer button's caption, when the dialog's answer changes with what it asks.
    engine::Ref<LocalizationUI> answer;

    // `answerKey` names the answer: the button says what it does ("Try again" on a loss).
    void show(const std::string& headlineText, const std::string& text,
              std::function<void(bool)> callback, const char* answerKey = "CONTINUE");
    void showPanel();
    void onResult(bool result);
    bool isShowing() const;
};

}  // namespace game
