// The frame loop: the one place where the order of a frame is written down.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"

namespace pl::engine {

void Engine::runFrame(float realDeltaSeconds) {
  ++totalFrames_;
  Scene* scene = scene_.get();
  float frameTime = config_.fixedFrameTime.value_or(realDeltaSeconds);
  if (!std::isfinite(frameTime) || frameTime < 0) frameTime = 0;
  constexpr double kAfterTheSteps = std::numeric_limits<double>::infinity();

  // 1. Input first: the services take the events that happened since the
  //    previous frame began, each with its time in the frame, so that the
  //    physics steps below can apply a press at the step where it happened
  //    (a flipper then moves in the first step after the key went down).
  eachService([&](EngineService& s) { s.beginFrame(*this); });

  if (scene) {
    Time& t = scene->time();
    // Scaled time is clamped so that a long stall (a debugger, a slow load)
    // cannot ask the physics for more steps than one frame may carry.
    // A scale that is not a finite, non-negative number stops time like 0:
    // infinity would never empty the accumulator, NaN would poison it for good.
    const float scale = std::isfinite(t.timeScale) && t.timeScale > 0 ? t.timeScale : 0.0f;
    t.unscaledDeltaTime = frameTime;
    t.deltaTime = std::min(frameTime, t.maximumDeltaTime) * scale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    ++t.frameCount;
    const float frameDelta = t.deltaTime;

    // 2. Physics steps that are due. Each step: the input events up to the
    //    step's end (in real time since the frame began), components that
    //    were enabled meanwhile start, every component's per-step work
    //    (flipper motors, speed limits), then the world steps and reports
    //    its contacts and triggers. Fixed steps keep the simulation identical
    //    at any frame rate. At most kMaxStepsPerFrame steps run in one frame:
    //    a tiny step or a huge time scale then slows the game down instead of
    //    freezing it, and the time those steps would have covered is dropped.
    const double carried = accumulator_;  // time already past the previous frame's last step
    accumulator_ += frameDelta;
    const float step = t.fixedDeltaTime;
    if (step > 0 && std::isfinite(step)) {
      t.inStep = true;
      t.deltaTime = step;
      int steps = 0;
      while (accumulator_ >= step && steps < kMaxStepsPerFrame) {
        const double stepEnd = (static_cast<double>(steps + 1) * step - carried) / scale;
        eachService([&](EngineService& s) { s.inputUntil(*this, stepEnd); });
        scene->runPendingStarts();
        scene->runSteps(step);
        scene->runSystemsStep(step);
        const double before = accumulator_;
        accumulator_ -= step;
        // A step below the accumulator's precision would never empty it.
        if (accumulator_ == before) accumulator_ = 0;
        ++t.stepCount;
        ++steps;
      }
      if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, static_cast<double>(step));
      t.inStep = false;
      t.deltaTime = frameDelta;
    } else {
      accumulator_ = 0;
    }
  }

  // The events after the last step (every event, in a frame without steps):
  // the per-frame work sees the whole frame's input.
  eachService([&](EngineService& s) { s.inputUntil(*this, kAfterTheSteps); });
  eachService([&](EngineService& s) { s.inputComplete(*this); });

  if (scene) {
    const float dt = scene->time().deltaTime;
    // 3. Per-frame work, then routines waiting one frame or some seconds, so
    //    that a routine sees this frame's state.
    scene->runPendingStarts();
    scene->runFrame(dt);
    scene->routines().resumeFrame(scene->clock());
    // 4. Late per-frame work: follows what moved this frame (the camera pivot).
    scene->runLateFrame(dt);
    // 5. Animators and particles advance, then the scene is drawn.
    scene->runSystemsAnimate(dt);
    eachService([&](EngineService& s) { s.render(*this, *scene); });
    // 6. Routines waiting for the end of the frame see the finished frame.
    scene->routines().resumeEndOfFrame(scene->clock());
    // 7. Objects destroyed this frame are freed; references already read empty.
    scene->removeDestroyed();
  }

  // Then what outlives the frame: changed preferences are written, and a
  // requested scene switch happens while nothing of the old scene runs.
  eachService([&](EngineService& s) { s.endFrame(*this); });
  scenes_.advanceAsync();
  scenes_.endOfFrame();
}

}  // namespace pl::engine
