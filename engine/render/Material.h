#pragma once

#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace engine {

// How a surface looks: shared between renderers (the customisation options swap and
// recolour materials, and every renderer holding the material follows).
class Material {
  public:
    // Patterns are computed from the mesh's own coordinates, so no textures are needed.
    enum class Pattern {
        Solid,    // colour only
        Stripes,  // wedges about the y axis (a beach ball): `patternScale` pairs around
        Bands,    // rings stacked along y, `patternScale` metres per colour pair
        Checker,  // squares of `patternScale` metres
        Rings,    // circles about the y axis (a stage floor), `patternScale` metres per pair
    };

    Material() = default;
    explicit Material(const glm::vec4& tint, std::string label = {})
        : name(std::move(label)), color(tint) {}

    std::string name;
    glm::vec4 color{1.0f};           // sRGB colour; alpha 0..1 (below 1 draws see-through)
    glm::vec4 secondaryColor{1.0f};  // the pattern's second colour
    Pattern pattern = Pattern::Solid;
    float patternScale = 4.0f;
    float patternWidth = 0.5f;   // 0..1: share of each pattern period in the second colour
    float patternOffset = 0.0f;  // shifts bands along y (metres) and turns stripes (0..1 turn)
    glm::vec3 emission{0.0f};    // added after lighting, sRGB
    // A surface without highlights and rim (shininess or specular 0, rimStrength 0) is lit
    // at its vertices, the cheap way for large stage sets: tessellate those finely enough
    // for the point lights' pools to show.
    float shininess = 32.0f;   // highlight sharpness; 0 turns highlights off
    float specular = 0.25f;    // highlight strength 0..1
    bool flatShading = false;  // faceted look instead of smooth normals
    // 0..1: how strongly rim lights outline the surface. Floors and walls seen at a
    // grazing angle would glow all over, so stage sets turn it off.
    float rimStrength = 1.0f;

    float alpha() const { return color.w; }
    void setAlpha(float a) { color.w = a; }
    bool transparent() const;
};

}  // namespace engine
