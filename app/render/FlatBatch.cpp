/*
 * Queues quads on the CPU and draws each run that shares a program, texture and outline in a
 * single indexed call. The rectangle helpers build vertices whose shape2.w carries the kind, and
 * quad() queues them. The uniforms are set only in flush(), so code that changes the kind,
 * texture, outline or transform first flushes the quads queued under the old value. A pass is
 * begin(), then setters and shapes, then end(). A GL context must be current from construction to
 * destruction.
 */
#include "app/render/FlatBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "app/render/FontAtlas.h"
#include "app/render/Shaders.h"

namespace app {
namespace {

// Quads per draw call at most: the index buffer is built once for this many, which is 65536
// vertices.
constexpr std::size_t MAX_QUADS = 16384;

// An outlined glyph gives KIND 2 and OUTLINE 1. The closing line break keeps the shader source
// that follows off the last define.
std::string flatDefines(int kind, bool outline) {
    return "#define KIND " + std::to_string(kind) + "\n#define OUTLINE " + (outline ? "1" : "0") +
           "\n";
}

}  // namespace

FlatBatch::FlatBatch() {
    // programFor() picks programs by their position in this list, so the two must change together.
    const std::pair<Kind, bool> variants[PROGRAMS] = {
        {Kind::Glyph, false}, {Kind::RoundedRect, false}, {Kind::Glyph, true}, {Kind::Flat, false}};
    for (int i = 0; i < PROGRAMS; ++i) {
        const std::string defines =
            flatDefines(static_cast<int>(variants[i].first), variants[i].second);
        programs_[i] =
            ShaderProgram(defines + shaders::FLAT_VERTEX, defines + shaders::FLAT_FRAGMENT, "flat");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer and the attribute layout, so it has to be bound
    // before they are set up; flush() gets both back by binding it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::vector<std::uint32_t> indices;
    indices.reserve(MAX_QUADS * 6);
    for (std::uint32_t q = 0; q < MAX_QUADS; ++q) {
        // The two triangles share corners b and b + 2: quad 1 gives 4, 5, 6 and 4, 6, 7.
        const std::uint32_t b = q * 4;
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, shape2)));
    glBindVertexArray(0);

    // Solid geometry samples a white texel: full coverage in the glyphs' program.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    texture_ = white_;
}

FlatBatch::~FlatBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteTextures(1, &white_);
}

void FlatBatch::begin(const glm::mat4& transform) {
    flush();
    transform_ = transform;
}

void FlatBatch::setTexture(GLuint texture, glm::vec2 texel, glm::vec2 uvScale) {
    if (!texture) texture = white_;
    // The same texture with another scale has grown: the quads waiting for it were made for
    // its new storage too, so they need no draw of their own.
    if (texture != texture_) flush();
    texture_ = texture;
    texel_ = texel;
    uvScale_ = uvScale;
}

void FlatBatch::setTexture(FontAtlas& atlas) {
    // The upload has a statement of its own because it may change the atlas's scale, and the order
    // in which arguments are evaluated is not fixed.
    const GLuint texture = atlas.texture();
    setTexture(texture, atlas.texel(), atlas.uvScale());
}

void FlatBatch::setOutline(const glm::vec4& outline) {
    if (outline == outline_) return;
    flush();
    outline_ = outline;
}

ShaderProgram& FlatBatch::programFor() {
    switch (kind_) {
        case Kind::Solid:
            return programs_[0];
        case Kind::RoundedRect:
            return programs_[1];
        case Kind::Glyph:
            // An outline colour with zero alpha means no outline.
            return programs_[outline_.w > 0.0f ? 2 : 0];
        case Kind::Flat:
            return programs_[3];
    }
    return programs_[0];
}

void FlatBatch::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    // The first corner decides for the whole quad. Adding 0.5 rounds the float to the nearest
    // kind, and the clamp keeps a stray value inside the enum.
    const auto kind = static_cast<Kind>(std::clamp(static_cast<int>(a.shape2.w + 0.5f), 0, 3));
    if (kind != kind_) {
        flush();
        kind_ = kind;
    }
    // Full coverage comes from the white texel, whatever texture was set for other kinds.
    if (kind == Kind::Solid && texture_ != white_) {
        // The earlier texture is not restored, so glyphs after a solid quad need setTexture()
        // again.
        flush();
        texture_ = white_;
        uvScale_ = glm::vec2(1.0f);
    }
    // The index buffer covers 16384 quads; the next one starts a new batch.
    if (vertices_.size() + 4 > MAX_QUADS * 4) flush();
    vertices_.insert(vertices_.end(), {a, b, c, d});
}

