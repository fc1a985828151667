/*
 * Leaves out text that is empty or faded to nothing, whatever its outline's alpha.
 */
#include "engine/render/Text3D.h"

namespace engine {

bool Text3D::isDrawn() const {
    return visible && !text.empty() && alpha * color.w > 0.0f && isActiveAndEnabled();
}

}  // namespace engine
