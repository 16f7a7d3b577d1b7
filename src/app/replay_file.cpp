/*
 * Turns a recorded game into a compact byte string and back, and moves that string to and from
 * disk. encodeReplay pushes the fields through a Writer in a fixed order and decodeReplay pulls
 * them from a Reader in the same order, so the two and their helpers for events, summaries and
 * frame times have to change together. The Reader remembers its first error, which lets
 * decodeReplay read on and judge the whole result at the end. replayRefusal is a separate step,
 * since a file that decodes may still belong to another build or to changed table content.
 */
#include "app/replay_file.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/build_version.h"
#include "platform/prefs/atomic_write.h"
#include "platform/prefs/file_system.h"

namespace pinlight {

namespace {

// Eight characters without a terminating zero, so sizeof is the exact length to write and compare.
constexpr char kMagic[8] = {'P', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Frame-time runs: a repeat of the previous time, a time in whole microseconds
// (the window's frames; as a change from the previous one), or raw float bits.
enum FrameCode : std::uint64_t { kRepeat = 0, kMicros = 1, kRaw = 2 };
// Sanity bounds for counts in a file, far above any real game (a 24-hour
// window session at 120 frames a second has about 10 million frames).
constexpr std::uint64_t kMaxCount = 200'000'000;
constexpr std::uint64_t kMaxFrames = 20'000'000;

// Appends values to `out` without separators or type marks, so the reader has to know what comes
// next.
class Writer {
 public:
  std::string out;
  void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  // Seven bits per byte, lowest first; the high bit says that more follow. 300 becomes 0xAC 0x02:
  // the low seven bits 0x2C with the high bit set, then 300 >> 7 = 2.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      u8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
  }
  // Moves the sign into the lowest bit, so small negative numbers stay short too: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  // Lowest byte first by shifting, so the file does not depend on the byte order of the machine.
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Stores the bit pattern, not a rounded text, because a playback needs the same float to the
  // last bit.
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
  }
  void str(const std::string& s) {
    varint(s.size());
    out += s;
  }
};

// Takes values from the front of `bytes`, which it refers to without copying, so the string must
// outlive the reader. `pos_` never passes the end of the data.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : data_(bytes) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool atEnd() const { return pos_ == data_.size(); }
  // Keeps the first message only: later faults are mostly consequences of it, and its byte
  // position is the useful one. Callers may therefore call this again on a reader that has already
  // failed.
  void fail(const std::string& what) {
    if (error_.empty()) error_ = what + " (at byte " + std::to_string(pos_) + ")";
  }
  std::uint8_t u8() {
    if (pos_ >= data_.size()) {
      fail("the file ends too early");
      return 0;
    }
    return static_cast<std::uint8_t>(data_[pos_++]);
  }
  // Ten bytes of seven bits are enough for 64 bits; a tenth byte that still announces another is
  // refused. Once the reader has failed this gives 0, so counts and texts read afterwards come out
  // empty.
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = u8();
      if (!ok()) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number is too long");
    return 0;
  }
  std::int64_t svarint() {
    const std::uint64_t v = varint();
    // Undoes the Writer's folding: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  float f32() { return std::bit_cast<float>(u32()); }
  std::uint64_t u64() {
    const std::uint64_t lo = u32();
    return lo | (static_cast<std::uint64_t>(u32()) << 32);
  }
  /// A count that the rest of the file can hold at `minBytes` per item.
  std::size_t count(std::size_t minBytes, const char* what) {
    const std::uint64_t n = varint();
    // Stops a damaged count from causing a huge allocation. With 20 bytes left and 7 per item, 2
    // passes (14) and 3 fails (21). The kMaxCount test comes first so that the product cannot
    // overflow.
    if (ok() && (n > kMaxCount || n * minBytes > data_.size() - pos_)) fail(std::string("the count of ") + what + " is larger than the file");
    return ok() ? static_cast<std::size_t>(n) : 0;
  }
  std::string str() {
    const std::size_t n = count(1, "a text's bytes");
    if (!ok()) return {};
    std::string s = data_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  const std::string& data_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Type and time come first for every event, then just the fields that its type uses. readEvent has
// to take them in the same order and width.
void writeEvent(Writer& w, const pl::input::InputEvent& e) {
  using T = pl::input::InputEvent::Type;
  w.u8(static_cast<std::uint8_t>(e.type));
  w.f32(e.at);
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: w.u8(static_cast<std::uint8_t>(e.key)); break;
    case T::PadButtonDown:
    case T::PadButtonUp: w.u8(e.pad); w.u8(static_cast<std::uint8_t>(e.button)); break;
    case T::PadAxisMove: w.u8(e.pad); w.u8(static_cast<std::uint8_t>(e.axis)); w.f32(e.value); break;
    case T::PadRemoved: w.u8(e.pad); break;
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp: w.svarint(e.finger); w.f32(e.position.x); w.f32(e.position.y); break;
    case T::TouchCancel: w.svarint(e.finger); break;
    case T::MouseDown:
    case T::MouseUp: w.u8(static_cast<std::uint8_t>(e.mouse)); w.f32(e.position.x); w.f32(e.position.y); break;
    case T::MouseMove: w.f32(e.position.x); w.f32(e.position.y); break;
    case T::ScreenSize: w.varint(static_cast<std::uint32_t>(e.width)); w.varint(static_cast<std::uint32_t>(e.height)); break;
    case T::FocusLost: break;
  }
}

pl::input::InputEvent readEvent(Reader& r) {
  using T = pl::input::InputEvent::Type;
  pl::input::InputEvent e;
  const std::uint8_t type = r.u8();
  // Relies on FocusLost having the highest value of the enum; a type numbered after it would be
  // refused here until this bound moves.
  if (type > static_cast<std::uint8_t>(T::FocusLost)) {
    r.fail("an input event of unknown kind " + std::to_string(type));
    return e;
  }
  e.type = static_cast<T>(type);
  e.at = r.f32();
  // The negated comparison catches NaN as well as negative times, and isfinite catches infinity.
  if (!(e.at >= 0) || !std::isfinite(e.at)) r.fail("an input event's time in its frame is not a time");
  // Returns the value even when it is out of range; the failure is kept in the reader, and
  // decodeReplay then discards the whole replay.
  auto checked = [&](std::uint8_t v, int limit, const char* what) {
    if (v >= limit) r.fail(std::string("an input event names no known ") + what);
    return v;
  };
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: e.key = static_cast<pl::input::Key>(checked(r.u8(), pl::input::kKeyCount, "key")); break;
    case T::PadButtonDown:
    case T::PadButtonUp:
      e.pad = checked(r.u8(), pl::input::kMaxPads, "controller slot");
      e.button = static_cast<pl::input::PadButton>(checked(r.u8(), pl::input::kPadButtonCount, "controller button"));
      break;
    case T::PadAxisMove:
      e.pad = checked(r.u8(), pl::input::kMaxPads, "controller slot");
      e.axis = static_cast<pl::input::PadAxis>(checked(r.u8(), pl::input::kPadAxisCount, "controller axis"));
      e.value = r.f32();
      break;
    case T::PadRemoved: e.pad = checked(r.u8(), pl::input::kMaxPads, "controller slot"); break;
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp:
      e.finger = r.svarint();
      // A braced list is evaluated from left to right, so x is read before y, as written.
      // Arguments in parentheses would not promise that order.
      e.position = {r.f32(), r.f32()};
      break;
    case T::TouchCancel: e.finger = r.svarint(); break;
    case T::MouseDown:
    case T::MouseUp:
      e.mouse = static_cast<pl::input::MouseButton>(checked(r.u8(), static_cast<int>(pl::input::MouseButton::Count), "mouse button"));
      e.position = {r.f32(), r.f32()};
      break;
    case T::MouseMove: e.position = {r.f32(), r.f32()}; break;
    case T::ScreenSize: {
      const std::uint64_t w = r.varint(), h = r.varint();
      // Also makes sure that the casts to int below keep the value.
      if (w > 1'000'000 || h > 1'000'000) r.fail("a screen size is out of range");
      e.width = static_cast<int>(w);
      e.height = static_cast<int>(h);
      break;
    }
    case T::FocusLost: break;
  }
  return e;
}

