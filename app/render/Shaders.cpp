#include "app/render/Shaders.h"

namespace app::shaders {

// The lit shaders are compiled in variants: LitShaders puts #define lines for the light
// counts (DIR_COUNT, POINT_COUNT, RIM_COUNT), the pattern (PATTERN 0..3) and the features a
// material uses (FLAT, SPECULAR, RIM, FOG, VERTEX_LIT) and INSTANCED in front, then LIT_LIGHTS, so
// that no pixel runs a loop or a branch it does not need. Colours arrive linear with their
// intensities applied (the CPU does every sum that is the same for all pixels); the pixel
// goes back to sRGB at the end.
const char* const LIT_LIGHTS = R"(
uniform vec4 uColor;     // linear
uniform vec4 uColor2;    // linear
uniform vec3 uEmission;  // linear
#if FOG
uniform vec3 uFogColor;  // linear
#endif
uniform vec3 uAmbientLow;   // ambient facing the floor
uniform vec3 uAmbientHigh;  // ambient facing the sky
#if DIR_COUNT > 0
uniform vec3 uDirToLight[DIR_COUNT];
uniform vec3 uDirColor[DIR_COUNT];
#endif
#if POINT_COUNT > 0
uniform vec3 uPointPosition[POINT_COUNT];
uniform vec3 uPointColor[POINT_COUNT];
uniform float uPointInvRange[POINT_COUNT];
#endif

// Soft studio lighting: wrapped diffuse for the key and fill, a sky/ground ambient.
float wrapped(vec3 N, vec3 L) {
    float w = clamp(dot(N, L) * 0.7407407 + 0.2592593, 0.0, 1.0);
    return w * w;
}

vec3 diffuseLight(vec3 P, vec3 N) {
    vec3 light = mix(uAmbientLow, uAmbientHigh, N.y * 0.5 + 0.5);
#if DIR_COUNT > 0
    for (int i = 0; i < DIR_COUNT; ++i) light += uDirColor[i] * wrapped(N, uDirToLight[i]);
#endif
#if POINT_COUNT > 0
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 toLight = uPointPosition[i] - P;
        float d = length(toLight);
        float fade = clamp(1.0 - d * uPointInvRange[i], 0.0, 1.0);
        light += uPointColor[i] * (fade * fade) * wrapped(N, toLight / max(d, 1e-4));
    }
#endif
    return light;
}

vec3 toSrgb(vec3 c) {
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}
)";

