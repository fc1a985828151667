#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/render/ShaderProgram.h"

namespace engine {
class Material;
}

namespace app {

// The lit program in the variants the stage needs, each compiled the first time it is asked
// for: light counts, pattern and material features are fixed in the source, so a pixel runs
// only the code its surface uses.
class LitShaders {
  public:
    struct Variant {
        int directional = 0, point = 0, rim = 0;  // light counts
        int pattern = 0;                          // engine::Material::Pattern
        bool flat = false, specular = false, rimLit = false, fog = false, vertexLit = false;
        // Per-instance transforms and palette (renderers with a palette, drawn together).
        bool instanced = false;

        std::uint32_t key() const;
        std::string defines() const;
    };
    // The variant that draws `material` under a rig with these light counts.
    static Variant variantFor(const engine::Material& material, int directional, int point, int rim,
                              bool fog);

    ShaderProgram& get(const Variant& variant);
    std::size_t size() const { return programs_.size(); }

  private:
    std::map<std::uint32_t, ShaderProgram> programs_;
};

}  // namespace app
