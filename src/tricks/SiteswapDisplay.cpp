/*
 * Copies the handler's siteswap texts to two 3D texts, touching them only when a string differs
 * from the one last shown.
 */
#include "tricks/SiteswapDisplay.h"

#include "engine/core/Node.h"
#include "engine/render/Text3D.h"
#include "tricks/TrickHandler.h"

namespace game {

void SiteswapDisplay::update() {
    if (!handler || !throwsText || !patternText) return;
    const std::string throws = handler->siteswap.lastThrows();
    const std::string pattern = handler->siteswap.pattern();
    // Both start empty, so the nodes keep their scene state until the first non-empty text.
    if (throws == shownThrows_ && pattern == shownPattern_) return;
    shownThrows_ = throws;
    shownPattern_ = pattern;
    throwsText->text = throws;
    patternText->text = pattern;
    throwsText->node().setActive(!throws.empty());
    patternText->node().setActive(!pattern.empty());
}

}  // namespace game
