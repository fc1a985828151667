/*
 * Feeds one reading a frame into the calibration ring and slides the indicator by the averaged
 * offset. Confirming stores that same average as the rest value, so the offset starts again from
 * zero.
 */
#include "balance/CalibrationScreen.h"

#include "balance/Calibration.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "presentation/BackAction.h"

namespace game {

void CalibrationScreen::onEnable() {
    if (!description) return;
    const std::string confirm = "'" + Localization::Translate(Language::Strings::CONFIRM) + "'";
    description->text =
        Localization::format(Localization::Translate(Language::Strings::CALIBRATE_DESC), {confirm});
}

void CalibrationScreen::update() {
    // Read before the indicator check, so the ring keeps filling even when no sphere is assigned.
    const float offset = Calibration::readAverage(input());
    if (!sphere) return;
    if (auto* rt = sphere->getComponent<engine::RectTransform>()) {
        // With 100 units per reading, an offset of 0.2 g gives 1.5 * 0.2 * 100 = 30 canvas units.
        rt->anchoredPosition.x = 1.5f * offset * unitsPerReading;
    } else {
        glm::vec3 p = sphere->localPosition();
        p.x = 1.5f * offset;
        sphere->setLocalPosition(p);
    }
}

void CalibrationScreen::open() {
    node().setActive(true);
    if (auto* back = scene().findComponent<BackAction>(true)) {
        engine::Ref<CalibrationScreen> self(this);
        back->show([self] {
            if (self) self->close();
        });
    }
}

void CalibrationScreen::close() {
    node().setActive(false);
}

void CalibrationScreen::confirm() {
    Calibration::store();
}

}  // namespace game
