/*
 * Shows one line at a time: say() finds the current instance and raises its panel, and update()
 * lowers it once left_ runs out.
 */
#include "presentation/Notice.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

engine::Ref<Notice> Notice::instance;

void Notice::awake() {
    instance = this;
    if (panel) panel->setActive(false);
}

void Notice::onDestroy() {
    // A newer notice may have taken the slot already and must keep it.
    if (instance.get() == this) instance = nullptr;
}

void Notice::update() {
    if (!showing()) return;
    // Real time: slow motion must not keep a notice up longer.
    left_ -= time().unscaledDeltaTime();
    if (left_ <= 0.0f && panel) panel->setActive(false);
}

bool Notice::say(const std::string& line) {
    Notice* n = instance.get();
    if (!n) {
        engine::log::info("notice: " + line);
        return false;
    }
    n->show(line);
    return true;
}

bool Notice::showing() const {
    return panel && panel->activeSelf();
}

void Notice::show(const std::string& line) {
    if (text) text->text = line;
    if (panel) panel->setActive(true);
    // A line said while another is up replaces it and gets the full time.
    left_ = seconds;
}

}  // namespace game
