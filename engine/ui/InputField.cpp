/*
 * Holds a text field's contents as UTF-8 and edits them in whole code points. The setters and the
 * per-frame typing in update all go through set, which cuts to the limit, stores, refreshes the
 * shown text and then notifies. Focus is kept twice, in focused_ and as the EventSystem's
 * selection, so activating and deactivating change both. However an edit ends, it passes through
 * deactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: in C3 A9 (one character) only A9 matches.
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += continuation(c) ? 0 : 1;
    return n;
}

// The first `limit` code points of `s`.
std::string cut(const std::string& s, int limit) {
    if (limit <= 0) return s;
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (continuation(static_cast<unsigned char>(s[i]))) continue;
        // Stops at the lead byte of the first code point too many, so the last one kept is whole:
        // bytes 61 C3 A9 62 with limit 2 stop at i = 3.
        if (count == static_cast<std::size_t>(limit)) return s.substr(0, i);
        ++count;
    }
    return s;
}

void dropLastCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if (!continuation(c)) return;
    }
}

// Typed text without control characters (a field is one line).
std::string printable(const std::string& typed) {
    std::string out;
    // Read as unsigned, bytes from 0x80 up pass the test, so multi-byte characters survive.
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

// A new member must be added to this list by hand, or copies get its default, as focused_ does.
InputField::InputField(const InputField& other)
    : Selectable(other),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      characterLimit(other.characterLimit),
      text_(other.text_),
      onValueChanged_(other.onValueChanged_),
      onEndEdit_(other.onEndEdit_) {}

void InputField::set(const std::string& utf8, bool notify) {
    std::string next = cut(utf8, characterLimit);
    // Compared after the cut, so typing into a full field fires nothing; the refresh still reaches
    // a textComponent or placeholder assigned since.
    if (next == text_) {
        showText();
        return;
    }
    text_ = std::move(next);
    showText();
    if (notify) onValueChanged_.invoke(text_);
}

void InputField::setText(const std::string& utf8) {
    set(utf8, true);
}
void InputField::setTextWithoutNotify(const std::string& utf8) {
    set(utf8, false);
}

void InputField::showText() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::activateInputField() {
    if (!interactable() || !isActiveAndEnabled()) return;
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) es->setSelected(&node());
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection, so a call coming back through onDeselect returns at the guard
    // above and onEndEdit fires once.
    focused_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->selected() == &node())
        es->setSelected(nullptr);
    onEndEdit_.invoke(text_);
}

void InputField::onDeselect() {
    deactivateInputField();
}

void InputField::onPointerClick(const PointerEventData&) {
    activateInputField();
}

void InputField::onDisable() {
    Selectable::onDisable();
    deactivateInputField();
}

void InputField::update() {
    if (!focused_) return;
    const Input& in = input();
    std::string next = text_;
    const std::string typed = printable(in.textInput());
    if (!typed.empty()) next += typed;
    // Applied after this frame's typed text, so it removes the newest character.
    if (in.keyDown(Key::Backspace)) dropLastCodePoint(next);
    if (characterLimit > 0 && codePoints(next) > static_cast<std::size_t>(characterLimit))
        next = cut(next, characterLimit);
    setText(next);
    // Handled last, so onEndEdit receives text typed in the same frame.
    if (in.keyDown(Key::Return)) deactivateInputField();
}

}  // namespace engine
