/*
 * Holds the GLSL 3.30 core sources for drawing a 3D scene and turning it into a finished picture,
 * as constant strings compiled elsewhere. Scene colours are written unclamped, so bright pixels
 * can pass the downsampling threshold, spread through the upsampling filter and be added back
 * before exposure, tone curve and gamma; sharpening works on that finished picture. Vertex and
 * fragment stages are joined by the names of their in and out variables, and uniforms are plain
 * names too, so renaming one means changing its partners and the code that sets it. GLSL wants
 * #version first, so extra defines must be inserted after that line.
 */
#include "platform/render/gl/shaders.h"

namespace pl::render::gl {

// The position must be computed with the same two multiplications as in kDepthVertex: merging the
// matrices in one shader alone could round differently and make pixels fail a depth test against
// the pre-pass. uUvST scales by xy, then shifts by zw: 0.5 with scale 2 and offset 0.25 gives
// 1.25. In kLitFragment, uLightPos.w picks the light kind: below 0.5 directional, up to 1.5 point,
// above that spot. uLightDir.w multiplies the squared distance and the light reaches zero when the
// product is 1, so 0.01 means a range of 10 units.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
invariant gl_Position;  // the depth pre-pass computes the same depths
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  gl_Position = uViewProj * w;
}
)";

// Metal/roughness shading: GGX specular, Lambert diffuse, a procedural room
// reflected by shiny surfaces (overhead light panels give the ball its
// highlights), shadow maps with a filtered lookup (1 or 5 taps), emission on top.
const char* const kLitFragment = R"(#version 330 core
#define MAX_LIGHTS 16
#define MAX_DRAW_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uRoughness;
uniform float uReflection;
uniform float uReceiveShadows;
uniform sampler2D uBaseTex;
uniform vec3 uCameraPos;
uniform vec4 uLightPos[MAX_LIGHTS];
uniform vec4 uLightDir[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec2 uLightSpot[MAX_LIGHTS];
uniform int uDrawLightCount;
uniform int uDrawLights[MAX_DRAW_LIGHTS];
uniform mat4 uShadowMat[4];
uniform vec4 uShadowParam[4];
uniform sampler2DArrayShadow uShadowMap;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;

vec3 environment(vec3 d, float rough) {
  float y = d.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uSky, sqrt(y)) : mix(uHorizon, uGround, sqrt(-y));
  if (y > 0.05) {
    vec2 p = d.xz / y;
    float w = 0.05 + 0.6 * rough;
    float strip = (1.0 - smoothstep(0.1, 0.1 + w, abs(abs(p.x) - 0.8))) *
                  (1.0 - smoothstep(1.0, 1.0 + 3.0 * w, abs(p.y)));
    float sharp = 1.0 - rough;
    c += uSky * strip * (3.0 * sharp * sharp);
  }
  return c;
}

// SHADOW_MAPS and SOFT_SHADOWS are defined when the program is built. Each
// map is looked up once per pixel, before the light loop: a software
// rasteriser runs every branch of the loop for every light, so a lookup
// inside it would be paid per light.
float shadowAt(int slot, vec3 world, vec3 n) {
  vec4 sp = uShadowParam[slot];
  vec4 p = uShadowMat[slot] * vec4(world + n * sp.y, 1.0);
  p.xyz = p.xyz / p.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float d = p.z - sp.w;
  float s = texture(uShadowMap, vec4(p.xy, float(slot), d));
#if SOFT_SHADOWS
  float t = sp.z * 0.75;
  s += texture(uShadowMap, vec4(p.xy + vec2(-t, -t), float(slot), d));
  s += texture(uShadowMap, vec4(p.xy + vec2(t, -t), float(slot), d));
  s += texture(uShadowMap, vec4(p.xy + vec2(-t, t), float(slot), d));
  s += texture(uShadowMap, vec4(p.xy + vec2(t, t), float(slot), d));
  s *= 0.2;
#endif
  return mix(1.0, s, sp.x);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = uBaseColor * texture(uBaseTex, vUv);
  vec3 v = normalize(uCameraPos - vWorld);
  float rough = clamp(uRoughness, 0.03, 1.0);
  float a = rough * rough;
  float a2 = a * a;
  float k = (rough + 1.0) * (rough + 1.0) / 8.0;
  vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);
  vec3 diffuse = base.rgb * (1.0 - uMetallic);
  float nv = max(dot(n, v), 1e-4);
  vec3 col = vec3(0.0);
  vec4 shadow = vec4(1.0);