// At least 14 bytes: one for the flag, five numbers of one byte or more, and eight for the
// fingerprint. decodeReplay's minimum size for a checkpoint builds on this.
void writeSummary(Writer& w, const GameSummary& s) {
  w.u8(static_cast<std::uint8_t>(s.playing ? 1 : 0));
  w.svarint(s.score);
  w.svarint(s.ball);
  w.svarint(s.lives);
  w.svarint(s.tilt);
  w.svarint(s.events);
  // Fixed width, because a 64-bit value with its top bits set would take ten bytes as a varint.
  w.u64(s.fingerprint);
}

GameSummary readSummary(Reader& r) {
  GameSummary s;
  s.playing = r.u8() != 0;
  s.score = static_cast<int>(r.svarint());
  s.ball = static_cast<int>(r.svarint());
  s.lives = static_cast<int>(r.svarint());
  s.tilt = static_cast<int>(r.svarint());
  s.events = r.svarint();
  s.fingerprint = r.u64();
  return s;
}

// A frame time that is a whole number of microseconds, as the window's are.
bool micros(float dt, std::int64_t& out) {
  // Written so that NaN fails the first test; the upper limit keeps the rounding below far from
  // overflow.
  if (!(dt >= 0) || dt > 1000) return false;
  const auto us = static_cast<std::int64_t>(std::llround(static_cast<double>(dt) * 1e6));
  // Accepts the time only if the reader's own arithmetic gives the same float back. 0.016667f
  // returns from 16667 unchanged, while 1/60 as a float also rounds to 16667 but comes back
  // different, so it is stored raw.
  if (static_cast<float>(static_cast<double>(us) * 1e-6) != dt) return false;
  out = us;
  return true;
}

