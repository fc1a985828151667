#pragma once

#include <vector>

#include <glm/glm.hpp>
#include "app/render/GL.h"

#include "app/render/ShaderProgram.h"

namespace app {

class FontAtlas;

// Collects flat geometry (ribbons, glyphs, rounded panels) and draws it in as few calls as
// the textures and kinds allow. Kinds whose pixels run different code have programs of their
// own: on a software rasteriser a pixel of one shared program would pay for every kind's
// code. A solid quad is a glyph over a white texel, so it shares the glyphs' program (each
// program costs the driver about a megabyte). Flat quads, the middles of big panels, run the
// least code of all: the vertex colour, no texture.
class FlatBatch {
  public:
    enum class Kind { Solid = 0, RoundedRect = 1, Glyph = 2, Flat = 3 };
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;  // straight (not premultiplied) alpha, sRGB
        glm::vec4 shape{0.0f};
        glm::vec4 shape2{0.0f};
    };

    FlatBatch();
    ~FlatBatch();
    FlatBatch(const FlatBatch&) = delete;
    FlatBatch& operator=(const FlatBatch&) = delete;

    // Starts a pass: every draw until end() uses this transform.
    void begin(const glm::mat4& transform);
    // Texture and outline colour for the following quads; a change flushes the batch. The
    // quads' texture coordinates are multiplied by uvScale; texel is one texel, in the
    // scaled coordinates (for outlines).
    void setTexture(GLuint texture, glm::vec2 texel = glm::vec2(0.0f),
                    glm::vec2 uvScale = glm::vec2(1.0f));
    // The glyph atlas as the texture, its new glyphs uploaded first (they may grow it).
    void setTexture(FontAtlas& atlas);
    void setOutline(const glm::vec4& outline);
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void flush();
    void end() { flush(); }

    // 2D helpers in the transform's units (pixels for the interface).
    void roundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                     float outlineWidth = 0.0f);
    void solidRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color);
    // A quad of one colour, untextured.
    void flatRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color);

    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

  private:
    // Glyph (and solid), rounded rectangle, outlined glyph, flat.
    static constexpr int PROGRAMS = 4;
    ShaderProgram& programFor();

    ShaderProgram programs_[PROGRAMS];
    Kind kind_ = Kind::Solid;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    glm::vec2 texel_{0.0f};
    glm::vec2 uvScale_{1.0f};
    glm::vec4 outline_{0.0f};
    glm::mat4 transform_{1.0f};
    int drawCalls_ = 0;
};

}  // namespace app
