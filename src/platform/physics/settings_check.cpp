/*
 * Decides which physics settings are accepted and words the reason for those that are not. The
 * fault functions return an empty string for a good value, and both ways in rest on them:
 * sanitized compares a whole Settings with the current one, readSceneSettings goes through a scene
 * block over the defaults. A bad value costs only itself; the good ones beside it still take
 * effect.
 */
#include "platform/physics/settings_check.h"

#include <cmath>

#include "platform/physics/shape_check.h"

namespace pl::physics {

namespace {
const auto number = describeNumber;

// Takes doubles so that scene values can be tested before they are narrowed. The limit is on the
// length, not on the axes: [8000, 8000, 0] is about 11314 long and refused, though each axis is
// below 10000. A NaN or infinite axis makes the length not finite.
std::string gravityFault(double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (std::isfinite(length) && length <= kMaxGravity) return {};
  return "[" + number(x) + ", " + number(y) + ", " + number(z) + "] is not a gravity of at most " +
         number(kMaxGravity) + " units/s² along finite axes";
}
}  // namespace

std::string rangeFault(double v, SettingRange r) {
  // Compared as floats, what the settings hold: 0.05f is a step of 0.05.
  const auto f = [](double x) { return static_cast<float>(x); };
  // Both ends are included. In double, 1e-6f is slightly below 1e-6 and would fail its own lower
  // bound; narrowed to float the two are equal.
  if (std::isfinite(v) && f(v) >= f(r.min) && f(v) <= f(r.max)) return {};
  return number(v) + " is not a number from " + number(r.min) + " to " + number(r.max);
}

std::string gravityFault(Vec3 g) { return gravityFault(g.x, g.y, g.z); }

Settings sanitized(const Settings& wanted, const Settings& current, std::vector<std::string>& refused) {
  Settings s = wanted;
  // Puts the old value back in s and notes the setting's name with its fault; an empty fault
  // leaves the wanted value in place.
  const auto keep = [&](const char* name, auto& value, auto old, const std::string& fault) {
    if (fault.empty()) return;
    refused.push_back(std::string(name) + " " + fault);
    value = old;
  };
  // fixedStep and defaultMargin are checked here alone: the scene block has no such keys and warns
  // about them as unknown.
  keep("fixedStep", s.fixedStep, current.fixedStep, rangeFault(s.fixedStep, {1e-6, 1}));
  // Gravity stands or falls as a whole vector, so one NaN axis brings back all three current ones.
  keep("gravity", s.gravity, current.gravity, gravityFault(s.gravity));
  keep("bounceThreshold", s.bounceThreshold, current.bounceThreshold, rangeFault(s.bounceThreshold, kBounceThresholdRange));
  keep("sleepThreshold", s.sleepThreshold, current.sleepThreshold, rangeFault(s.sleepThreshold, kSleepThresholdRange));
  keep("contactOffset", s.contactOffset, current.contactOffset, rangeFault(s.contactOffset, kContactOffsetRange));
  keep("solverIterations", s.solverIterations, current.solverIterations,
       rangeFault(s.solverIterations, kSolverIterationsRange));
  keep("defaultFriction", s.defaultFriction, current.defaultFriction, rangeFault(s.defaultFriction, kFrictionRange));
  keep("defaultRestitution", s.defaultRestitution, current.defaultRestitution,
       rangeFault(s.defaultRestitution, kRestitutionRange));
  keep("defaultMargin", s.defaultMargin, current.defaultMargin, rangeFault(s.defaultMargin, kContactOffsetRange));
  return s;
}

Settings readSceneSettings(const engine::DataNode& block, std::string_view path,
                           std::vector<engine::SceneIssue>& issues) {
  Settings s;
  if (block.isNull()) return s;
  const std::string at(path);
  // An empty key blames the block itself; otherwise the key is added to the path, as in
  // "settings/physics/gravity: ...".
  const auto fault = [&](std::string_view key, const std::string& what) {
    issues.push_back({"", at + (key.empty() ? "" : "/" + std::string(key)) + ": " + what + "; the default is used"});
  };
  if (!block.isObject()) {
    fault("", std::string("expected an object {\"gravity\": [x, y, z], ...}, found ") + block.typeName());
    return s;
  }
  // Writes to out after all checks have passed, so any early return leaves the default there. A
  // missing key is no fault.
  const auto num = [&](const char* key, float& out, SettingRange r) {
    engine::DataNode v = block.member(key);
    if (v.isNull()) return;
    if (!v.isNumber()) return fault(key, std::string("expected a number, found ") + v.typeName());
    if (std::string f = rangeFault(v.asNumber(), r); !f.empty()) return fault(key, f);
    out = static_cast<float>(v.asNumber());
  };
  num("bounceThreshold", s.bounceThreshold, kBounceThresholdRange);
  num("sleepThreshold", s.sleepThreshold, kSleepThresholdRange);
  num("contactOffset", s.contactOffset, kContactOffsetRange);
  num("defaultFriction", s.defaultFriction, kFrictionRange);
  num("defaultRestitution", s.defaultRestitution, kRestitutionRange);
  if (engine::DataNode g = block.member("gravity"); !g.isNull()) {
    // The loop stops at the first element that is not a number, and does not start unless there
    // are exactly three, so at(i) stays within the array.
    bool shape = g.isArray() && g.size() == 3;
    for (std::size_t i = 0; shape && i < 3; ++i) shape = g.at(i).isNumber();
    if (!shape) {
      fault("gravity", "expected three numbers [x, y, z], found " +
                           (g.isArray() ? std::to_string(g.size()) + " elements" : std::string(g.typeName())));
    } else {
      // Checked as read: past the float range the cast itself gives infinity.
      const double x = g.at(0).asNumber(), y = g.at(1).asNumber(), z = g.at(2).asNumber();
      if (std::string f = gravityFault(x, y, z); !f.empty()) fault("gravity", f);
      else s.gravity = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
  }
  if (engine::DataNode it = block.member("solverIterations"); !it.isNull()) {
    // 10.5 is refused here instead of being cut to 10. The range test comes before the cast to
    // int, so a huge integer cannot wrap into an accepted count.
    if (!it.isInteger()) fault("solverIterations", std::string("expected a whole number, found ") + it.typeName());
    else if (std::string f = rangeFault(static_cast<double>(it.asInteger()), kSolverIterationsRange); !f.empty())
      fault("solverIterations", f);
    else s.solverIterations = static_cast<int>(it.asInteger());
  }
  // Unknown keys change nothing and only warn. A setting added above must also join this
  // comparison and the text below, or its key would be read and still be called unknown.
  for (std::size_t i = 0; i < block.size(); ++i) {
    const std::string_view key = block.memberName(i);
    if (key != "bounceThreshold" && key != "sleepThreshold" && key != "contactOffset" && key != "defaultFriction" &&
        key != "defaultRestitution" && key != "gravity" && key != "solverIterations") {
      issues.push_back({"", at + "/" + std::string(key) +
                                ": unknown physics setting, ignored; the settings are gravity, bounceThreshold, "
                                "sleepThreshold, contactOffset, defaultFriction, defaultRestitution, solverIterations",
                        engine::IssueLevel::Warning});
    }
  }
  return s;
}

}  // namespace pl::physics
