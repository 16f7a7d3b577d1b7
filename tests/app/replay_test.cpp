// Replays: the file keeps every kind of event, frame time and preference
// exactly and refuses damaged bytes; a scripted Comet game recorded in one
// engine plays again in another to the same score, LCD lines and lamps, with
// a window's uneven frame times too; a recording from another build or of
// another version of the table is refused, and a playback that goes another
// way says where.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/build_version.h"
#include "app/replay_file.h"
#include "app/replay_library.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/replay_setup.h"
#include "app/table_probe.h"
#include "game/Manager_Game.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/input/script.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"

namespace pinlight {
namespace {

using pl::input::InputEvent;
using pl::input::Key;

// Keeps what the recorder hands over.
struct MemorySink final : RecordingSink {
  // The sink owns none of the three: it writes through pointers into variables of record(), so the
  // replays can still be read there after the sink itself has been moved into the recorder.
  std::vector<Replay>* saved;
  std::vector<Replay>* games;
  std::optional<Replay>* last;
  MemorySink(std::vector<Replay>* p, std::vector<Replay>* g, std::optional<Replay>* l) : saved(p), games(g), last(l) {}
  void progress(const Replay& r) override { saved->push_back(r); }
  void gameOver(const Replay& r) override { games->push_back(r); }
  // Each end overwrites the one before, and the reason and the flag are ignored. If the recorder
  // never reports an end, the optional stays empty, which record() checks.
  void ended(const Replay& r, RecordingEnd, bool) override { *last = r; }
};

// A scripted Comet game: a coin, a plunger pull, then both flippers in turn.
pl::input::InputScript cometScript() {
  // The coin key goes down at frame 30 and up at 31. The plunger key is held from frame 200 to
  // 234, 34 frames or about 0.57 s at 60 Hz, and released 0.004 s into its frame rather than on
  // the frame's edge.
  std::string text = "30 key down return\n31 key up return\n200 key down return\n234@0.004 key up return\n";
  // Even i flips left, odd i right, each held for 14 of the 37 frames to the next press, so the
  // two are never down together. i runs from 0 to 85, the last press falling at 420 + 85 * 37 =
  // 3565: 86 flips, or 172 key events.
  for (int f = 420, i = 0; f < 3600; f += 37, ++i) {
    const char* side = i % 2 ? "right shift" : "left shift";
    text += std::to_string(f) + "@0.003 key down " + side + "\n";
    text += std::to_string(f + 14) + "@0.011 key up " + side + "\n";
  }
  // The function returns a value, so a fatal ASSERT cannot be used here. A script that does not
  // parse marks the test failed and yields an empty script instead.
  std::string error;
  auto script = pl::input::InputScript::parse(text, "comet.script", error);
  EXPECT_TRUE(script) << error;
  return script ? *script : pl::input::InputScript{};
}

// Pairs the finished replay with what the table itself showed after the last frame, so that a
// playback can be compared field by field with Played.
struct Recorded {
  Replay replay;
  std::vector<Replay> progress, games;
  std::vector<std::string> lcd;
  std::vector<bool> lamps;
  GameSummary state;
};

// Plays the script on Comet with the recorder on; `frameTime` gives each frame's time (a window's are uneven).
Recorded record(const pl::input::InputScript& script, int frames, float (*frameTime)(int)) {
  // Builds a full engine without a window, runs the scripted game under the recorder and reads the
  // table afterwards. The recorder's settings below take the seed separately, so both places must
  // carry the same number.
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.seed = 99;
  pl::engine::Engine engine(config);
  engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(pl::render::createNullBackend(1280, 720)));
  engine.emplaceService<pl::audio::AudioService>();
  engine.emplaceService<pl::prefs::PrefsService>(std::make_unique<pl::prefs::Store>());
  // The preferences are set before the recorder exists and before the table loads, so the game
  // starts with them and the recording can hold them; the Comet test looks for this 4242 in the
  // replay.
  pl::prefs::storeOf(engine).setInt("BestScore", 4242);
  pl::prefs::storeOf(engine).setFloat("Volume", 0.75f);
  pl::prefs::storeOf(engine).setString("Language", "en");
  auto& input = pl::input::inputServiceOf(engine);
  input.input().apply(InputEvent::screenSize(1280, 720));
  pl::input::ScriptPlayer scripted(script);
  // The source holds a reference to the local script player, so the engine may run frames only
  // while this function is active.
  input.addSource([&](pl::input::Input& in) { scripted.feed(in); });
  Recorded out;
  std::optional<Replay> last;
  ReplayRecorder::Settings settings;
  settings.seed = 99;
  settings.savePeriod = 0;  // a progress report every frame of a game
  // The test that removes a flip relies on this period: it expects the difference to be noticed at
  // most 30 frames after the removed event.
  settings.checkpointFrames = 30;
  // The recorder is in place before the scene loads and before the first frame, so the replay has
  // one frame time for every runFrame call below.
  auto& recorder = engine.emplaceService<ReplayRecorder>(
      engine, settings, std::make_unique<MemorySink>(&out.progress, &out.games, &last));
  auto r = pl::engine::loadSceneByName(engine, "Table_Comet");
  EXPECT_TRUE(r.ok());
  // A failed load has already been reported by the expectation above; the caller gets an empty
  // recording rather than a crash on a missing scene.
  if (!r.ok()) return out;
  engine.setScene(std::move(r.scene));
  for (int f = 0; f < frames; ++f) engine.runFrame(frameTime(f));
  // The probe is attached only after the last frame and reads the table before the recording is
  // closed, so its values describe the same moment as the end of the replay.
  TableProbe probe;
  probe.attach(*engine.scene());
  out.lcd = probe.lcdLines();
  out.lamps = probe.lamps();
  out.state = probe.summary();
  // Ending the recording makes the recorder call the sink's ended(), which fills `last`. Without
  // this call the game would still be running and no final replay would be there to return.
  recorder.finish();
  EXPECT_TRUE(last);
  if (last) out.replay = *last;
  return out;
}

// The playback's side of the comparison. An empty divergence means that no difference was noticed,
// and a non-empty error means that the replay was refused before it ran.
struct Played {
  std::optional<ReplayDivergence> divergence;
  bool atEnd = false;
  std::vector<std::string> lcd;
  std::vector<bool> lamps;
  GameSummary state;
  std::string error;
};

// Takes nothing but the replay: no script, no frame time function and no preferences, so whatever
// the game needs to run the same way has to come from the recording.
Played play(const Replay& replay) {
  Options opt;
  opt.assets = std::string(PL_SOURCE_DIR) + "/assets";
  pl::engine::Engine engine(replayEngineConfig(opt));
  Played out;
  ReplayPlayer* player = setUpReplay(engine, replay, true, out.error);
  // Either step can refuse the replay. Then only the error is filled, atEnd stays false and the
  // table's values stay empty, so callers look at the error first.
  if (!player || !startReplay(engine, replay, "test.plreplay", out.error)) return out;
  player->runTo(replay.frames.size());
  out.divergence = player->divergence();
  out.atEnd = player->atEnd();
  TableProbe probe;
  probe.attach(*engine.scene());
  out.lcd = probe.lcdLines();
  out.lamps = probe.lamps();
  out.state = probe.summary();
  return out;
}

float fixedFrame(int) { return 1.0f / 60.0f; }
// A window's frames: whole microseconds around 60 Hz, now and then a slow one.
float windowFrame(int f) {
  // The middle term runs from 0 to 899, so ordinary frames last 16217 to 17116 microseconds, and
  // every 97th, frame 0 included, 20000 more. Frame 1 gives 16667 + 719 - 450 = 16936, frame 0
  // gives 36217. The times depend on the index alone, so each run gets the same ones.
  const int us = 16667 + ((f * 7919) % 900) - 450 + (f % 97 == 0 ? 20000 : 0);
  return static_cast<float>(static_cast<double>(us) * 1e-6);
}

TEST(ReplayFile, KeepsEveryEventFrameTimeAndPreferenceExactly) {
  Replay rp;
  rp.build = buildVersion();
  rp.buildText = buildDescription();
  rp.scene = "Table_Comet";
  rp.contentHash = "0123456789abcdef";
  // The largest 64-bit value, which would not survive a trip through a signed or floating-point
  // number.
  rp.seed = 18446744073709551615ull;
  rp.startedAt = 1766611200;
  rp.sessionControls = true;
  rp.inputMap = true;
  rp.services = true;
  rp.advertProvider = "house";
  rp.advertSeconds = 2.5f;
  rp.language = "es";
  rp.alertAnswers = {1, 0, -3};
  rp.random = {1, 2, 3, 0xffffffffu};
  // One preference of each kind, whole number, fraction and text, the text with a letter that
  // takes more than one byte in UTF-8.
  rp.prefs = {{"BestScore", 123456}, {"Volume", 0.3f}, {"Name", std::string("Zoë")}};
  rp.screenWidth = 1280;
  rp.screenHeight = 720;
  rp.initialInput = {InputEvent::screenSize(1280, 720), InputEvent::keyDown(Key::LeftShift)};
  // Repeats, whole microseconds (up and down), and times that are neither.
  rp.frames = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.016667f, 0.016201f, 0.05f, 1e-7f, 0.0f, 0.0f, 0.0333333f};
  using T = InputEvent::Type;
  std::vector<InputEvent> all = {
      InputEvent::keyDown(Key::Return), InputEvent::keyUp(Key::RightShift),
      InputEvent::padButton(3, pl::input::PadButton::DpadLeft, true), InputEvent::padButton(0, pl::input::PadButton::A, false),
      InputEvent::padAxis(1, pl::input::PadAxis::RightTrigger, -0.123456789f), InputEvent::padRemoved(2),
      InputEvent::touch(T::TouchDown, -5, {1.5f, 719.25f}), InputEvent::touch(T::TouchMove, 77, {0, 0}),
      InputEvent::touch(T::TouchUp, pl::input::Input::kMouseFinger, {3, 4}), InputEvent::touch(T::TouchCancel, 9, {}),
      InputEvent::mouseButton(pl::input::MouseButton::Middle, true, {10, 20}),
      InputEvent::mouseButton(pl::input::MouseButton::Left, false, {10, 20}), InputEvent::mouseMove({-1, 1e6f}),
      InputEvent::screenSize(540, 960), InputEvent::focusLost()};
  // Gives each event its own time, step and frame, two events to a frame. Event 5 gets frame 2,
  // step 38 and time 0.0055; the last, event 14, gets frame 7, which is still inside the ten frame
  // times above.
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i].at = static_cast<float>(i) * 0.0011f;
    rp.events.push_back({static_cast<std::uint32_t>(i / 2), 7 * i + 3, all[i]});
  }
  rp.checkpoints = {{4, {true, 1500, 1, 3, 0, 12, 0x1234567890abcdefull}}, {10, {false, 2500, 0, 0, 2, 40, 42}}};
  rp.balls = {{2, 1, 1}, {9, 1, 2}};
  rp.playFrom = 2;
  rp.finished = true;

  const std::string bytes = encodeReplay(rp);
  std::string error;
  // From here on the decoded copy is compared with the original, which no code has changed since
  // it was encoded.
  const auto back = decodeReplay(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->build, rp.build);
  EXPECT_EQ(back->scene, rp.scene);
  EXPECT_EQ(back->seed, rp.seed);
  EXPECT_EQ(back->random, rp.random);
  EXPECT_EQ(back->prefs, rp.prefs);
  EXPECT_TRUE(back->sessionControls && back->inputMap && back->finished && back->services);
  EXPECT_EQ(back->advertProvider, "house");
  EXPECT_EQ(back->advertSeconds, 2.5f);
  EXPECT_EQ(back->language, "es");
  EXPECT_EQ(back->alertAnswers, rp.alertAnswers);
  ASSERT_EQ(back->frames.size(), rp.frames.size());
  // Compares the bits of the floats, not their values: a plain comparison takes 0.0 and -0.0 for
  // equal, and a replay must feed the game the identical number.
  for (std::size_t i = 0; i < rp.frames.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->frames[i]), std::bit_cast<std::uint32_t>(rp.frames[i])) << i;
  ASSERT_EQ(back->events.size(), rp.events.size());
  for (std::size_t i = 0; i < rp.events.size(); ++i) {
    const auto& a = rp.events[i];
    const auto& b = back->events[i];
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.step, b.step);
    // The script text holds every field of an event: equal texts, equal events.
    pl::input::InputScript sa, sb;
    // Both events are added at frame 0 so that the texts can differ only through the event itself;
    // frame and step have been compared just above.
    sa.add(0, a.event);
    sb.add(0, b.event);
    EXPECT_EQ(sa.toText(), sb.toText()) << i;
  }
  ASSERT_EQ(back->checkpoints.size(), 2u);
  EXPECT_EQ(back->checkpoints[0].state, rp.checkpoints[0].state);
  EXPECT_EQ(back->checkpoints[1].frame, 10u);
  ASSERT_EQ(back->balls.size(), 2u);
  EXPECT_EQ(back->balls[1].ball, 2);
  EXPECT_EQ(back->playFrom, 2u);
  // Encoding the decoded replay again must give the same bytes. This also covers fields not
  // compared by name above, such as contentHash, startedAt and the screen size.
  EXPECT_EQ(encodeReplay(*back), bytes);

  // Every cut of the file and every changed byte is refused or read, never read past the end.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // n runs from 0 to one byte short of the whole, so the empty file is among the cuts and the
    // complete one is not.
    std::string cut = bytes.substr(0, n);
    EXPECT_FALSE(decodeReplay(cut, error)) << "cut at " << n;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string bad = bytes;
    // XOR with a value other than zero changes the byte whatever it was: 0x00 becomes 0xA5 and
    // 0xA5 becomes 0x00. The result is not looked at, since a changed byte may still decode; the
    // call only has to return.
    bad[i] = static_cast<char>(bad[i] ^ 0xA5);
    decodeReplay(bad, error);
  }
  EXPECT_FALSE(decodeReplay(bytes + "x", error));
  EXPECT_NE(error.find("unexpected bytes"), std::string::npos) << error;
  // The length 12 is passed because the text contains zero bytes, at the first of which a plain C
  // string would end. The data stops right after the format number, so the number has to be
  // refused before anything behind it is read.
  EXPECT_FALSE(decodeReplay(std::string("PLREPLAY\x02\0\0\0", 12), error));
  EXPECT_NE(error.find("file format 2"), std::string::npos) << error;
  EXPECT_FALSE(decodeReplay("hello", error));
  EXPECT_EQ(error, "not a pinlight replay");
}

