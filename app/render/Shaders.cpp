#include "app/render/Shaders.h"

namespace app::shaders {

const char* const LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vLocalPos;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocalPos = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Soft studio lighting in linear space (light colours arrive linear, intensity applied): wrapped
// diffuse for the key and fill, a sky/ground ambient, a fresnel-shaped rim, Blinn highlights, then
// back to sRGB.
const char* const LIT_FRAGMENT = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vLocalPos;
in vec4 vColor;
out vec4 fragColor;

uniform vec4 uColor;
uniform vec4 uColor2;
uniform int uPattern;
uniform float uPatternScale;
uniform float uPatternWidth;
uniform float uPatternOffset;
uniform vec3 uEmission;
uniform float uShininess;
uniform float uSpecular;
uniform int uFlat;
uniform float uRim;

uniform vec3 uCameraPos;
uniform int uDirCount;
uniform vec3 uDirDirection[4];
uniform vec3 uDirColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform int uRimCount;
uniform vec3 uRimDirection[2];
uniform vec3 uRimColor[2];
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float patternMask() {
    float period = max(uPatternScale, 1e-4);
    float t;
    if (uPattern == 1) {
        float angle = atan(vLocalPos.z, vLocalPos.x) / 6.2831853 + 0.5;
        t = fract(angle * period + uPatternOffset);
    } else if (uPattern == 2) {
        t = fract((vLocalPos.y - uPatternOffset) / period);
    } else if (uPattern == 3) {
        vec3 cell = floor(vLocalPos / period);
        return mod(cell.x + cell.y + cell.z, 2.0);
    } else {
        return 0.0;
    }
    // A pixel-wide soft edge keeps the pattern from shimmering.
    float w = fwidth(t) * 1.5 + 1e-4;
    return smoothstep(1.0 - uPatternWidth - w, 1.0 - uPatternWidth + w, t) *
           (1.0 - smoothstep(1.0 - w, 1.0, t));
}

void main() {
    vec4 surface = mix(uColor, uColor2, patternMask()) * vColor;
    vec3 albedo = toLinear(surface.rgb);
    vec3 V = normalize(uCameraPos - vWorldPos);
    vec3 N = normalize(vNormal);
    if (uFlat == 1) N = normalize(cross(dFdy(vWorldPos), dFdx(vWorldPos)));
    if (dot(N, V) < 0.0 && uFlat == 1) N = -N;

    float skyMix = N.y * 0.5 + 0.5;
    vec3 ambient = uAmbient * mix(0.55, 1.15, skyMix);
    vec3 diffuse = vec3(0.0);
    vec3 highlight = vec3(0.0);
    float gloss = max(uShininess, 1.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uDirCount) break;
        vec3 L = -uDirDirection[i];
        float wrap = clamp((dot(N, L) + 0.35) / 1.35, 0.0, 1.0);
        vec3 c = uDirColor[i];
        diffuse += c * wrap * wrap;
        vec3 H = normalize(L + V);
        if (uShininess > 0.0)
            highlight += c * pow(max(dot(N, H), 0.0), gloss) * uSpecular * step(0.0, dot(N, L));
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i] - vWorldPos;
        float d = length(toLight);
        vec3 L = toLight / max(d, 1e-4);
        float fade = clamp(1.0 - d / max(uPointRange[i], 1e-3), 0.0, 1.0);
        fade *= fade;
        float wrap = clamp((dot(N, L) + 0.35) / 1.35, 0.0, 1.0);
        vec3 c = uPointColor[i] * fade;
        diffuse += c * wrap * wrap;
        vec3 H = normalize(L + V);
        if (uShininess > 0.0)
            highlight += c * pow(max(dot(N, H), 0.0), gloss) * uSpecular * step(0.0, dot(N, L));
    }
    vec3 rim = vec3(0.0);
    float edge = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), 3.0);
    for (int i = 0; i < 2; ++i) {
        if (i >= uRimCount) break;
        float facing = clamp(dot(N, -uRimDirection[i]) * 0.6 + 0.5, 0.0, 1.0);
        rim += uRimColor[i] * edge * facing;
    }
    vec3 color = albedo * (ambient + diffuse) + highlight + rim * uRim * mix(vec3(1.0), albedo, 0.35) +
                 toLinear(uEmission);
    float dist = length(uCameraPos - vWorldPos);
    float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    color = mix(color, toLinear(uFogColor), fog * fog);
    fragColor = vec4(toSrgb(color), surface.a);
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
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vShape2;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vShape2 = aShape2;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// One program for everything flat. aShape2.w picks the kind:
//   0 solid colour (lines),
//   1 rounded rectangle: aShape.xy the point relative to the centre, aShape.zw the
//     half size, aShape2.x corner radius, aShape2.y outline width (0: filled),
//   2 glyph coverage from the atlas, aShape2.x outline reach in atlas texels,
//     uOutline the outline colour,
//   3 image: the texture's colour times the vertex colour.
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
    int kind = int(vShape2.w + 0.5);
    if (kind == 1) {
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(vShape2.x);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape2.x;
        float aa = max(fwidth(d), 1e-3);
        float inside = 1.0 - smoothstep(-aa * 0.5, aa * 0.5, d);
        if (vShape2.y > 0.0) inside *= smoothstep(-vShape2.y - aa * 0.5, -vShape2.y + aa * 0.5, d);
        fragColor = vec4(vColor.rgb, vColor.a * inside);
    } else if (kind == 2) {
        float c = texture(uTexture, vUv).r;
        float reach = vShape2.x;
        if (reach > 0.0 && uOutline.a > 0.0) {
            float o = c;
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * 0.78539816;
                o = max(o, texture(uTexture, vUv + vec2(cos(a), sin(a)) * uTexel * reach).r);
            }
            float alpha = max(c, o * uOutline.a) * vColor.a;
            vec3 rgb = mix(uOutline.rgb, vColor.rgb, c);
            fragColor = vec4(rgb, alpha);
        } else {
            fragColor = vec4(vColor.rgb, vColor.a * c);
        }
    } else if (kind == 3) {
        fragColor = texture(uTexture, vUv) * vColor;
    } else {
        fragColor = vColor;
    }
}
)";

}  // namespace app::shaders
