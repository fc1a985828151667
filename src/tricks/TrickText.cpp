/*
 * Hides a stage text at start and switches it on and off through a renderer looked up among the
 * children and then cached.
 */
#include "tricks/TrickText.h"

#include "engine/core/Node.h"
#include "engine/render/Text3D.h"

namespace game {

// Texts wait hidden until the spot shows one.
void TrickText::start() {
    show(false);
}

engine::Text3D* TrickText::renderer() {
    // The search is repeated while textRenderer is empty. With no renderer, show does nothing and
    // isEnabled is false.
    if (!textRenderer) textRenderer = node().getComponentInChildren<engine::Text3D>(true);
    return textRenderer.get();
}

void TrickText::show(bool enable) {
    if (engine::Text3D* text = renderer()) text->setEnabled(enable);
}

bool TrickText::isEnabled() {
    const engine::Text3D* text = renderer();
    return text && text->enabled();
}

}  // namespace game
