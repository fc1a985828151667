#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text3D;
}

namespace game {

class TrickHandler;

// The siteswap of the newest throws under the trick name on the stage ("3 3 3 4 2 3"), and
// below it the pattern they repeat once one emerges ("423"). Nothing shows before a throw.
class SiteswapDisplay : public engine::Component {
  public:
    engine::Ref<TrickHandler> handler;
    engine::Ref<engine::Text3D> throwsText;   // set in the scene
    engine::Ref<engine::Text3D> patternText;  // set in the scene

    void update() override;

  private:
    std::string shownThrows_;
    std::string shownPattern_;
};

}  // namespace game