// Writes the total count, then codes with the kind in the two low bits. Times of 0.016, 0.016,
// 0.016, 0.017 become a count of 4, kMicros with +16000, a repeat code of 2 << 2 = 8, and kMicros
// with +1000.
void writeFrames(Writer& w, const std::vector<float>& frames) {
  w.varint(frames.size());
  std::uint32_t previous = 0;
  std::int64_t previousMicros = 0;
  std::size_t i = 0;
  while (i < frames.size()) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(frames[i]);
    // Compares bits, so a repeat restores exactly the same float. The test of `i` keeps a first
    // frame of 0 from matching the initial `previous`.
    if (i > 0 && bits == previous) {
      std::size_t run = 1;
      while (i + run < frames.size() && std::bit_cast<std::uint32_t>(frames[i + run]) == previous) ++run;
      w.varint(kRepeat | (run << 2));
      i += run;
      continue;
    }
    std::int64_t us = 0;
    if (micros(frames[i], us)) {
      w.varint(kMicros);
      w.svarint(us - previousMicros);
      // Moves on only for whole-microsecond times; a raw time in between leaves it alone, and
      // readFrames does the same.
      previousMicros = us;
    } else {
      w.varint(kRaw);
      w.u32(bits);
    }
    previous = bits;
    ++i;
  }
}

void readFrames(Reader& r, std::vector<float>& frames) {
  // Not read with count(), because a repeat lets a few bytes stand for very many frames.
  // kMaxFrames bounds the reservation instead, to 80 MB of floats.
  const std::size_t n = r.varint();
  if (!r.ok() || n > kMaxFrames) return r.fail("the frame count is out of range");
  frames.reserve(n);
  float previous = 0;
  std::int64_t previousMicros = 0;
  while (r.ok() && frames.size() < n) {
    const std::uint64_t code = r.varint();
    switch (code & 3) {
      case kRepeat: {
        const std::uint64_t run = code >> 2;
        // A repeat needs an earlier frame and must stay within the announced total. A failed read
        // of the code gives 0, which lands here as an empty run and ends the loop with the earlier
        // error kept.
        if (frames.empty() || run == 0 || run > n - frames.size()) return r.fail("a run of frame times is out of range");
        frames.insert(frames.end(), static_cast<std::size_t>(run), previous);
        // Goes on with the outer loop, past the push_back that serves single times.
        continue;
      }
      case kMicros:
        previousMicros += r.svarint();
        previous = static_cast<float>(static_cast<double>(previousMicros) * 1e-6);
        break;
      case kRaw: previous = std::bit_cast<float>(r.u32()); break;
      default: return r.fail("a frame time of unknown kind");
    }
    if (!(previous >= 0) || !std::isfinite(previous)) return r.fail("a frame time is not a time");
    frames.push_back(previous);
  }
}

}  // namespace

double Replay::secondsAt(std::size_t frame) const {
  // Adds in double so that rounding stays small over a long recording. The walk starts at frame 0
  // on every call, so the cost grows with `frame`.
  double t = 0;
  for (std::size_t i = 0; i < frame && i < frames.size(); ++i) t += frames[i];
  return t;
}

