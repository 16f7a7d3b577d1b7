#include "sounds.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace pl::sfx {
namespace {

using Buffer = std::vector<double>;
constexpr double kTau = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

// Integer hash turned into white noise in [-1, 1): the same index and seed
// always give the same value, so every render is identical.
double noise(std::uint32_t n, std::uint32_t seed) {
  std::uint32_t x = n * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x27D4EB2Fu);
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return static_cast<double>(x) / 2147483648.0 - 1.0;
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

int index(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// Calls f(i, t) for every sample from `start` for `seconds`, t from 0.
template <class F> void over(Buffer& b, double start, double seconds, F f) {
  const int first = std::max(0, index(start));
  const int last = std::min(static_cast<int>(b.size()), index(start + seconds));
  for (int i = first; i < last; ++i) b[static_cast<std::size_t>(i)] += f(i, (i - first) * kDt);
}

// A tone with an exponential pitch glide from f0 to f1 over `seconds`, a
// linear attack and an exponential decay (time constant tau). `partials`
// adds odd harmonics at 1/k amplitude for a hollow, square-like colour.
void tone(Buffer& b, double start, double seconds, double f0, double f1, double amp, double attack, double tau,
          int partials = 1) {
  const double ratio = f1 / f0;
  const double logR = std::log(ratio);
  over(b, start, seconds, [&](int, double t) {
    const double phase = std::abs(logR) < 1e-9 ? f0 * t : f0 * seconds / logR * (std::pow(ratio, t / seconds) - 1.0);
    const double env = (t < attack ? t / attack : 1.0) * std::exp(-t / tau);
    double v = 0.0;
    for (int k = 1; k <= 2 * partials - 1; k += 2) v += std::sin(kTau * phase * k) / k;
    return amp * env * v;
  });
}

// Noise through a one-pole low-pass (cutoff in Hz), decaying with tau.
void noiseBurst(Buffer& b, double start, double seconds, double amp, double tau, double cutoff, std::uint32_t seed) {
  const double a = 1.0 - std::exp(-kTau * cutoff * kDt);
  double y = 0.0;
  over(b, start, seconds, [&](int i, double t) {
    y += a * (noise(static_cast<std::uint32_t>(i), seed) - y);
    return amp * y * std::exp(-t / tau);
  });
}

// A mechanical click: a few milliseconds of bright noise.
void click(Buffer& b, double start, double amp, std::uint32_t seed) {
  over(b, start, 0.006, [&](int i, double t) { return amp * noise(static_cast<std::uint32_t>(i), seed) * std::exp(-t / 0.0012); });
}

// A struck metal part: inharmonic partials that ring down.
void ping(Buffer& b, double start, double seconds, double f, double amp, double tau) {
  static constexpr double ratios[] = {1.0, 2.76, 5.40, 8.93};
  static constexpr double gains[] = {1.0, 0.5, 0.25, 0.12};
  for (int k = 0; k < 4; ++k) tone(b, start, seconds, f * ratios[k], f * ratios[k], amp * gains[k], 0.001, tau / (1.0 + k));
}

// Notes of equal length, each a decaying square-ish tone.
void melody(Buffer& b, double start, const std::vector<int>& notes, double step, double amp, double tau, int partials) {
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const double f = midiHz(notes[n]);
    tone(b, start + step * static_cast<double>(n), step * 1.6, f, f, amp, 0.004, tau, partials);
  }
}

void flipperUp(Buffer& b) {
  click(b, 0.0, 0.6, 1);
  tone(b, 0.0, 0.18, 150.0, 55.0, 1.0, 0.002, 0.045);
  noiseBurst(b, 0.0, 0.12, 0.8, 0.02, 900.0, 2);
  click(b, 0.035, 0.35, 3);
}

void flipperDown(Buffer& b) {
  tone(b, 0.0, 0.12, 110.0, 50.0, 0.8, 0.002, 0.03);
  noiseBurst(b, 0.0, 0.08, 0.5, 0.015, 600.0, 4);
  click(b, 0.02, 0.2, 5);
}

void plungerPull(Buffer& b) {
  // The spring's coils rasp faster and higher as it stretches.
  const double seconds = static_cast<double>(b.size()) * kDt;
  const double f0 = 180.0, f1 = 520.0;
  const double logR = std::log(f1 / f0);
  over(b, 0.0, seconds, [&](int i, double t) {
    const double phase = f0 * seconds / logR * (std::pow(f1 / f0, t / seconds) - 1.0);
    const double saw = std::sin(kTau * phase) + 0.5 * std::sin(2 * kTau * phase) + 0.33 * std::sin(3 * kTau * phase);
    const double rasp = 0.5 + 0.5 * std::sin(kTau * (18.0 * t + 20.0 * t * t));
    const double swell = 0.3 + 0.7 * t / seconds;
    return swell * (0.6 * saw * rasp + 0.25 * noise(static_cast<std::uint32_t>(i), 6));
  });
}

void plungerKick(Buffer& b) {
  click(b, 0.0, 0.5, 7);
  tone(b, 0.0, 0.25, 95.0, 40.0, 1.0, 0.002, 0.06);
  noiseBurst(b, 0.0, 0.1, 0.7, 0.02, 1500.0, 8);
  tone(b, 0.005, 0.22, 310.0, 290.0, 0.3, 0.003, 0.05, 3);
}

void ballRoll(Buffer& b) {
  // Additive noise on the loop's own harmonics (whole cycles per loop) with
  // a wobble of whole cycles: the signal is exactly periodic, so the last
  // sample runs into the first without a step. Sines come from one table
  // of a full loop period, indexed by integers, so no phase drifts.
  const std::size_t n = b.size();
  const double seconds = static_cast<double>(n) * kDt;
  std::vector<double> table(n);
  for (std::size_t j = 0; j < n; ++j) table[j] = std::sin(kTau * static_cast<double>(j) / static_cast<double>(n));
  std::uint32_t state = 12345u;
  for (std::size_t k = static_cast<std::size_t>(28.0 * seconds); k <= static_cast<std::size_t>(160.0 * seconds); ++k) {
    state = state * 1664525u + 1013904223u;
    const std::size_t phase = state % n;
    const double amp = 40.0 * seconds / static_cast<double>(k);
    std::size_t j = phase;
    for (std::size_t i = 0; i < n; ++i) {
      b[i] += amp * table[j];
      j += k;
      if (j >= n) j -= n;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double wobble = 0.25 * table[(3 * i) % n] + 0.1 * table[(7 * i + n / 6) % n];
    b[i] *= 1.0 + wobble;
  }
}

void ballLost(Buffer& b) { melody(b, 0.0, {67, 64, 60, 55}, 0.2, 0.8, 0.12, 3); }

void bonus(Buffer& b) { melody(b, 0.0, {72, 76, 79, 84}, 0.1, 0.8, 0.08, 2); }

void newBall(Buffer& b) {
  ping(b, 0.0, 0.5, 1320.0, 0.8, 0.18);
  ping(b, 0.06, 0.44, 1760.0, 0.5, 0.15);
}

void bumperHit(Buffer& b) {
  click(b, 0.0, 0.6, 9);
  tone(b, 0.0, 0.12, 180.0, 70.0, 0.9, 0.001, 0.03);
  ping(b, 0.002, 0.25, 820.0, 0.45, 0.09);
  tone(b, 0.002, 0.25, 1213.0, 1213.0, 0.2, 0.001, 0.06);
}

void slingshotHit(Buffer& b) {
  click(b, 0.0, 0.7, 10);
  noiseBurst(b, 0.0, 0.1, 0.9, 0.018, 2500.0, 11);
  tone(b, 0.0, 0.18, 230.0, 110.0, 0.8, 0.001, 0.035);
}

void targetHit(Buffer& b) {
  click(b, 0.0, 0.5, 12);
  tone(b, 0.0, 0.12, 640.0, 560.0, 0.8, 0.001, 0.02);
  tone(b, 0.0, 0.12, 140.0, 100.0, 0.5, 0.001, 0.025);
}

void rollover(Buffer& b) {
  click(b, 0.0, 0.4, 13);
  tone(b, 0.004, 0.07, 2100.0, 1900.0, 0.6, 0.001, 0.015);
}

void spinnerTick(Buffer& b) {
  click(b, 0.0, 0.8, 14);
  tone(b, 0.0, 0.03, 3100.0, 3100.0, 0.4, 0.0005, 0.004);
}

// The ball against a steel rail or post: a short bright ping.
void railHit(Buffer& b) {
  click(b, 0.0, 0.5, 21);
  ping(b, 0.0, 0.12, 1650.0, 0.5, 0.03);
}

// The ball against a rubber or a flipper bat: a dull thud.
void rubberHit(Buffer& b) {
  noiseBurst(b, 0.0, 0.08, 0.7, 0.012, 900.0, 22);
  tone(b, 0.0, 0.08, 150.0, 95.0, 0.8, 0.001, 0.018);
}

// A drop target sinking or rising: a clack and a short slide.
void targetDrop(Buffer& b) {
  click(b, 0.0, 0.7, 23);
  tone(b, 0.0, 0.1, 300.0, 180.0, 0.7, 0.001, 0.03);
  noiseBurst(b, 0.01, 0.12, 0.4, 0.04, 1800.0, 24);
}

void kickoutHole(Buffer& b) {
  tone(b, 0.0, 0.2, 80.0, 55.0, 0.7, 0.002, 0.05);
  noiseBurst(b, 0.0, 0.2, 0.5, 0.05, 700.0, 15);
  click(b, 0.24, 0.6, 16);
  tone(b, 0.24, 0.21, 120.0, 45.0, 1.0, 0.002, 0.05);
  noiseBurst(b, 0.24, 0.15, 0.6, 0.025, 1200.0, 17);
}

void coinInsert(Buffer& b) {
  ping(b, 0.0, 0.2, 2200.0, 0.7, 0.06);
  ping(b, 0.11, 0.2, 3050.0, 0.5, 0.05);
  noiseBurst(b, 0.2, 0.15, 0.3, 0.03, 3000.0, 18);
  tone(b, 0.3, 0.2, 160.0, 90.0, 0.6, 0.002, 0.04);
  click(b, 0.3, 0.3, 19);
}

void extraBall(Buffer& b) {
  melody(b, 0.0, {67, 72, 76, 79}, 0.09, 0.6, 0.1, 2);
  melody(b, 0.0, {60, 64, 67, 72}, 0.09, 0.3, 0.1, 1);
  // A held top note with vibrato.
  const double f = midiHz(84);
  over(b, 0.36, 0.54, [&](int, double t) {
    const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.2);
    return 0.6 * env * std::sin(kTau * f * t + 0.15 * std::sin(kTau * 6.0 * t));
  });
}

void tiltWarning(Buffer& b) {
  // Three pulses of a harsh low buzz.
  for (int p = 0; p < 3; ++p) tone(b, 0.2 * p, 0.15, 110.0, 110.0, 0.6, 0.003, 0.12, 8);
}

void gameOver(Buffer& b) {
  melody(b, 0.0, {72, 71, 69, 67, 65, 64}, 0.16, 0.6, 0.12, 3);
  tone(b, 0.96, 0.64, midiHz(48), midiHz(48), 0.8, 0.005, 0.25, 3);
  tone(b, 0.96, 0.64, midiHz(55), midiHz(55), 0.4, 0.005, 0.25, 2);
}

void lcdBlip(Buffer& b) { tone(b, 0.0, 0.06, 1760.0, 1760.0, 0.7, 0.001, 0.03, 4); }

void menuClick(Buffer& b) {
  click(b, 0.0, 0.4, 20);
  tone(b, 0.0, 0.04, 1050.0, 950.0, 0.7, 0.0005, 0.008);
}

// Missions: a step made, the timed phase starting, the goal reached, the goal lost.
void missionStep(Buffer& b) { melody(b, 0.0, {79, 84}, 0.05, 0.6, 0.04, 3); }

void missionStart(Buffer& b) {
  melody(b, 0.0, {60, 64, 67, 72, 76}, 0.07, 0.6, 0.07, 3);
  tone(b, 0.0, 0.6, 220.0, 880.0, 0.25, 0.01, 0.3, 2);
}

void missionComplete(Buffer& b) {
  melody(b, 0.0, {72, 72, 72, 79}, 0.11, 0.6, 0.09, 2);
  melody(b, 0.0, {60, 64, 67, 67}, 0.11, 0.3, 0.09, 1);
  const double f = midiHz(84);
  over(b, 0.44, 0.76, [&](int, double t) {
    const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.3);
    return 0.6 * env * std::sin(kTau * f * t + 0.2 * std::sin(kTau * 5.5 * t));
  });
}

