/*
 * Moves the camera pivot between numbered views and lets it follow the ball. newTarget copies a
 * view's style, offsets, rate and target into the current-view fields and raises
 * b_ChangeCamera_Position. onFrame first handles a turned screen, then puts the tracker on the
 * ball; onLateFrame afterwards moves the pivot from that tracker, through glide while the flag is
 * up and through follow once it is down. Both choose their behaviour by Cam_Style, not by view
 * number, so views can share one. In 2D mode newTarget refuses requests and the pivot just trails
 * the tracker along z.
 */
#include "cameras/CameraSmoothFollow.h"

#include <cmath>
#include <string>

#include "devices/Flippers.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"

using pl::Vec3;
using pl::engine::Object;

namespace {

// Normalised linear interpolation of rotations along the shorter way, f clamped to [0, 1].
pl::Quat nlerp(pl::Quat a, pl::Quat b, float f) {
  f = pl::clamp01(f);
  // A quaternion and its negative are the same rotation. A negative dot product means the blend
  // would take the long way round, so b is negated first.
  if (pl::dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  pl::Quat q{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
  // A straight blend of two unit quaternions is shorter than 1 in between, so it has to be
  // rescaled to remain a rotation.
  return q.normalized();
}

// Rounds v × scale to the nearest integer, halves to even, in double: the
// glide's end test compares positions to six decimals.
double roundScaled(float v, double scale) { return std::nearbyint(static_cast<double>(v) * scale); }

}  // namespace

// ---------------------------------------------------------------- views

bool CameraSmoothFollow::settingsOf(int view, ViewSettings& out) const {
  switch (view) {
    case 1: out = {0, cam1.Cam1_PosY, cam1.Cam1_PosZ, cam1.offsetPortaitViewPositionCam1, cam1.Target_Fixed_Cam_1.get()}; return true;
    case 2: out = {1, cam2.Cam2_PosY, cam2.Cam2_PosZ, cam2.offsetPortaitViewPositionCam2, cam2.Target_Fixed_Cam_2.get()}; return true;
    case 3: out = {4, cam3.Cam3_PosY, cam3.Cam3_PosZ, cam3.offsetPortaitViewPositionCam3, cam3.Target_Fixed_Cam_3.get()}; return true;
    case 4:
    // The multiball view 6 borrows all of view 4's settings; only LastCam tells the two apart
    // afterwards.
    case 6: out = {4, cam4.Cam4_PosY, cam4.Cam4_PosZ, cam4.offsetPortaitViewPositionCam4, cam4.Target_Fixed_Cam_4.get()}; return true;
    case 5:
      out = {5, camPlunger.CamPlunger_PosY, camPlunger.CamPlunger_PosZ, camPlunger.offsetPortaitViewPositionPlunger,
             camPlunger.Target_Plunger.get()};
      return true;
    // FocusCam fills these fields from a zone before it asks for view 9; a direct newTarget(9)
    // shows whatever they hold at the time.
    case 9: out = {9, CamMini_PosY, CamMini_PosZ, CamMini_Portrait, Target_Fixed_Cam_Focus1.get()}; return true;
    default: return false;
  }
}

bool CameraSmoothFollow::viewIsSet(int view) const {
  ViewSettings s;
  return settingsOf(view, s) && s.target;
}

// Warns once per view for the life of the component, since the same unset view may be requested
// again and again.
void CameraSmoothFollow::warnUnsetView(int view) {
  const auto i = static_cast<std::size_t>(view);
  if (i < warnedView_.size() && warnedView_[i]) return;
  if (i < warnedView_.size()) warnedView_[i] = true;
  pl::log::warn("CameraSmoothFollow on '", object().path(), "': view ", view,
                " has no target object and is skipped; set its target in the scene");
}

void CameraSmoothFollow::newTarget(int view) {
  if (Mode2DCam) return;
  if (view == 8) {
    // Only the style changes. With 8, onLateFrame skips glide and follow has no matching branch,
    // so neither moves the pivot, and LastCam still names the base view to return to.
    Cam_Style = 8;  // an animation moves the camera
    return;
  }
  ViewSettings s;
  if (!settingsOf(view, s)) return;
  // While the plunger holds the camera, even a focus view is refused here. View 8 gets through
  // because it is handled earlier.
  if (Plunger_Activate && view != 5) return;
  // The target is checked before any current-view field is written, so a request for an unset view
  // leaves the present view intact.
  if (!s.target) {
    warnUnsetView(view);
    return;
  }
  Cam_Style = s.style;
  offsetY = s.posY;
  offsetZ = s.posZ;
  tmp_offsetPortraitMode = b_PortraitMode ? s.portrait : pl::Vec2{};
  switch (view) {
    case 1: smoothTime = cam1.SpeedCam_1; limit = cam1.LimitCam1; break;
    case 2: smoothTime = cam2.SpeedCam_2; limit = cam2.LimitCam2; break;
    // A zero rate gives follow a blend factor of 0, so these views rest where glide left them.
    // limit is not touched here and keeps the value of the last view 1 or 2.
    default: smoothTime = 0; break;
  }
  tmp_Target = target = s.target;
  // Glide starts from wherever the pivot is, so a new request in the middle of a glide simply
  // restarts the parameter without a jump.
  t = 0;
  b_ChangeCamera_Position = true;
  // View 9 is not stored in LastCam, which is how FocusCam(-1) finds the way back. That return
  // begins with the zone's ChangeCamSpeed, as base views set none of their own here.
  if (view == 9) ChangeCamSpeed = ChangeCamSpeedMini;
  else LastCam = view;
}

void CameraSmoothFollow::Player_Change_Camera(int view) {
  PlayerChangeTheCamera = true;
  newTarget(view);
}

void CameraSmoothFollow::Plunger(int view) {
  Plunger_Activate = true;
  newTarget(view);
}

void CameraSmoothFollow::ExitPlunger(int view) {
  // The hold has to be dropped before the call, or newTarget would refuse every view but 5 and 8.
  Plunger_Activate = false;
  newTarget(view);
}

void CameraSmoothFollow::FocusCam(int value) {
  // During the multiball view both entering and leaving a focus zone are ignored.
  if (LastCam == 6) return;
  if (value == -1) {
    PlayerChangeTheCamera = true;
    newTarget(LastCam);
    return;
  }
  // A zone number outside the list, or a zone without a target, is a table
  // fault (the scene check names it); the camera stays where it is.
  if (value < 0 || static_cast<std::size_t>(value) >= focusCams.size()) {
    pl::log::warn("CameraSmoothFollow on '", object().path(), "': focus zone ", value, " does not exist (focusCams has ",
                  focusCams.size(), " zones); the request is skipped, fix the zone's FocusCam number");
    return;
  }
  const FocusCams& zone = focusCams[static_cast<std::size_t>(value)];
  if (!zone.Target_Fixed) {
    pl::log::warn("CameraSmoothFollow on '", object().path(), "': focus zone ", value,
                  " has no Target_Fixed; the request is skipped, set the zone's target");
    return;
  }
  // The zone is copied rather than referenced, because settingsOf, newTarget and tune read view 9
  // from these fields. The copy must come before newTarget(9).
  CamMini_PosY = zone.Focus_PosY;
  CamMini_PosZ = zone.Focus_PosZ;
  CamMini_Portrait = zone.offsetPortaitViewPositionFocus;
  Target_Fixed_Cam_Focus1 = zone.Target_Fixed;
  ChangeCamSpeedMini = zone.ChangeCamSpeed;
  PlayerChangeTheCamera = true;
  newTarget(9);
}

int CameraSmoothFollow::F_ReturnLastCam() { return LastCam; }

bool CameraSmoothFollow::Return_CamStyle() { return Mode2DCam; }

// Against the default rate of 100 this follows ten times more slowly. In style 1 follow sets the
// rate itself every frame, so the slow rate does not last there.
void CameraSmoothFollow::ChangeSmoothTimeWhenBallIsLost() { smoothTime = 10; }

// Goes by style, so views 3, 4, 5 and 6 return to the zero rate that keeps them at rest. Styles 8
// and 9 keep the rate they have.
void CameraSmoothFollow::ChangeSmoothTimeInit() {
  if (Cam_Style == 0) smoothTime = cam1.SpeedCam_1;
  else if (Cam_Style == 1) smoothTime = cam2.SpeedCam_2;
  else if (Cam_Style == 4 || Cam_Style == 5) smoothTime = 0;
}

void CameraSmoothFollow::StartPauseMode() { b_PauseMode = true; }

void CameraSmoothFollow::StopPauseMode() { b_PauseMode = false; }

void CameraSmoothFollow::F_OrientationChange() {
  for (Object* o : scene().findAllWithTag("Flipper"))
    if (auto* f = o->getComponent<Flippers>()) f->PreventBugWhenOrientationChange();
}

// ---------------------------------------------------------------- set-up

void CameraSmoothFollow::onStart() {
  startPosition = &object();
  if (!obj_Follow_Ball) {
    pl::log::warn("CameraSmoothFollow on '", object().path(),
                  "': obj_Follow_Ball is not set; the views do not follow the ball (name the tracker object)");
    return;
  }
  pl::engine::Transform& tracker = obj_Follow_Ball->transform();
  if (!Mode2DCam) {
    InitPos.y = tracker.position().y;
    InitPos.z = tracker.position().z;
    return;
  }
  Vec3 p = tracker.position();
  p.z = MinCam2DPositionZ;
  tracker.setPosition(p);
  startRoutine(WaitToInit());
}

pl::engine::Routine CameraSmoothFollow::WaitToInit() {
  // After the wait, InitPos.y takes the height the tracker has at the end of the frame, not the
  // one it had in onStart.
  co_await pl::engine::endOfFrame();
  if (obj_Follow_Ball) InitPos.y = obj_Follow_Ball->transform().position().y;
  InitPos.z = MinCam2DPositionZ;
}

// ---------------------------------------------------------------- per frame

void CameraSmoothFollow::onFrame(float) {
  using pl::input::Orientation;
  const Orientation now = pl::input::inputOf(engine()).orientation();
  // Acts only on the frame where the orientation differs from the last one seen. LastOrientation
  // starts as Unknown, so the first known orientation counts as a change too.
  if (now == Orientation::Portrait && now != LastOrientation) {
    b_Portrait = true;
    b_Landscape = false;
    F_OrientationChange();
  } else if (now == Orientation::Landscape && now != LastOrientation) {
    b_Portrait = false;
    b_Landscape = true;
    F_OrientationChange();
  }
  LastOrientation = now;

  if (b_Portrait) {
    b_PortraitMode = true;
    b_Landscape = false;
    // Marked as an explicit change so that a ball beyond limit does not cut the glide short.
    PlayerChangeTheCamera = true;
    // b_PortraitMode is already updated, so selecting the view again picks the matching offsets. A
    // focus view is given up for the base view in LastCam. In 2D mode the call does nothing and
    // only the orthographic size changes.
    newTarget(LastCam);
    if (Mode2DCam && MainCamera2D) MainCamera2D->orthographicSize = PortraitOrthoSize;
    b_Portrait = false;
  }
  if (b_Landscape) {
    b_PortraitMode = false;
    b_Landscape = false;
    PlayerChangeTheCamera = true;
    newTarget(LastCam);
    if (Mode2DCam && MainCamera2D) MainCamera2D->orthographicSize = LandscapeOrthoSize;
  }
  // A turned screen is handled above even while paused; the glide it starts waits in onLateFrame
  // until the pause ends.
  if (b_PauseMode || !obj_Follow_Ball) return;
  if (Mode2DCam) trackBall2D();
  else trackBall3D();
}

void CameraSmoothFollow::findBall() {
  if (Object* b = scene().findWithTag("Ball")) Ball = b;
}

void CameraSmoothFollow::trackBall3D() {
  pl::engine::Transform& tracker = obj_Follow_Ball->transform();
  if (!b_follow) {
    tracker.setPosition({tracker.position().x, InitPos.y, MinCam2DPositionZ});
  } else if (Ball) {
    tracker.setPosition(Ball->transform().position());
  } else {
    // A ball found here moves the tracker from the next frame on.
    findBall();
  }
  if (Ball) {
    const float z = tracker.position().z;
    // Any rise or standstill counts as up at once, but down needs a fall of 0.1, so small jitter
    // does not flip Up. With lastPosZ at 5.2, a z of 5.15 changes nothing, while 5.0 clears Up and
    // becomes the new reference.
    if (lastPosZ <= z) {
      Up = true;
      lastPosZ = z;
    } else if (lastPosZ >= z + 0.1f) {
      Up = false;
      lastPosZ = z;
    }
  }
  // Both moving targets are updated whatever the view, so they are in place when follow switches
  // to them. With a tracker y of 0.4 and the default factors, the vertical target gets y = 0.25 ×
  // 0.4 × 0.5 = 0.05 and the horizontal one z = 0.15.
  const float trackerY = tracker.localPosition().y;
  if (Object* v = cam1.Target_Vertical_Cam_1.get()) {
    Vec3 p = v->transform().localPosition();
    p.y = cam1.Max_Pos_Y_Cam_1 * trackerY * 0.5f;
    v->transform().setLocalPosition(p);
  }
  if (Object* h = cam2.Target_Horizontal_Cam_2.get()) {
    Vec3 p = h->transform().localPosition();
    p.z = cam2.Max_Pos_Z_Cam_2 * trackerY * 0.5f;
    h->transform().setLocalPosition(p);
  }
}

void CameraSmoothFollow::trackBall2D() {
  pl::engine::Transform& tracker = obj_Follow_Ball->transform();
  if (!b_follow) {
    tracker.setPosition({tracker.position().x, InitPos.y, InitPos.z});
    return;
  }
  if (Ball) {
    tracker.setPosition(Ball->transform().position());
    // The ball's position is set in world space but the range applies to local z, so the clamp has
    // to read the value back. With the default range of 10 to 42, a local z of 50 becomes 42.
    Vec3 p = tracker.localPosition();
    p.z = pl::clamp(p.z, MinCam2DPositionZ, MaxCam2DPositionZ);
    tracker.setLocalPosition(p);
    return;
  }
  findBall();
  Vec3 p = tracker.localPosition();
  p.z = MinCam2DPositionZ;
  tracker.setLocalPosition(p);
}

// ---------------------------------------------------------------- late per frame: the pivot moves

void CameraSmoothFollow::onLateFrame(float dt) {
  if (b_PauseMode) return;
  // The blend uses the fixed step instead of dt, so the factor is the same for each rendered
  // frame. A fixed step of 0.01 and a Camera2DSpeedFollow of 50 give 0.5.
  const float step = time().fixedDeltaTime;
  if (Mode2DCam) {
    if (!obj_Follow_Ball) return;
    const Vec3 p = transform().position();
    const Vec3 goal{p.x, p.y, obj_Follow_Ball->transform().position().z - Ball2DOffset};
    transform().setPosition(pl::slerp(p, goal, step * static_cast<float>(Camera2DSpeedFollow)));
    return;
  }
  if (!b_ChangeCamera_Position) follow(dt);
  else if (Cam_Style != 8) glide(dt);
  if (DebugCamView) tune();
}

// Keeps the pivot's own x, so following never shifts it sideways; glide sets x. The portrait
// offset's x adds to the height and its y to the depth. A target at y 1, z 2 with offsets -6.2 and
// -14 in landscape gives y -5.2, z -12.
Vec3 CameraSmoothFollow::goalFor(const Object& to) const {
  const Vec3 p = to.transform().localPosition();
  return {transform().localPosition().x, p.y + offsetY + tmp_offsetPortraitMode.x,
          p.z + offsetZ + tmp_offsetPortraitMode.y};
}

void CameraSmoothFollow::follow(float dt) {
  const float step = time().fixedDeltaTime;
  const float trackerZ = obj_Follow_Ball ? obj_Follow_Ball->transform().localPosition().z : 0.0f;
  const bool pastLimit = obj_Follow_Ball && trackerZ > limit;
  if (Cam_Style == 0) {
    speed = 0;
    // There is no way back in this branch: once the ball has passed limit, the vertical target
    // stays until newTarget picks a target again.
    if (pastLimit) tmp_Target = cam1.Target_Vertical_Cam_1;
  } else if (Cam_Style == 1) {
    if (pastLimit && Up) {
      tmp_Target = cam2.Target_Horizontal_Cam_2;
      speed = 0;
      smoothTime = cam2.SpeedCam_2;
    } else {
      // Falling back, the pivot returns to the fixed target at half rate while speed climbs to 2
      // in about two thirds of a second. The multiplier 2 + 20 × speed² below thus grows from 2 to
      // 82, a gentle start followed by a quick catch-up.
      tmp_Target = cam2.Target_Fixed_Cam_2;
      smoothTime = cam2.SpeedCam_2 * 0.5f;
      speed = pl::moveTowards(speed, 2, 3 * dt);
    }
  }
  // The moving targets may be unset in the scene; the pivot then stays where it is.
  if (!tmp_Target) return;
  const Vec3 goal = goalFor(*tmp_Target);
  const Vec3 local = transform().localPosition();
  if (Cam_Style == 1) {
    transform().setLocalPosition(pl::slerp(local, goal, step * smoothTime * (2 + 20 * speed * speed)));
  } else if (Cam_Style == 0 || Cam_Style == 4 || Cam_Style == 9) {
    transform().setLocalPosition(pl::slerp(local, goal, step * smoothTime));
  }
}

void CameraSmoothFollow::glide(float dt) {
  if (!target) {
    // Without this the flag would stay up and follow would never get its turn.
    b_ChangeCamera_Position = false;  // the view's target went away
    return;
  }
  // A non-positive ChangeCamSpeed would divide by zero: such a change arrives at once.
  if (ChangeCamSpeed > 0) t += dt / ChangeCamSpeed;
  else t = std::max(t, 1.0f);
  const Vec3 to = target->transform().localPosition();
  const Vec3 goal{Cam_Style == 9 ? to.x : kBaseViewX, to.y + offsetY + tmp_offsetPortraitMode.x,
                  to.z + offsetZ + tmp_offsetPortraitMode.y};
  const Vec3 cur = transform().localPosition();
  // Each step blends from the current position, not from the start, so the steps compound. With
  // ChangeCamSpeed 2 and dt 0.1, t runs 0.05, 0.10, 0.15 and leaves 0.95 × 0.90 × 0.85, about 0.73
  // of the way, after three frames.
  const Vec3 next{pl::lerp(cur.x, goal.x, t), pl::lerp(cur.y, goal.y, t), pl::lerp(cur.z, goal.z, t)};
  transform().setLocalPosition(next);
  turnTowardsTarget();
  // Once height and depth match the goal to one decimal, such as -6.18 and -6.2, the speed becomes
  // 2 for the rest of this glide and for later ones. A focus view keeps its zone's speed.
  if (Cam_Style != 9 && roundScaled(next.y, 10) == roundScaled(goal.y, 10) &&
      roundScaled(next.z, 10) == roundScaled(goal.z, 10))
    ChangeCamSpeed = 2;
  if (roundScaled(next.y, 1e6) == roundScaled(goal.y, 1e6) && roundScaled(next.z, 1e6) == roundScaled(goal.z, 1e6)) {
    PlayerChangeTheCamera = false;
    b_ChangeCamera_Position = false;
  }
  // A ball beyond limit ends the glide early so that follow can take over. Style 4 views and
  // explicit changes are exempt and run to their end.
  if (obj_Follow_Ball && obj_Follow_Ball->transform().localPosition().z > limit && Cam_Style != 4 &&
      !PlayerChangeTheCamera)
    b_ChangeCamera_Position = false;
}

void CameraSmoothFollow::turnTowardsTarget() {
  if (target) transform().setRotation(nlerp(transform().rotation(), target->transform().rotation(), t));
}

void CameraSmoothFollow::tune() {
  turnTowardsTarget();
  if (Cam_Style == 0) { offsetY = cam1.Cam1_PosY; offsetZ = cam1.Cam1_PosZ; }
  else if (Cam_Style == 1) { offsetY = cam2.Cam2_PosY; offsetZ = cam2.Cam2_PosZ; }
  else if (LastCam == 3) { offsetY = cam3.Cam3_PosY; offsetZ = cam3.Cam3_PosZ; }
  else if (LastCam == 4) { offsetY = cam4.Cam4_PosY; offsetZ = cam4.Cam4_PosZ; }
  // A separate chain on purpose: during a focus view LastCam may still be 3 or 4, and these
  // offsets must then replace the ones set above.
  if (Cam_Style == 5) { offsetY = camPlunger.CamPlunger_PosY; offsetZ = camPlunger.CamPlunger_PosZ; }
  else if (Cam_Style == 9) { offsetY = CamMini_PosY; offsetZ = CamMini_PosZ; }
  // For these views follow normally has a zero rate or no branch, so edited offsets would not show
  // unless the pivot is moved here.
  if ((Cam_Style == 5 || Cam_Style == 9 || LastCam == 3 || LastCam == 4) && target) {
    const float step = time().fixedDeltaTime;
    transform().setLocalPosition(pl::slerp(transform().localPosition(), goalFor(*target), step * 100 * 40));
  }
}

PL_REGISTER_COMPONENT(CameraSmoothFollow) {
  PL_FIELD(DebugCamView);
  // Each view newTarget accepts, apart from 8, overwrites this, so the scene's value counts only
  // until then.
  PL_FIELD(smoothTime);
  // Paces the first glide, until glide itself sets it to 2 near a base view.
  PL_FIELD(ChangeCamSpeed);
  PL_FIELD(cam1);
  PL_FIELD(cam2);
  PL_FIELD(cam3);
  PL_FIELD(cam4);
  PL_FIELD(camPlunger);
  PL_FIELD(Target_Fixed_Cam_Focus1);
  PL_FIELD(CamMini_PosY);
  PL_FIELD(CamMini_PosZ);
  PL_FIELD(CamMini_Portrait);
  PL_FIELD(ChangeCamSpeedMini);
  PL_FIELD(focusCams);
  PL_FIELD(LastCam);
  PL_FIELD(obj_Follow_Ball);
  PL_FIELD(b_follow);
  PL_FIELD(limit);
  PL_FIELD(Mode2DCam);
  PL_FIELD(MainCamera2D);
  PL_FIELD(PortraitOrthoSize);
  PL_FIELD(LandscapeOrthoSize);
  PL_FIELD(MinCam2DPositionZ);
  PL_FIELD(MaxCam2DPositionZ);
  PL_FIELD(Ball2DOffset);
  PL_FIELD(Camera2DSpeedFollow);

  PL_MESSAGE(newTarget);
  PL_MESSAGE(Player_Change_Camera);
  PL_MESSAGE(Plunger);
  PL_MESSAGE(ExitPlunger);
  PL_MESSAGE(FocusCam);
  PL_MESSAGE(F_ReturnLastCam);
  PL_MESSAGE(Return_CamStyle);
  PL_MESSAGE(ChangeSmoothTimeWhenBallIsLost);
  PL_MESSAGE(ChangeSmoothTimeInit);
  PL_MESSAGE(StartPauseMode);
  PL_MESSAGE(StopPauseMode);
  PL_MESSAGE(F_OrientationChange);
}