const char* const LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;  // start, 1 / (end - start)
#if INSTANCED
// One figure of a crowd drawn together: its transforms, and the four colours its vertex
// colours pick from (columns, linear).
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in mat4 aPalette;
#endif
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
#if PATTERN != 0
out vec3 vLocalPos;
#endif
#if FOG
out float vFog;
#endif
#if VERTEX_LIT
// The finished colours, sRGB: the pixel only picks between them by the pattern.
out vec3 vLit;
out vec3 vLit2;
#endif
void main() {
#if INSTANCED
    // Alpha 1 keeps the vertex's own colour; below, it names a palette slot (alpha * 4).
    vec4 slot = step(abs(aColor.a * 4.0 - vec4(0.0, 1.0, 2.0, 3.0)), vec4(0.5));
    bool own = aColor.a > 0.99;
    vec4 color = own ? aColor : vec4((aPalette * slot).rgb * aColor.rgb, 1.0);
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = aNormalMatrix * aNormal;
#else
    vec4 color = aColor;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
#endif
    vWorldPos = world.xyz;
#if PATTERN != 0
    vLocalPos = aPosition;
#endif
    // Vertex colours arrive linear: the mesh cache converted them once, on upload.
    vColor = color;
#if FOG
    float f = clamp((length(uCameraPos - world.xyz) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vFog = f * f;
#endif
#if VERTEX_LIT
    vec3 light = diffuseLight(world.xyz, normalize(vNormal));
    vLit = uColor.rgb * vColor.rgb * light + uEmission;
    vLit2 = uColor2.rgb * vColor.rgb * light + uEmission;
#if FOG
    vLit = mix(vLit, uFogColor, vFog);
    vLit2 = mix(vLit2, uFogColor, vFog);
#endif
    vLit = toSrgb(vLit);
    vLit2 = toSrgb(vLit2);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Adds a fresnel-shaped rim and Blinn highlights to the diffuse light.
const char* const LIT_FRAGMENT = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
#if PATTERN != 0
in vec3 vLocalPos;
#endif
#if FOG
in float vFog;
#endif
#if VERTEX_LIT
in vec3 vLit;
in vec3 vLit2;
#endif
out vec4 fragColor;

uniform vec3 uCameraPos;
#if PATTERN != 0
uniform vec3 uPattern;  // period, width, offset
#endif
#if SPECULAR
uniform vec2 uGloss;  // exponent, strength
#endif
#if RIM && RIM_COUNT > 0
uniform float uRim;
uniform vec3 uRimToLight[RIM_COUNT];
uniform vec3 uRimColor[RIM_COUNT];
#endif
#if PATTERN != 0
float patternMask() {
#if PATTERN == 3
    vec3 cell = floor(vLocalPos / uPattern.x);
    return mod(cell.x + cell.y + cell.z, 2.0);
#else
#if PATTERN == 1
    float angle = atan(vLocalPos.z, vLocalPos.x) / 6.2831853 + 0.5;
    float t = fract(angle * uPattern.x + uPattern.z);
#elif PATTERN == 2
    float t = fract((vLocalPos.y - uPattern.z) / uPattern.x);
#else
    float t = fract((length(vLocalPos.xz) - uPattern.z) / uPattern.x);
#endif
    // A pixel-wide soft edge keeps the pattern from shimmering.
    float w = fwidth(t) * 1.5 + 1e-4;
    return smoothstep(1.0 - uPattern.y - w, 1.0 - uPattern.y + w, t) *
           (1.0 - smoothstep(1.0 - w, 1.0, t));
#endif
}
#endif

#if SPECULAR
vec3 highlightOf(vec3 N, vec3 V, vec3 L, vec3 c) {
    return dot(N, L) > 0.0 ? c * pow(max(dot(N, normalize(L + V)), 0.0), uGloss.x) : vec3(0.0);
}
#endif

void main() {
#if VERTEX_LIT
#if PATTERN != 0
    fragColor = vec4(mix(vLit, vLit2, patternMask()), uColor.a * vColor.a);
#else
    fragColor = vec4(vLit, uColor.a * vColor.a);
#endif
#else
#if PATTERN != 0
    vec4 surface = mix(uColor, uColor2, patternMask()) * vColor;
#else
    vec4 surface = uColor * vColor;
#endif
#if FLAT
    vec3 N = normalize(cross(dFdy(vWorldPos), dFdx(vWorldPos)));
#else
    vec3 N = normalize(vNormal);
#endif
#if SPECULAR || (RIM && RIM_COUNT > 0) || FLAT
    vec3 V = normalize(uCameraPos - vWorldPos);
#endif
#if FLAT
    if (dot(N, V) < 0.0) N = -N;
#endif
    vec3 color = surface.rgb * diffuseLight(vWorldPos, N) + uEmission;
#if SPECULAR
    vec3 highlight = vec3(0.0);
#if DIR_COUNT > 0
    for (int i = 0; i < DIR_COUNT; ++i) highlight += highlightOf(N, V, uDirToLight[i], uDirColor[i]);
#endif
#if POINT_COUNT > 0
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 toLight = uPointPosition[i] - vWorldPos;
        float d = length(toLight);
        float fade = clamp(1.0 - d * uPointInvRange[i], 0.0, 1.0);
        highlight += highlightOf(N, V, toLight / max(d, 1e-4), uPointColor[i] * (fade * fade));
    }
#endif
    color += highlight * uGloss.y;
#endif
#if RIM && RIM_COUNT > 0
    float e = 1.0 - clamp(dot(N, V), 0.0, 1.0);
    vec3 rim = vec3(0.0);
    for (int i = 0; i < RIM_COUNT; ++i)
        rim += uRimColor[i] * clamp(dot(N, uRimToLight[i]) * 0.6 + 0.5, 0.0, 1.0);
    color += rim * (e * e * e * uRim) * mix(vec3(1.0), surface.rgb, 0.35);
#endif
#if FOG
    color = mix(color, uFogColor, vFog);
#endif
    fragColor = vec4(toSrgb(color), surface.a);
#endif
}
)";

const char* const SHADOW_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uCenter;
uniform float uRadius;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    vec3 world = uCenter + vec3(aCorner.x, 0.0, aCorner.y) * uRadius;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A round contact shadow: dark in the middle, fading out to nothing at the rim.
const char* const SHADOW_FRAGMENT = R"(
in vec2 vCorner;
uniform float uStrength;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = exp(-r * r * 3.2) * (1.0 - smoothstep(0.75, 1.0, r));
    fragColor = vec4(uShadowColor, a * uStrength);
}
)";

