/*
 * Holds the journal that the recorders share and registers Recorder's fields and messages, so that
 * the engine can reach them by name.
 */
#include "engine/test_components.h"

namespace pl::test {

std::vector<std::string>& journal() {
  // Built on the first call and kept until the program ends, so entries carry over between tests
  // unless cleared.
  static std::vector<std::string> j;
  return j;
}

PL_REGISTER_COMPONENT(Recorder) {
  PL_FIELD(label);
  PL_FIELD(Count);
  PL_FIELD(Speed);
  PL_FIELD(Flag);
  PL_FIELD(Offset);
  PL_FIELD(Tint);
  PL_FIELD(Numbers);
  PL_FIELD(Rows);
  PL_FIELD(Target);
  PL_FIELD(Partner);
  PL_FIELD(Spawn);
  PL_MESSAGE(Ping);
  PL_MESSAGE(TakeInt);
  PL_MESSAGE(TakeFloat);
  PL_MESSAGE(TakeString);
  PL_MESSAGE(TakeObject);
}

}  // namespace pl::test
