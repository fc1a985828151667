/*
 * Counts a material as see-through by the alpha of the colours it uses; a solid pattern ignores
 * the second one.
 */
#include "engine/render/Material.h"

namespace engine {

bool Material::transparent() const {
    return color.w < 0.999f || (pattern != Pattern::Solid && secondaryColor.w < 0.999f);
}

}  // namespace engine