void missionFail(Buffer& b) {
  melody(b, 0.0, {67, 63, 60}, 0.14, 0.6, 0.1, 3);
  tone(b, 0.42, 0.48, midiHz(48), midiHz(43), 0.7, 0.005, 0.2, 3);
}

}  // namespace

// The menu's music: four bars (A minor, F, C, G) of a soft plucked arpeggio
// over a pad, 120 beats a minute. Every note and every pad chord starts and
// ends at silence inside its own window, so the loop joins without a click.
void menuMusic(Buffer& b) {
  const double chords[4][3] = {{220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 261.63, 329.63},
                               {196.0, 246.94, 293.66}};
  const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};  // which chord note each eighth plays
  const std::size_t n = b.size();
  const double bar = static_cast<double>(n) * kDt / 4.0, eighth = bar / 8.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    const int c = std::min(3, static_cast<int>(t / bar));
    const double inBar = t - c * bar;
    // The pad swells and fades within its bar.
    const double swell = std::pow(std::sin(kTau * 0.5 * inBar / bar), 2.0);
    double v = 0;
    for (double f : chords[c]) v += 0.12 * swell * (std::sin(kTau * f * 0.5 * t) + 0.3 * std::sin(kTau * f * t));
    // The pluck of this eighth, an octave up, decaying and released to silence at its end.
    const int e = std::min(7, static_cast<int>(inBar / eighth));
    const double inNote = inBar - e * eighth;
    const double f = chords[c][order[e]] * 2.0;
    const double release = std::min(1.0, (eighth - inNote) / 0.02);
    const double attack = std::min(1.0, inNote / 0.004);
    v += 0.35 * attack * release * std::exp(-inNote * 7.0) * (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 2 * f * t));
    b[i] += v;
  }
}

