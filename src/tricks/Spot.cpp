/*
 * Shows one trick text at a time and hides it after timeToLive. The texts are collected from the
 * scene in awake, which must run before show can find a type. The show methods all end in
 * showText, which swaps the current text and restarts the clock that update advances.
 */
#include "tricks/Spot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Text3D.h"
#include "localization/Localization.h"
#include "tricks/TrickText.h"

namespace game {

void Spot::awake() {
    for (TrickText* text : scene().findComponents<TrickText>(true)) {
        types.emplace_back(text);
        if (tricks.count(text->type) != 0) {
            engine::log::error("Spot: a second trick text for " +
                               std::string(TrickHandler::trickTypeName(text->type)) + " at " +
                               text->node().path() + " is ignored");
            // The first text found for a type keeps its place in tricks; the duplicate is still
            // listed in types.
            continue;
        }
        tricks.emplace(text->type, text);
    }
}

void Spot::update() {
    TrickText* text = currentTrick.get();
    if (!text || !text->isEnabled()) return;
    time += engine::Component::time().deltaTime();
    if (time > timeToLive) text->show(false);
}

void Spot::showText(TrickText& text) {
    // Hides the previous text first; showing the same text again hides it, shows it and restarts
    // its time.
    clear();
    currentTrick = &text;
    text.show(true);
    time = 0.0f;
}

void Spot::show(TrickHandler::TrickType type) {
    const auto found = tricks.find(type);
    // An unknown type leaves the current text and its clock untouched.
    if (found == tricks.end() || !found->second) return;
    showText(*found->second);
}

void Spot::showNumber(int n) {
    if (numberText) numberText->text = std::to_string(n);
    if (number) showText(*number);
}

void Spot::showThrows(int n) {
    if (throwsKey.empty() || !Localization::HasTranslation(throwsKey)) {
        showNumber(n);
        return;
    }
    if (numberText)
        numberText->text =
            Localization::format(Localization::Translate(throwsKey), {std::to_string(n)});
    if (number) showText(*number);
}

void Spot::clear() {
    if (TrickText* text = currentTrick.get()) text->show(false);
}

}  // namespace game
