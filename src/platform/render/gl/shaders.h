#pragma once
// GLSL 3.30 sources of the GL backend.

namespace pl::render::gl {

inline constexpr int kMaxLights = 16;      // lights uploaded per camera
inline constexpr int kMaxDrawLights = 8;   // lights that shade one draw item
inline constexpr int kMaxShadows = 4;      // shadow map slots

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kDepthVertex;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kDotVertex;
extern const char* const kDotFragment;
extern const char* const kFullscreenVertex;
extern const char* const kDownsampleFragment;
extern const char* const kUpsampleFragment;
extern const char* const kCompositeFragment;
extern const char* const kUpscaleFragment;

}  // namespace pl::render::gl