TEST(ReplayComet, AScriptedGamePlaysAgainToTheSameScoreLcdAndLamps) {
  const pl::input::InputScript script = cometScript();
  // Each round records and plays a game of its own, first with even frame times, then with uneven
  // ones.
  for (auto frameTime : {&fixedFrame, &windowFrame}) {
    const Recorded rec = record(script, 3600, frameTime);
    ASSERT_EQ(rec.replay.frames.size(), 3600u);
    // Guards the comparisons below: two games in which nothing happened would match as well.
    EXPECT_GT(rec.state.score, 0) << "the scripted game scored nothing";
    // The game is still running after the last frame, so this recording is ended by finish() and
    // not by the end of a game.
    EXPECT_TRUE(rec.state.playing);
    ASSERT_FALSE(rec.replay.balls.empty());
    EXPECT_EQ(rec.replay.balls.front().ball, 1);
    // The script alone makes 176 key events, 172 for the flips and 4 for coin and plunger, so 150
    // leaves some room and still shows that the flips were recorded.
    EXPECT_GT(rec.replay.events.size(), 150u);
    EXPECT_EQ(rec.replay.prefs.at("BestScore"), pl::prefs::Value(4242));
    EXPECT_FALSE(rec.progress.empty());
    // Steps: an event reaches the step its time in the frame falls in.
    for (const ReplayEvent& e : rec.replay.events) EXPECT_LE(e.step, static_cast<std::uint64_t>(e.frame + 1) * 30);

    // Through the file, as --replay reads it.
    std::string error;
    const auto fromFile = decodeReplay(encodeReplay(rec.replay), error);
    ASSERT_TRUE(fromFile) << error;
    // Plays the decoded copy rather than the recording in memory, so anything lost in the file
    // would show up as a different game.
    const Played p = play(*fromFile);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.atEnd);
    EXPECT_FALSE(p.divergence) << p.divergence->describe();
    EXPECT_EQ(p.state, rec.state);
    EXPECT_EQ(p.state.score, rec.state.score);
    EXPECT_EQ(p.lcd, rec.lcd);
    EXPECT_EQ(p.lamps, rec.lamps);
    // The last checkpoint has to hold the state after the final frame, the same one the probe read
    // before the recording was closed.
    EXPECT_EQ(fromFile->lastCheckpoint()->state, rec.state);
  }
}

