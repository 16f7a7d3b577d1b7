/*
 * Recorder appends an entry to the shared journal in its lifecycle hooks, apart from onStep, and
 * keeps the argument of the latest Take message. Its fields cover plain values, lists, structs and
 * references, which lets one component exercise many kinds of registered field. Tests that count
 * journal entries need to clear it first.
 */
#pragma once
// Components used by the engine tests: they write what happens to a journal.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pl::test {

/// Everything the recorders saw, in order ("label:event").
std::vector<std::string>& journal();

struct Row {
  int Count = 0;
  std::string Text;
};
PL_DESCRIBE_STRUCT(Row) {
  PL_FIELD(Count);
  PL_FIELD(Text);
}

class Recorder : public engine::Component {
 public:
  std::string label = "r";
  int Count = 0;
  float Speed = 1;
  bool Flag = false;
  Vec3 Offset;
  Color Tint;
  std::vector<int> Numbers;
  std::vector<Row> Rows;
  engine::Ref<engine::Object> Target;
  engine::Ref<Recorder> Partner;
  engine::TemplateRef Spawn;

  // These are not registered as fields. The starting values of -1, empty and null let a test tell
  // that no message has arrived.
  int lastInt = -1;
  float lastFloat = -1;
  std::string lastString;
  engine::Object* lastObject = nullptr;
  int frameCalls = 0;
  int stepCalls = 0;

  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  // Counted without a journal entry, so steps don't show up in the recorded order of events.
  void onStep(float) override { ++stepCalls; }
  void onFrame(float) override { ++frameCalls; note("frame"); }
  void onLateFrame(float) override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void Ping() { note("Ping"); }
  void TakeInt(int v) { lastInt = v; }
  void TakeFloat(float v) { lastFloat = v; }
  void TakeString(const std::string& s) { lastString = s; }
  void TakeObject(engine::Object* o) { lastObject = o; }

  // The label is read when the event happens, so anything logged before a test sets it appears
  // under "r".
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

}  // namespace pl::test