void FlatBatch::flush() {
    if (vertices_.empty()) return;
    ShaderProgram& program = programFor();
    program.use();
    program.set("uTransform", transform_);
    program.set("uTexture", 0);
    program.set("uTexel", texel_);
    program.set("uUvScale", uvScale_);
    program.set("uOutline", outline_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices make six indices: three quads are 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

void FlatBatch::roundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                            float outlineWidth) {
    // One pixel of margin so the anti-aliased edge is not clipped by the quad.
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = glm::max((max - min) * 0.5f, glm::vec2(0.0f));
    // The radius stops at half the shorter side: 30 on a 100 by 40 panel becomes 20.
    const float r = glm::clamp(radius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 lo = min - glm::vec2(1.0f), hi = max + glm::vec2(1.0f);
    auto v = [&](float x, float y) {
        Vertex out;
        out.position = glm::vec3(x, y, 0.0f);
        out.uv = glm::vec2(0.5f);
        out.color = color;
        // Measured from the whole panel's centre, so the pieces of a split panel describe the same
        // shape and join up.
        out.shape = glm::vec4(x - centre.x, y - centre.y, half.x, half.y);
        out.shape2 = glm::vec4(r, outlineWidth, 0.0f, static_cast<float>(Kind::RoundedRect));
        return out;
    };
    // Past the corners, the outline and the anti-aliased edge, a panel's middle is one
    // colour (or, outlined, empty): on a software rasteriser a veil over the whole window
    // would run the distance field at every pixel for nothing. Big panels keep it to a
    // frame round the edge; the middle is a flat quad. The pieces meet on straight edges,
    // so no pixel is blended twice or missed.
    constexpr float EDGE = 2.0f, FLAT_AREA = 128.0f * 128.0f;
    const glm::vec2 inLo = min + glm::vec2(std::max(r, outlineWidth) + EDGE);
    const glm::vec2 inHi = max - glm::vec2(std::max(r, outlineWidth) + EDGE);
    // A 300 by 200 panel with radius 10 and no outline has a middle of 276 by 176, or 48576, and
    // is split; at 100 by 100 the middle is 5776 and one quad does. The sides are tested
    // separately because two negative ones would multiply to a positive area.
    if (inHi.x <= inLo.x || inHi.y <= inLo.y || (inHi.x - inLo.x) * (inHi.y - inLo.y) < FLAT_AREA) {
        quad(v(lo.x, lo.y), v(hi.x, lo.y), v(hi.x, hi.y), v(lo.x, hi.y));
        return;
    }
    quad(v(lo.x, lo.y), v(hi.x, lo.y), v(hi.x, inLo.y), v(lo.x, inLo.y));
    quad(v(lo.x, inHi.y), v(hi.x, inHi.y), v(hi.x, hi.y), v(lo.x, hi.y));
    quad(v(lo.x, inLo.y), v(inLo.x, inLo.y), v(inLo.x, inHi.y), v(lo.x, inHi.y));
    quad(v(inHi.x, inLo.y), v(hi.x, inLo.y), v(hi.x, inHi.y), v(inHi.x, inHi.y));
    // The middle is of another kind than the frame, so queueing it flushes the frame as a draw
    // call of its own.
    if (outlineWidth <= 0.0f) flatRect(inLo, inHi, color);
}

void FlatBatch::solidRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color) {
    auto v = [&](float x, float y) {
        Vertex out;
        out.position = glm::vec3(x, y, 0.0f);
        // The centre of the single white texel.
        out.uv = glm::vec2(0.5f);
        out.color = color;
        out.shape2.w = static_cast<float>(Kind::Solid);
        return out;
    };
    quad(v(min.x, min.y), v(max.x, min.y), v(max.x, max.y), v(min.x, max.y));
}

void FlatBatch::flatRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color) {
    auto v = [&](float x, float y) {
        Vertex out;
        out.position = glm::vec3(x, y, 0.0f);
        out.color = color;
        out.shape2.w = static_cast<float>(Kind::Flat);
        return out;
    };
    quad(v(min.x, min.y), v(max.x, min.y), v(max.x, max.y), v(min.x, max.y));
}

}  // namespace app
