/*
 * At start, reads the number at the end of the node's name and gives the meshes under the node
 * that palette colour, each through its own material copy.
 */
#include "presentation/PropColors.h"

#include <cctype>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

int PropColors::indexOf(const std::string& name) {
    const std::size_t cut = name.find_last_of('_');
    // The length counted from the cut includes the underscore, so at most three digits pass:
    // "jo_123" is accepted, "jo_1234" is not. This also keeps the index below 1000.
    if (cut == std::string::npos || cut + 1 >= name.size() || name.size() - cut > 4) return -1;
    int index = 0;
    for (std::size_t i = cut + 1; i < name.size(); ++i) {
        // The cast matters: isdigit is undefined for the negative values a plain char can hold.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        index = index * 10 + (name[i] - '0');
    }
    return index;
}

void PropColors::start() {
    const int index = indexOf(node().name());
    if (index < 0 || palette.empty()) return;
    // With five colours, "jo_7" takes entry 2.
    const glm::vec4& colour = palette[static_cast<std::size_t>(index) % palette.size()];
    for (auto* r : node().getComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Material* shared = r->material();
        if (!shared) continue;
        // A material of its own: the template's is shared by every copy.
        auto own = std::make_shared<engine::Material>(*shared);
        (tintPattern ? own->secondaryColor : own->color) = colour;
        r->setMaterial(std::move(own));
    }
}

}  // namespace game