#if SHADOW_MAPS > 0
  if (uReceiveShadows > 0.5) {
    shadow.x = shadowAt(0, vWorld, n);
#if SHADOW_MAPS > 1
    shadow.y = shadowAt(1, vWorld, n);
#endif
#if SHADOW_MAPS > 2
    shadow.z = shadowAt(2, vWorld, n);
#endif
#if SHADOW_MAPS > 3
    shadow.w = shadowAt(3, vWorld, n);
#endif
  }
#endif
  for (int j = 0; j < uDrawLightCount; ++j) {
    int i = uDrawLights[j];
    vec4 lp = uLightPos[i];
    vec4 ld = uLightDir[i];
    vec3 l;
    float atten = 1.0;
    if (lp.w < 0.5) {
      l = -ld.xyz;
    } else {
      vec3 dv = lp.xyz - vWorld;
      float d2 = dot(dv, dv);
      l = dv * inversesqrt(max(d2, 1e-8));
      float x = d2 * ld.w;
      float win = clamp(1.0 - x * x, 0.0, 1.0);
      atten = win * win / (1.0 + 25.0 * x);
      if (lp.w > 1.5) atten *= clamp((dot(-l, ld.xyz) - uLightSpot[i].x) * uLightSpot[i].y, 0.0, 1.0);
    }
    float nl = dot(n, l);
    if (nl <= 0.0 || atten <= 0.0) continue;
    int slot = int(uLightColor[i].w);
    if (slot >= 0) atten *= shadow[slot];
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float vh = max(dot(v, h), 0.0);
    float dd = nh * nh * (a2 - 1.0) + 1.0;
    float D = a2 / (3.14159 * dd * dd);
    float vis = 1.0 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k) * 4.0);
    float fv = 1.0 - vh, fv2 = fv * fv;
    vec3 F = f0 + (1.0 - f0) * (fv2 * fv2 * fv);
    col += (diffuse * (1.0 - F) + F * (D * vis * 3.14159)) * uLightColor[i].rgb * (nl * atten);
  }
  vec3 r = reflect(-v, n);
  float fn = 1.0 - nv, fn2 = fn * fn;
  vec3 fenv = f0 + (max(vec3(1.0 - rough), f0) - f0) * (fn2 * fn2 * fn);
  col += diffuse * (uAmbient + 0.1 * mix(uGround, uSky, n.y * 0.5 + 0.5));
  col += environment(r, rough) * fenv * uReflection * (1.0 - rough * 0.8);
  fragColor = vec4(col + uEmission, base.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// The empty main is enough because the rasteriser writes depth by itself and no colour is output.
// With no inputs, it can link with any vertex shader here, kDepthVertex included. It neither
// samples a texture nor discards, so a see-through texel still writes depth like a solid one.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The depth pre-pass: the lit vertex shader's position, nothing else, so
// that the lit pass shades each visible pixel once.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
}
)";

// Sprites, trails and particles: world-space vertices with colour and UV.
const char* const kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Above 0.5, uAdditive multiplies the colour by its alpha here and outputs alpha 1, so a colour of
// 0.8 at alpha 0.5 leaves as 0.4. The result is then the same whether the additive blend uses a
// source factor of one or of source alpha. Otherwise the alpha is left for the blend stage to
// apply, so the blend state must be switched together with this uniform.
const char* const kColorFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform float uAdditive;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  fragColor = uAdditive > 0.5 ? vec4(c.rgb * c.a, 1.0) : c;
}
)";

