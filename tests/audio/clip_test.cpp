/*
 * Turns bytes built in memory into clips and checks both sides of the decoder: supported WAV
 * layouts must give exact 16-bit samples, and anything else must give no clip and an error that
 * names the file. decodeWav is tested directly, first with whole files, then with cut and altered
 * ones. decodeClip, which picks a decoder by the leading bytes, and loadClipFile, which reads from
 * disk, follow on top of it.
 */
#include "platform/audio/clip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "audio/wav_writer.h"

namespace pl::audio {
namespace {

using test::makeWav;
using test::pcm16;
using test::WavFile;

// Takes ints so that the tests can list plain numbers and characters, since std::byte has no
// implicit conversion from either.
std::vector<std::byte> bytesOf(std::initializer_list<int> v) {
  std::vector<std::byte> b;
  for (int x : v) b.push_back(static_cast<std::byte>(x));
  return b;
}

TEST(WavDecode, ReadsSupportedLayouts) {
  struct Case {
    const char* what;
    WavFile wav;
    int channels;
    std::vector<std::int16_t> samples;
  };
  WavFile mono8;
  mono8.bits = 8;
  // 8-bit samples are unsigned, so each becomes (x - 128) * 256: 0 gives -32768, 128 gives 0 and
  // 255 gives 32512, a little short of the 16-bit maximum.
  mono8.data = bytesOf({0, 128, 255});
  WavFile stereo16;
  stereo16.channels = 2;
  stereo16.rate = 44100;
  stereo16.data = pcm16({1, -1, 32767, -32768});
  WavFile extensible = stereo16;
  extensible.format = 0xFFFE;
  WavFile padded;
  padded.extraChunkFirst = true;
  padded.data = pcm16({100, 200, 300});
  WavFile partialFrame = stereo16;
  partialFrame.data.resize(partialFrame.data.size() + 2);  // half a frame at the end is dropped

  const Case cases[] = {
      {"8-bit mono is centred at 128", mono8, 1, {-32768, 0, 32512}},
      {"16-bit stereo", stereo16, 2, {1, -1, 32767, -32768}},
      {"WAVE_FORMAT_EXTENSIBLE PCM", extensible, 2, {1, -1, 32767, -32768}},
      {"odd-sized chunk before fmt is padded", padded, 1, {100, 200, 300}},
      {"trailing partial frame", partialFrame, 2, {1, -1, 32767, -32768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::vector<std::byte> file = makeWav(c.wav);
    ClipPtr clip = decodeWav(file, "ok.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.wav.rate);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->name(), "ok.wav");
    // The duration counts frames, not samples: the stereo case has 4 samples in 2 channels, so 2
    // frames, and lasts 2 / 44100 s.
    EXPECT_DOUBLE_EQ(clip->duration(), static_cast<double>(c.samples.size() / static_cast<std::size_t>(c.channels)) / c.wav.rate);
  }
}

TEST(WavDecode, RejectsMalformedFilesNamingTheFile) {
  WavFile good;
  good.data = pcm16({1, 2, 3, 4});
  struct Case {
    const char* what;
    std::vector<std::byte> file;
    const char* mentions;
  };
  // Edits a copy of the good file, so each case differs from a decodable one only in what its edit
  // changes.
  auto with = [&good](auto edit) {
    WavFile s = good;
    edit(s);
    return makeWav(s);
  };
  std::vector<std::byte> notRiff = makeWav(good);
  notRiff[0] = std::byte{'X'};
  std::vector<std::byte> truncatedFmt = makeWav(good);
  // 28 bytes hold the 12-byte RIFF header, the 8-byte chunk header and only 8 of the 16 bytes of
  // the fmt chunk.
  truncatedFmt.resize(28);
  const Case cases[] = {
      {"empty", {}, "RIFF"},
      {"not RIFF", notRiff, "RIFF"},
      {"fmt chunk cut short", truncatedFmt, "'fmt '"},
      {"data before fmt", with([](WavFile& s) { s.dataBeforeFormat = true; }), "before"},
      {"data size beyond the file", with([](WavFile& s) { s.dataSizeOverride = 1000; }), "truncated"},
      {"float format", with([](WavFile& s) { s.format = 3; s.bits = 32; }), "format tag 3"},
      {"24-bit", with([](WavFile& s) { s.bits = 24; }), "24-bit"},
      {"three channels", with([](WavFile& s) { s.channels = 3; }), "3 channels"},
      {"zero sample rate", with([](WavFile& s) { s.rate = 0; }), "sample rate"},
      {"block size mismatch", with([](WavFile& s) { s.blockAlign = 3; }), "block size"},
      {"no samples", with([](WavFile& s) { s.data.clear(); }), "no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(decodeWav(c.file, "sounds/bad.wav", error));
    // The message has to name the file as well as the cause, so a refusal for some other reason
    // does not pass the case.
    EXPECT_NE(error.find("sounds/bad.wav"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(WavDecode, EveryTruncationIsAnErrorOrAClipNeverACrash) {
  WavFile wav;
  wav.channels = 2;
  // The extra chunk makes some of the cuts fall inside a chunk that the decoder has to skip.
  wav.extraChunkFirst = true;
  wav.data = pcm16({5, 6, 7, 8, 9, 10});
  const std::vector<std::byte> file = makeWav(wav);
  for (std::size_t n = 0; n < file.size(); ++n) {
    std::string error;
    ClipPtr clip = decodeWav(std::span(file.data(), n), "cut.wav", error);
    EXPECT_TRUE(clip || !error.empty()) << n;
  }
  // Flipped bytes in the header either decode or fail cleanly.
  for (std::size_t i = 0; i < 60 && i < file.size(); ++i) {
    std::vector<std::byte> bent = file;
    // Inverting every bit changes the byte whatever it was. The detour through unsigned and the
    // mask keep the result between 0 and 255.
    bent[i] = static_cast<std::byte>(~static_cast<unsigned>(bent[i]) & 0xFF);
    std::string error;
    ClipPtr clip = decodeWav(bent, "bent.wav", error);
    EXPECT_TRUE(clip || !error.empty()) << i;
  }
}

TEST(ClipDecode, DispatchesBySignatureAndReportsBadOgg) {
  std::string error;
  EXPECT_FALSE(decodeClip(bytesOf({'M', 'T', 'h', 'd', 0, 0}), "tune.mid", error));
  EXPECT_NE(error.find("tune.mid"), std::string::npos);
  EXPECT_NE(error.find("neither"), std::string::npos);

  std::vector<std::byte> fakeOgg = bytesOf({'O', 'g', 'g', 'S'});
  // The signature is right and the rest is filler, so the data reaches the Ogg Vorbis decoder and
  // has to fail there.
  fakeOgg.resize(200, std::byte{0x5A});
  // Cleared so that the checks below cannot match text left over from the call before.
  error.clear();
  EXPECT_FALSE(decodeClip(fakeOgg, "music/theme.ogg", error));
  EXPECT_NE(error.find("music/theme.ogg"), std::string::npos) << error;
  EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;

  WavFile pcm;
  pcm.data = pcm16({1, 2});
  error.clear();
  ClipPtr wav = decodeClip(makeWav(pcm), "a.wav", error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->frameCount(), 2u);
}

TEST(ClipDecode, LoadsFromAPathAndNamesAMissingFile) {
  std::string error;
  EXPECT_FALSE(loadClipFile("/nonexistent/dir/x.wav", error));
  EXPECT_NE(error.find("/nonexistent/dir/x.wav"), std::string::npos);

  WavFile wav;
  wav.data = pcm16({7, 8, 9});
  const std::vector<std::byte> file = makeWav(wav);
  const std::string path = ::testing::TempDir() + "clip_test_load.wav";
  {
    // The block closes the stream before the file is loaded; until then some of the bytes could
    // still sit in its buffer.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  error.clear();
  ClipPtr clip = loadClipFile(path, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{7, 8, 9}));
  std::remove(path.c_str());
}

TEST(ClipDecode, IdsAreUnique) {
  // Name, rate and samples are the same, so the ids cannot come from the content.
  Clip a("a", 1, 100, {1});
  Clip b("b", 1, 100, {1});
  EXPECT_NE(a.id(), b.id());
}

}  // namespace
}  // namespace pl::audio
