#include "customization/SelectDress.h"

#include "customization/SelectMaterial.h"
#include "engine/core/Node.h"

namespace game {

void SelectDress::onGarmentChanged() {
    const bool dress = current() == dressIndex;
    if (bottomUI) bottomUI->setActive(!dress);
    if (!bottomSelect) return;
    engine::Node* bottom = bottomSelect->getCurrentTarget();
    if (!bottom) return;
    // Shown again only if the lower garment is not itself left off.
    const auto& garments = bottomSelect->materials;
    const auto index = static_cast<std::size_t>(bottomSelect->current());
    const bool leftOff =
        index < garments.size() && garments[index] && !garments[index]->shouldBeVisible();
    bottom->setActive(!dress && !leftOff);
}

}  // namespace game