const std::vector<SoundDef>& catalogue() {
  static const std::vector<SoundDef> sounds = {
      {"flipper_up", false, 0.18, 0.89, flipperUp},
      {"flipper_down", false, 0.12, 0.7, flipperDown},
      {"plunger_pull", false, 0.4, 0.6, plungerPull},
      {"plunger_kick", false, 0.25, 0.89, plungerKick},
      {"ball_roll", true, 2.0, 0.5, ballRoll},
      {"ball_lost", false, 1.0, 0.8, ballLost},
      {"bonus", false, 0.6, 0.8, bonus},
      {"new_ball", false, 0.5, 0.8, newBall},
      {"bumper_hit", false, 0.25, 0.89, bumperHit},
      {"slingshot_hit", false, 0.18, 0.89, slingshotHit},
      {"target_hit", false, 0.12, 0.8, targetHit},
      {"rollover", false, 0.08, 0.6, rollover},
      {"spinner_tick", false, 0.03, 0.5, spinnerTick},
      {"kickout_hole", false, 0.45, 0.89, kickoutHole},
      {"rail_hit", false, 0.12, 0.7, railHit},
      {"rubber_hit", false, 0.08, 0.7, rubberHit},
      {"target_drop", false, 0.15, 0.8, targetDrop},
      {"coin_insert", false, 0.5, 0.8, coinInsert},
      {"extra_ball", false, 0.9, 0.8, extraBall},
      {"tilt_warning", false, 0.6, 0.8, tiltWarning},
      {"game_over", false, 1.6, 0.8, gameOver},
      {"lcd_blip", false, 0.06, 0.5, lcdBlip},
      {"menu_click", false, 0.04, 0.6, menuClick},
      {"mission_step", false, 0.12, 0.55, missionStep},
      {"mission_start", false, 0.7, 0.8, missionStart},
      {"mission_complete", false, 1.2, 0.8, missionComplete},
      {"mission_fail", false, 0.9, 0.8, missionFail},
      {"menu_music", true, 8.0, 0.5, menuMusic},
  };
  return sounds;
}

std::vector<std::int16_t> render(const SoundDef& def) {
  Buffer b(static_cast<std::size_t>(index(def.seconds)), 0.0);
  def.synth(b);
  if (!def.loop) {
    // Short ramps so that a one-shot starts and ends at silence.
    const std::size_t in = static_cast<std::size_t>(index(0.0005));
    const std::size_t out = std::min(b.size(), static_cast<std::size_t>(index(0.005)));
    for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
  }
  double peak = 0.0;
  for (double v : b) peak = std::max(peak, std::abs(v));
  const double gain = peak > 0.0 ? def.level / peak : 0.0;
  std::vector<std::int16_t> pcm(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) pcm[i] = static_cast<std::int16_t>(std::lrint(b[i] * gain * 32767.0));
  return pcm;
}

std::string encodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out += "RIFF";
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!ok) error = std::strerror(errno);
  return std::fclose(f) == 0 && ok;
}

}  // namespace pl::sfx