std::string encodeReplay(const Replay& rp) {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  // Fixed width right after the magic, so decodeReplay can tell another layout before it
  // interprets anything else.
  w.u32(Replay::kFormat);
  w.str(rp.build);
  w.str(rp.buildText);
  w.str(rp.scene);
  w.str(rp.sceneFile);
  w.str(rp.contentHash);
  w.u64(rp.seed);
  w.svarint(rp.startedAt);
  w.u8(rp.sessionControls ? 1 : 0);
  w.u8(rp.inputMap ? 1 : 0);
  w.u8(rp.services ? 1 : 0);
  w.str(rp.advertProvider);
  w.f32(rp.advertSeconds);
  w.str(rp.language);
  w.varint(rp.alertAnswers.size());
  for (int a : rp.alertAnswers) w.svarint(a);
  // No count is written: the length is fixed by the generator's state type.
  for (std::uint32_t v : rp.random) w.u32(v);
  w.varint(rp.prefs.size());
  for (const auto& [key, value] : rp.prefs) {
    w.str(key);
    // decodeReplay takes 0 as int, 1 as float and 2 as string, so the order of the variant's types
    // is part of the file format.
    w.u8(static_cast<std::uint8_t>(value.index()));
    if (const int* i = std::get_if<int>(&value)) w.svarint(*i);
    else if (const float* f = std::get_if<float>(&value)) w.f32(*f);
    else w.str(std::get<std::string>(value));
  }
  w.varint(static_cast<std::uint32_t>(rp.screenWidth));
  w.varint(static_cast<std::uint32_t>(rp.screenHeight));
  w.varint(rp.initialInput.size());
  for (const auto& e : rp.initialInput) writeEvent(w, e);
  writeFrames(w, rp.frames);
  w.varint(rp.events.size());
  std::uint32_t frame = 0;
  std::uint64_t step = 0;
  for (const ReplayEvent& e : rp.events) {
    // Differences to the previous event keep the numbers short: frames 100, 100, 130 are stored as
    // 100, 0, 30. The events must be in order of frame and step, or the unsigned subtraction
    // wraps.
    w.varint(e.frame - frame);
    w.varint(e.step - step);
    frame = e.frame;
    step = e.step;
    writeEvent(w, e.event);
  }
  w.varint(rp.checkpoints.size());
  frame = 0;
  for (const ReplayCheckpoint& c : rp.checkpoints) {
    w.varint(c.frame - frame);
    frame = c.frame;
    writeSummary(w, c.state);
  }
  w.varint(rp.balls.size());
  for (const ReplayBall& b : rp.balls) {
    w.varint(b.frame);
    w.varint(static_cast<std::uint32_t>(b.game));
    w.varint(static_cast<std::uint32_t>(b.ball));
  }
  w.varint(rp.playFrom);
  w.u8(rp.finished ? 1 : 0);
  return w.out;
}