// Attribute locations match kColorVertex, so the same vertex layout feeds both. kDotFragment
// splits vUv into uGrid cells, and uDots needs one texel per cell. The cell index is clamped
// because vUv of exactly 1.0 on a 128-wide grid gives 128, one past the last column, and
// texelFetch outside the texture is undefined. Rows are flipped: with 32 rows, the bottom of the
// panel at v = 0 reads texel row 31, so row 0 of the data appears at the top.
const char* const kDotVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Round dots on a grid; lit dots are bright enough to bloom.
const char* const kDotFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uDots;
uniform vec2 uGrid;
uniform vec3 uOn;
uniform vec3 uOff;
uniform vec3 uBack;
uniform float uRadius;
void main() {
  vec2 cell = vUv * uGrid;
  vec2 id = min(floor(cell), uGrid - 1.0);
  vec2 f = fract(cell) - 0.5;
  float b = texelFetch(uDots, ivec2(int(id.x), int(uGrid.y - 1.0 - id.y)), 0).r;
  float d = length(f);
  float aa = max(fwidth(d), 1e-3);
  float dotMask = 1.0 - smoothstep(uRadius - aa, uRadius + aa, d);
  // Dots about a pixel small or smaller (a far panel, a scene drawn smaller
  // than the window) would beat against the pixel grid: they fade to the
  // share of the cell they cover.
  float cellsPerPixel = max(fwidth(cell.x), fwidth(cell.y));
  dotMask = mix(dotMask, 3.14159 * uRadius * uRadius, smoothstep(0.45, 0.9, cellsPerPixel));
  vec3 lit = mix(uOff, uOn, b);
  vec3 c = mix(uBack, lit, dotMask) + uOn * b * 0.08 * exp(-d * d * 10.0);
  fragColor = vec4(c, 1.0);
}
)";

// Needs a draw of three vertices and no vertex buffer, though the core profile still wants a
// vertex array bound. IDs 0, 1 and 2 give UVs (0,0), (2,0) and (0,2), hence corners (-1,-1),
// (3,-1) and (-1,3): one triangle covering the screen, with vUv running from 0 to 1 across the
// visible part. In the passes reading vUv, the glow threshold scales colour by its brightest
// channel: 1.5 against a threshold of 1 keeps a third, preserving hue. The upsampling weights add
// up to 16, so uScale of 1 keeps brightness unchanged.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// 4 bilinear taps (a 4×4 box); the first level also keeps only the part of
// each pixel above the glow threshold.
const char* const kDownsampleFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uThreshold;
void main() {
  vec3 c = texture(uSrc, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
  c += texture(uSrc, vUv + uTexel * vec2(1.0, -1.0)).rgb;
  c += texture(uSrc, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
  c += texture(uSrc, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  c *= 0.25;
  if (uThreshold > 0.0) {
    float b = max(c.r, max(c.g, c.b));
    c *= max(b - uThreshold, 0.0) / max(b, 1e-4);
    c = min(c, vec3(64.0));
  }
  fragColor = vec4(c, 1.0);
}
)";

// Tent filter of the smaller level, added onto the larger one.
const char* const kUpsampleFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uScale;
void main() {
  vec3 c = texture(uSrc, vUv).rgb * 4.0;
  c += texture(uSrc, vUv + uTexel * vec2(-1.0, 0.0)).rgb * 2.0;
  c += texture(uSrc, vUv + uTexel * vec2(1.0, 0.0)).rgb * 2.0;
  c += texture(uSrc, vUv + uTexel * vec2(0.0, -1.0)).rgb * 2.0;
  c += texture(uSrc, vUv + uTexel * vec2(0.0, 1.0)).rgb * 2.0;
  c += texture(uSrc, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
  c += texture(uSrc, vUv + uTexel * vec2(1.0, -1.0)).rgb;
  c += texture(uSrc, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
  c += texture(uSrc, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  fragColor = vec4(c * (uScale / 16.0), 1.0);
}
)";

// Scene plus glow, exposure, filmic tone curve, gamma; a little dither
// against banding in the dark playfield.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
vec3 aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
  c = aces(c * uExposure);
  c = pow(c, vec3(1.0 / 2.2));
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

// The finished picture of a scene drawn smaller than the frame, scaled up:
// bilinear, then sharpened against its four neighbours (an unsharp mask) so
// that edges stay crisp.
const char* const kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uSharpen;
void main() {
  vec3 c = texture(uSrc, vUv).rgb;
  vec3 around = texture(uSrc, vUv + vec2(uTexel.x, 0.0)).rgb + texture(uSrc, vUv - vec2(uTexel.x, 0.0)).rgb +
                texture(uSrc, vUv + vec2(0.0, uTexel.y)).rgb + texture(uSrc, vUv - vec2(0.0, uTexel.y)).rgb;
  fragColor = vec4(clamp(c + (c - around * 0.25) * uSharpen, 0.0, 1.0), 1.0);
}
)";

}  // namespace pl::render::gl
