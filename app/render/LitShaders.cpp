/*
 * Chooses, identifies and caches the variants of the lit program. variantFor() reduces a material
 * and the light counts to a Variant, key() packs that into the map's key, and defines() writes it
 * as the lines placed before both shader sources. A field that changes the source therefore has to
 * appear in key() and defines() alike, or two different programs would share an entry.
 */
#include "app/render/LitShaders.h"

#include <algorithm>

#include "app/render/Shaders.h"
#include "engine/render/Material.h"

namespace app {

std::uint32_t LitShaders::Variant::key() const {
    auto bits = [](int v, int width) {
        return static_cast<std::uint32_t>(std::clamp(v, 0, (1 << width) - 1));
    };
    // Each field has its own bits, and clamping keeps a large value out of its neighbour's: two
    // directional lights, one point light and fog give 2 + 8 + 16384 = 16394.
    return bits(directional, 3) | bits(point, 3) << 3 | bits(rim, 2) << 6 | bits(pattern, 3) << 8 |
           static_cast<std::uint32_t>(flat) << 11 | static_cast<std::uint32_t>(specular) << 12 |
           static_cast<std::uint32_t>(rimLit) << 13 | static_cast<std::uint32_t>(fog) << 14 |
           static_cast<std::uint32_t>(vertexLit) << 15 |
           static_cast<std::uint32_t>(instanced) << 16;
}

std::string LitShaders::Variant::defines() const {
    auto line = [](const char* name, int v) {
        return "#define " + std::string(name) + " " + std::to_string(v) + "\n";
    };
    return line("DIR_COUNT", directional) + line("POINT_COUNT", point) + line("RIM_COUNT", rim) +
           line("PATTERN", pattern) + line("FLAT", flat) + line("SPECULAR", specular) +
           line("RIM", rimLit) + line("FOG", fog) + line("VERTEX_LIT", vertexLit) +
           line("INSTANCED", instanced);
}

LitShaders::Variant LitShaders::variantFor(const engine::Material& m, int directional, int point,
                                           int rim, bool fog) {
    Variant v;
    v.directional = directional;
    v.point = point;
    v.rimLit = rim > 0 && m.rimStrength > 0.0f;
    v.rim = v.rimLit ? rim : 0;
    v.pattern = static_cast<int>(m.pattern);
    v.flat = m.flatShading;
    v.specular = m.shininess > 0.0f && m.specular > 0.0f;
    v.fog = fog;
    // Without highlights or rim a surface's light changes slowly across it (large matte
    // sets): its vertices carry it, and its pixels only add the pattern.
    v.vertexLit = !v.specular && !v.rimLit && !v.flat;
    return v;
}

ShaderProgram& LitShaders::get(const Variant& variant) {
    const std::uint32_t key = variant.key();
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second;
    const std::string common = variant.defines() + shaders::LIT_LIGHTS;
    ShaderProgram program(common + shaders::LIT_VERTEX, common + shaders::LIT_FRAGMENT, "lit");
    // Map nodes stay where they are as others are added, so the returned reference, whose address
    // the renderer uses as a key, remains good.
    return programs_.emplace(key, std::move(program)).first->second;
}

}  // namespace app