std::optional<Replay> decodeReplay(const std::string& bytes, std::string& error) {
  // The length test covers the magic and the four format bytes, so the reads up to the format
  // number cannot run out.
  if (bytes.size() < sizeof kMagic + 4 || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
    error = "not a pinlight replay";
    return std::nullopt;
  }
  Reader r(bytes);
  for (std::size_t i = 0; i < sizeof kMagic; ++i) r.u8();
  const std::uint32_t format = r.u32();
  if (format != Replay::kFormat) {
    error = "a replay of file format " + std::to_string(format) + "; this build reads format " +
            std::to_string(Replay::kFormat);
    return std::nullopt;
  }
  Replay rp;
  rp.build = r.str();
  rp.buildText = r.str();
  rp.scene = r.str();
  rp.sceneFile = r.str();
  rp.contentHash = r.str();
  rp.seed = r.u64();
  rp.startedAt = r.svarint();
  rp.sessionControls = r.u8() != 0;
  rp.inputMap = r.u8() != 0;
  rp.services = r.u8() != 0;
  rp.advertProvider = r.str();
  rp.advertSeconds = r.f32();
  rp.language = r.str();
  const std::size_t answerCount = r.count(1, "alert answers");
  for (std::size_t i = 0; i < answerCount && r.ok(); ++i) rp.alertAnswers.push_back(static_cast<int>(r.svarint()));
  for (std::uint32_t& v : rp.random) v = r.u32();
  // Three bytes is the smallest preference: an empty key's length, the kind and a one-byte value.
  // The minimums in the other count() calls are worked out the same way.
  const std::size_t prefCount = r.count(3, "preferences");
  for (std::size_t i = 0; i < prefCount && r.ok(); ++i) {
    std::string key = r.str();
    const std::uint8_t kind = r.u8();
    if (kind == 0) rp.prefs[key] = static_cast<int>(r.svarint());
    else if (kind == 1) rp.prefs[key] = r.f32();
    else if (kind == 2) rp.prefs[key] = r.str();
    else r.fail("a preference of unknown type");
  }
  rp.screenWidth = static_cast<int>(std::min<std::uint64_t>(r.varint(), 1'000'000));
  rp.screenHeight = static_cast<int>(std::min<std::uint64_t>(r.varint(), 1'000'000));
  const std::size_t initial = r.count(5, "held inputs");
  for (std::size_t i = 0; i < initial && r.ok(); ++i) rp.initialInput.push_back(readEvent(r));
  readFrames(r, rp.frames);
  // One byte each for frame and step differences, one for the type and four for the time.
  const std::size_t events = r.count(7, "input events");
  rp.events.reserve(events);
  std::uint64_t frame = 0, step = 0;
  for (std::size_t i = 0; i < events && r.ok(); ++i) {
    frame += r.varint();
    step += r.varint();
    // An event belongs to a frame, so its index must be below the frame count. Checkpoints and
    // ball marks may equal the count.
    if (frame >= rp.frames.size() && r.ok()) r.fail("an input event comes after the last frame");
    ReplayEvent e;
    e.frame = static_cast<std::uint32_t>(frame);
    e.step = step;
    e.event = readEvent(r);
    rp.events.push_back(e);
  }
  const std::size_t checks = r.count(15, "checkpoints");
  frame = 0;
  for (std::size_t i = 0; i < checks && r.ok(); ++i) {
    frame += r.varint();
    if (frame > rp.frames.size() && r.ok()) r.fail("a checkpoint comes after the last frame");
    ReplayCheckpoint c;
    c.frame = static_cast<std::uint32_t>(frame);
    c.state = readSummary(r);
    rp.checkpoints.push_back(c);
  }
  const std::size_t balls = r.count(3, "ball marks");
  for (std::size_t i = 0; i < balls && r.ok(); ++i) {
    ReplayBall b;
    const std::uint64_t f = r.varint();
    b.game = static_cast<int>(std::min<std::uint64_t>(r.varint(), 1u << 30));
    b.ball = static_cast<int>(std::min<std::uint64_t>(r.varint(), 1u << 30));
    if (f > rp.frames.size() && r.ok()) r.fail("a ball mark comes after the last frame");
    b.frame = static_cast<std::uint32_t>(f);
    rp.balls.push_back(b);
  }
  const std::uint64_t playFrom = r.varint();
  if (playFrom > rp.frames.size() && r.ok()) r.fail("the playback start comes after the last frame");
  rp.playFrom = static_cast<std::uint32_t>(playFrom);
  rp.finished = r.u8() != 0;
  // Leftover bytes mean that the contents do not match the layout, even if each field could be
  // read.
  if (r.ok() && !r.atEnd()) r.fail("unexpected bytes after the end of the replay");
  if (!r.ok()) {
    error = "a damaged replay: " + r.error();
    return std::nullopt;
  }
  return rp;
}

std::optional<Replay> readReplayFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream bytes;
  // An empty file gives an empty string, which decodeReplay refuses by its length.
  bytes << in.rdbuf();
  auto rp = decodeReplay(bytes.str(), error);
  if (!rp) error = path + ": " + error;
  return rp;
}

bool writeReplayFile(const std::string& path, const Replay& replay, std::string& error) {
  pl::prefs::FileSystem& fs = pl::prefs::systemFileSystem();
  std::string step;
  // `step` goes into the message to say where the write stopped.
  if (pl::prefs::writeFileAtomically(fs, path, encodeReplay(replay), step)) return true;
  error = path + ": " + step + ": " + fs.lastError();
  return false;
}

// Both comparisons are for equality, with no notion of a compatible build. The build is checked
// first, so its message wins when both differ.
std::string replayRefusal(const Replay& rp, const std::string& path, const std::string& contentHash) {
  if (rp.build != buildVersion())
    return path + " was recorded by pinlight build " + rp.buildText + "; this is build " + buildDescription() +
           ". A replay plays back only on the build that recorded it: another build can move the ball another "
           "way, so the game would not be the same.";
  if (rp.contentHash != contentHash)
    return path + " was recorded on another version of " + rp.tableName() +
           " (its scene file or the input map changed since); the game would not be the same.";
  return "";
}

}  // namespace pinlight
