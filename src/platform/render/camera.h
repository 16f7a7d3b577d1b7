#pragma once
// Camera description (a camera component's view of the frame) and the screen ↔ world helpers the game uses for
// touch ray casts and for placing things in front of the camera.

#include "platform/render/types.h"

namespace pl::render {

/// Perspective or orthographic projection.
enum class Projection : uint8_t { Perspective, Orthographic };

/// What a camera clears before drawing.
enum class ClearMode : uint8_t {
  Color,      ///< colour and depth
  DepthOnly,  ///< depth only: draws over lower-depth cameras
  Nothing,    ///< neither
};

/// A camera at `position` looking along +Z of `rotation` (+Y its up).
struct CameraView {
  Vec3 position;                                  ///< world position
  Quat rotation;                                  ///< world rotation
  Projection projection = Projection::Perspective;
  float fieldOfView = 60;                         ///< vertical, degrees
  float orthographicSize = 5;                     ///< half the view height, world units
  float minAspect = 0;                            ///< on narrower viewports the view widens to keep this aspect's width (0 = off)
  float nearClip = 0.3f;                          ///< world units
  float farClip = 1000;                           ///< world units
  Rect viewport;                                  ///< normalised rect of the screen, from the bottom-left
  int depth = 0;                                  ///< lower depths draw first
  ClearMode clear = ClearMode::Color;             ///< what is cleared first
  Color clearColor{0.02f, 0.02f, 0.03f, 1};       ///< linear clear colour
  uint32_t cullingMask = ~0u;                     ///< draws items whose layer bit is set

  /// World → GL view space.
  Mat4 viewMatrix() const;
  /// GL projection for a viewport of width/height `aspect`.
  Mat4 projectionMatrix(float aspect) const;
  /// How much the view's height grows at `aspect` so that `minAspect`'s width stays in view (≥ 1).
  float heightScale(float aspect) const;
  /// Pixel rectangle of the viewport on a screen of the given size.
  Rect pixelRect(int screenWidth, int screenHeight) const;
  /// Projection × view for the viewport on that screen.
  Mat4 viewProjection(int screenWidth, int screenHeight) const;
  /// World point for a view point: x, y in 0..1 across the viewport, z the
  /// distance in world units along the camera's forward axis.
  Vec3 viewportToWorldPoint(Vec3 viewPoint, int screenWidth, int screenHeight) const;
  /// Ray from the camera through a screen pixel (from the bottom-left);
  /// it starts on the near plane.
  Ray screenPointToRay(Vec2 pixel, int screenWidth, int screenHeight) const;
  /// Screen pixel (from the bottom-left) of a world point; z is its distance
  /// along the camera's forward axis (negative behind the camera).
  Vec3 worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
};

}  // namespace pl::render