const char* const BACKDROP_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
    vUv = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.999, 1.0);
}
)";

// The empty stage behind everything: a soft vertical gradient with a faint glow
// behind the performer.
const char* const BACKDROP_FRAGMENT = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
    vec2 p = (vUv - vec2(0.5, 0.55)) * vec2(uAspect, 1.0);
    c += vec3(0.05, 0.045, 0.04) * exp(-dot(p, p) * 2.5);
    fragColor = vec4(c, 1.0);
}
)";

const char* const FLAT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aShape2;
uniform mat4 uTransform;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vShape2;
void main() {
    vUv = aUv * uUvScale;
    vColor = aColor;
    vShape = aShape;
    vShape2 = aShape2;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// The flat program, compiled once per kind of geometry (FlatBatch puts "#define KIND n" and
// "#define OUTLINE 0|1" in front), so that a pixel runs only its own kind's code:
//   1 rounded rectangle: aShape.xy the point relative to the centre, aShape.zw the
//     half size, aShape2.x corner radius, aShape2.y outline width (0: filled),
//   2 glyph coverage from the atlas; with OUTLINE, aShape2.x the outline reach in atlas
//     texels and uOutline the outline colour. Solid quads (lines, bars) are drawn as
//     glyphs over a white texel.
//   3 flat: the vertex colour.
const char* const FLAT_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vShape2;
uniform sampler2D uTexture;
uniform vec2 uTexel;
uniform vec4 uOutline;
out vec4 fragColor;
void main() {
#if KIND == 1
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(vShape2.x);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape2.x;
    float aa = max(fwidth(d), 1e-3);
    float inside = 1.0 - smoothstep(-aa * 0.5, aa * 0.5, d);
    if (vShape2.y > 0.0) inside *= smoothstep(-vShape2.y - aa * 0.5, -vShape2.y + aa * 0.5, d);
    fragColor = vec4(vColor.rgb, vColor.a * inside);
#elif KIND == 2
    float c = texture(uTexture, vUv).r;
#if OUTLINE
    float reach = vShape2.x;
    float o = c;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.78539816;
        o = max(o, texture(uTexture, vUv + vec2(cos(a), sin(a)) * uTexel * reach).r);
    }
    float alpha = max(c, o * uOutline.a) * vColor.a;
    fragColor = vec4(mix(uOutline.rgb, vColor.rgb, c), alpha);
#else
    fragColor = vec4(vColor.rgb, vColor.a * c);
#endif
#elif KIND == 3
    fragColor = vColor;
#endif
}
)";

}  // namespace app::shaders