TEST(ReplayComet, AnotherBuildOrTableVersionIsRefusedAndAChangedGameSaysWhere) {
  // One recording serves all three parts. Each part changes a single aspect in a fresh copy, so a
  // refusal or divergence can come only from that change.
  const Recorded rec = record(cometScript(), 1500, &fixedFrame);
  Replay other = rec.replay;
  other.build = "0000000000000000";
  other.buildText = "0000000000000000 (git 1234567890)";
  Played p = play(other);
  EXPECT_NE(p.error.find("recorded by pinlight build 0000000000000000 (git 1234567890); this is build " +
                         std::string(buildDescription())),
            std::string::npos)
      << p.error;
  EXPECT_NE(p.error.find("plays back only on the build that recorded it"), std::string::npos);

  Replay edited = rec.replay;
  // The build is left as recorded, so the playback gets past the build check and the error has to
  // come from the table's hash.
  edited.contentHash = "ffffffffffffffff";
  p = play(edited);
  EXPECT_NE(p.error.find("another version of Table_Comet"), std::string::npos) << p.error;

  // One flip fewer: the ball goes another way and the playback says when.
  Replay changed = rec.replay;
  // Finds the first event at frame 600 or later. In the script that is the press at 420 + 5 * 37 =
  // 605, a right flip. Only the press is removed; its release at 619 stays in the replay.
  std::size_t flip = 0;
  while (flip < changed.events.size() && changed.events[flip].frame < 600) ++flip;
  // Erasing at the end of the list would be undefined behaviour, so the test stops here if no such
  // event was found.
  ASSERT_LT(flip, changed.events.size());
  const std::uint32_t removedAt = changed.events[flip].frame;
  changed.events.erase(changed.events.begin() + static_cast<std::ptrdiff_t>(flip));
  p = play(changed);
  ASSERT_TRUE(p.divergence);
  EXPECT_GT(p.divergence->frame, removedAt);
  // The state is compared only at checkpoints, so the difference shows at the first one after it
  // arises: for an event removed at 605 the accepted frames are 606 to 635.
  EXPECT_LE(p.divergence->frame, removedAt + 30) << "checkpoints every 30 frames";
  EXPECT_NE(p.divergence->describe().find("recorded score"), std::string::npos);
}

