#pragma once

namespace app::shaders {

// GLSL bodies without a version line (ShaderProgram adds the one for the context).
// Everything here compiles both as GLSL 3.30 core and as GLSL ES 3.00.
extern const char* const LIT_LIGHTS;
extern const char* const LIT_VERTEX;
extern const char* const LIT_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const BACKDROP_VERTEX;
extern const char* const BACKDROP_FRAGMENT;
// World-space colour and glyph geometry (lines, 3D text) and the flat UI share one program.
extern const char* const FLAT_VERTEX;
extern const char* const FLAT_FRAGMENT;

}  // namespace app::shaders
