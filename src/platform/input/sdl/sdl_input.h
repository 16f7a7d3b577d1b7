#pragma once
// Turns SDL events into input events for an Input. Keys come from key events
// (never SDL's keyboard state array, which pushed events do not update).

#include <array>
#include <cstdint>

#include "platform/input/input.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace pl::input::sdl {

/// The live input source of a windowed run.
class SdlInput {
 public:
  /// `input` is borrowed. Without a window, screen sizes come from window events as given.
  explicit SdlInput(Input& input, SDL_Window* window = nullptr);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Reports the window's pixel size, starts SDL's game-controller part and opens the connected
  /// controllers (later ones open as they are plugged in), and decides whether the mouse stands in for
  /// a finger (only when SDL reports no touch device). Call once, in the first frame.
  void start();
  /// Applies one SDL event; true when it was an input event. Its time in the
  /// frame comes from the event's timestamp and setFrameStart.
  bool handle(const SDL_Event& event);
  /// SDL's clock (SDL_GetTicks, ms) when the frame whose events come next began.
  void setFrameStart(std::uint32_t ticks);
  /// The controller slot of an SDL joystick instance id, -1 when it is not tracked.
  int slotOf(std::int32_t instanceId) const;
  /// Controllers open now.
  int openControllers() const;

 private:
  int slotFor(std::int32_t instanceId);
  void reportScreen(int fallbackW, int fallbackH);
  Vec2 windowToPixels(float x, float y) const;
  void emit(std::uint32_t timestamp, InputEvent event);

  Input& input_;
  SDL_Window* window_;
  std::array<std::int32_t, kMaxPads> instance_{};
  std::array<_SDL_GameController*, kMaxPads> controllers_{};
  bool startedControllers_ = false;  // start() initialised SDL's game-controller part
  std::uint32_t frameStart_ = 0;
};

/// The engine key of an SDL key code (SDL_Keycode), Key::None when it has no engine name.
Key keyFromSdl(std::int32_t keycode);

}  // namespace pl::input::sdl