// The replays beside the preferences: a game per file named by table and
// time, the oldest beyond the last kReplaysKept let go, the game to resume
// apart from them, and table names that cannot leave the folder.
TEST(ReplayLibrary, KeepsTheLastGamesBesideThePreferencesAndTheGameToResumeApart) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time out of each other's folder; what
  // an earlier process with the same id left behind is removed first.
  const fs::path dir = fs::temp_directory_path() / ("pinlight_replays_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ReplayLibrary library((dir / "prefs.json").string());
  // The folder's name is made from that of the preferences file: prefs.json gives prefs-replays
  // beside it.
  EXPECT_EQ(library.folder(), (dir / "prefs-replays").string());
  Replay rp;
  rp.build = buildVersion();
  rp.scene = "Table_Comet";
  rp.frames = {1.0f / 60};
  std::string error;
  // Three games more than are kept, so that games 0, 1 and 2 have to go.
  const int games = ReplayLibrary::kReplaysKept + 3;
  for (int i = 0; i < games; ++i) {
    rp.startedAt = 1766611200 + i * 60;
    // The list from before the save lets the loop below pick out the new file. It gets a time i
    // seconds after a point an hour back, so the times rise with i and the file that keep() writes
    // next is still the newest.
    const std::vector<std::string> before = library.kept();
    ASSERT_TRUE(library.keep(rp, error)) << error;
    // Games are minutes apart; files written within a millisecond get their own times here.
    for (const std::string& path : library.kept())
      if (std::find(before.begin(), before.end(), path) == before.end())
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(i));
  }
  const std::vector<std::string> kept = library.kept();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(ReplayLibrary::kReplaysKept));
  std::string err;
  // kept() lists the oldest game first: the back is the last one saved, and the front is game 3,
  // started 3 * 60 s after the first.
  EXPECT_EQ(readReplayFile(kept.back(), err)->startedAt, 1766611200 + (games - 1) * 60) << err;
  EXPECT_EQ(readReplayFile(kept.front(), err)->startedAt, 1766611200 + 3 * 60) << "the oldest three went";

  ASSERT_TRUE(library.saveResume(rp, error)) << error;
  EXPECT_TRUE(fs::exists(library.resumePath("Table_Comet")));
  EXPECT_EQ(library.kept().size(), kept.size()) << "the game to resume is not one of the kept games";
  library.dropResume("Table_Comet");
  EXPECT_FALSE(fs::exists(library.resumePath("Table_Comet")));

  EXPECT_EQ(tableFileName("Table_Comet"), "Table_Comet");
  // Folders and extension are dropped and the space becomes an underscore. In the next case the
  // last part is two dots, and each of them becomes an underscore too.
  EXPECT_EQ(tableFileName("/home/x/My Table.json"), "My_Table");
  EXPECT_EQ(tableFileName("../.."), "__");
  // A table name with slashes and dots still gives a file directly in the library's folder, not
  // one further up.
  EXPECT_EQ(fs::path(library.resumePath("../../etc/x")).parent_path(), fs::path(library.folder()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pinlight
