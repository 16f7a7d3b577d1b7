/*
 * Plays voices through OpenAL, either on the default sound device or on a loopback device that
 * renders into memory. A voice pairs one AL source with the clip it plays; sources are recycled
 * through an idle list, and each clip's samples are uploaded once into a buffer shared by its
 * voices. Methods that touch AL state first make this backend's context current. advance() must be
 * called regularly in both modes: it frees buffers of dropped clips, and in loopback mode it also
 * renders the audio for the elapsed time.
 */
#include "platform/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/audio/voice_slots.h"
#include "platform/engine/log.h"

namespace pl::audio {

namespace {

// OpenAL Soft mixes at most this many sources by default.
constexpr std::uint32_t kMaxVoices = 255;

// The clip reference keeps the matching ClipBuffer from expiring while its buffer is attached to
// the source.
struct AlVoice {
  ALuint source = 0;
  ClipPtr clip;
};

// The weak pointer lets the cache notice that a clip is gone without keeping it alive itself.
struct ClipBuffer {
  std::weak_ptr<const Clip> clip;
  ALuint buffer = 0;
};

// Stands in for the ALSA library's error printer.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// While OpenAL Soft probes for a device, it and the ALSA library it loads
// print their failures (a dozen lines when there is no sound card); the game
// says in one line of its own what it does instead. A user who sets
// ALSOFT_LOGLEVEL to debug sound gets every library's lines back.
void quietSoundLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  if (std::getenv("ALSOFT_LOGLEVEL")) return;
  // The last argument 0 means an existing value is not overwritten. This has to happen before
  // OpenAL is first used, as the library reads the variable when it starts up.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // The library OpenAL Soft itself loads; it stays loaded for it.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW)) {
    using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetPrinter = int (*)(Printer);
    if (auto set = reinterpret_cast<SetPrinter>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsa);
  }
}

}  // namespace

// Owns the device, the context and the AL objects made in it. The open functions fill it step by
// step and simply drop it on failure, so the destructor has to cope with a null device or context.
struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int rate = 0;
  int channelCount = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  // Interleaved loopback output, which grows until clearCaptured().
  std::vector<float> capture;
  // Fraction of a frame left over from earlier advance() calls, from 0 up to but not including 1.
  double pendingFrames = 0;
  detail::VoiceSlots<AlVoice> voices{kMaxVoices};
  std::vector<ALuint> idleSources;
  std::unordered_map<std::uint64_t, ClipBuffer> buffers;
  bool warnedSources = false;

  // The order matters: AL refuses to delete a buffer that is still attached to a source, so
  // sources are emptied and deleted first. The context is then released before it is destroyed,
  // and the device closes last.
  ~Impl() {
    if (context) {
      alcMakeContextCurrent(context);
      voices.forEach([](AlVoice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
      });
      for (ALuint s : idleSources) alDeleteSources(1, &s);
      for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // The current context is shared by the whole process, so another backend may have switched it
  // since the last call.
  void current() const { alcMakeContextCurrent(context); }

  // Returns the clip's AL buffer, uploading it on first use, or 0 on failure. The key is the
  // clip's id rather than its address, since a new clip could be given the address of a freed one.
  ALuint bufferFor(const ClipPtr& clip) {
    auto it = buffers.find(clip->id());
    if (it != buffers.end()) return it->second.buffer;
    ALuint buffer = 0;
    // Clears any older error, so the check below reports only on this upload.
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of 44100 Hz stereo is 88200 samples, or 176400 bytes.
    alBufferData(buffer, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
    // A failed upload is not cached, so the next start of the clip tries again.
    if (alGetError() != AL_NO_ERROR) {
      log::error("audio: cannot upload clip '", clip->name(), "' to the sound device");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers.emplace(clip->id(), ClipBuffer{clip, buffer});
    return buffer;
  }

  // Buffers of clips nobody holds any more; a clip in a voice is still held by that voice.
  void releaseUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        // erase() returns the next entry, so the iterator moves on by itself only in the other
        // branch.
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Gives out an idle source before making a new one, or 0 when the device has none left. An idle
  // source still has the gain, pitch, loop and placement of its last voice, which is why
  // startVoice() sets each of them.
  ALuint takeSource() {
    if (!idleSources.empty()) {
      const ALuint s = idleSources.back();
      idleSources.pop_back();
      return s;
    }
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedSources) log::warn("audio: the sound device has no more sources");
      warnedSources = true;
      return 0;
    }
    return s;
  }

  static void place(ALuint source, bool spatial, Vec3 p) {
    // 2D voices sit on the listener; spatial ones convert from the engine's
    // left-handed frame (+Z forward) to OpenAL's right-handed one (-Z forward).
    alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // Rolloff 0 switches off distance attenuation for 2D voices. For spatial ones only z changes
    // sign: (1, 2, 3) becomes (1, 2, -3).
    alSourcef(source, AL_ROLLOFF_FACTOR, spatial ? 1.0f : 0.0f);
    if (spatial)
      alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
    else
      alSource3f(source, AL_POSITION, 0, 0, 0);
  }
};

// Both open functions end here with a working context. The distance model belongs to the context,
// so it is set once for either kind of device.
OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->current();
  // A new source is made only for a voice that finds the idle list empty, so there are no more
  // sources than voice slots and this capacity is enough.
  impl_->idleSources.reserve(kMaxVoices);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(std::string& error) {
  quietSoundLibraries();
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    error = "audio: no sound device (OpenAL found none to open)";
    return nullptr;
  }
  // From here on, an early return destroys impl, which closes the device and any context already
  // made.
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    error = "audio: the sound device refused a context (OpenAL)";
    return nullptr;
  }
  ALCint frequency = 0;
  // Asks for the rate the device really runs at, since none was requested. The channel count below
  // is a fixed 2, not a queried value.
  alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &frequency);
  impl->rate = frequency;
  impl->channelCount = 2;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, int channels, std::string& error) {
  quietSoundLibraries();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "audio: OpenAL has no ALC_SOFT_loopback extension";
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    error = "audio: loopback rendering supports 1 or 2 channels, not " + std::to_string(channels);
    return nullptr;
  }
  // Extension functions are not linked directly; they are looked up at run time and may be null,
  // so all three are checked before use.
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto impl = std::make_unique<Impl>();
  impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoop || !supported || !impl->renderSamples) {
    error = "audio: OpenAL loopback functions are missing";
    return nullptr;
  }
  impl->device = openLoop(nullptr);
  if (!impl->device) {
    error = "audio: cannot open an OpenAL loopback device";
    return nullptr;
  }
  const ALCenum layout = channels == 2 ? ALC_STEREO_SOFT : ALC_MONO_SOFT;
  // The format can only be tested on an open device, and has to be accepted before a context is
  // requested with it.
  if (!supported(impl->device, sampleRate, layout, ALC_FLOAT_SOFT)) {
    error = "audio: loopback format " + std::to_string(sampleRate) + " Hz × " + std::to_string(channels) +
            " float is not supported";
    return nullptr;
  }
  // Pairs of attribute and value, ended by 0. They fix the sample layout that renderFrames() later
  // writes into the capture buffer.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,            sampleRate, 0};
  impl->context = alcCreateContext(impl->device, attributes);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    error = "audio: the loopback device refused a context";
    return nullptr;
  }
  impl->loopback = true;
  impl->rate = sampleRate;
  impl->channelCount = channels;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

// Takes the buffer first, then a voice slot, then a source, so a failed upload uses up no slot and
// a missing source gives its slot back.
VoiceId OpenAlBackend::startVoice(const ClipPtr& clip, const VoiceParams& params) {
  if (!clip) return kNoVoice;
  impl_->current();
  const ALuint buffer = impl_->bufferFor(clip);
  if (!buffer) return kNoVoice;
  AlVoice* v = nullptr;
  const VoiceId id = impl_->voices.add(v);
  if (id == kNoVoice) return kNoVoice;
  v->source = impl_->takeSource();
  if (!v->source) {
    impl_->voices.remove(id);
    return kNoVoice;
  }
  v->clip = clip;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(v->source, AL_GAIN, params.gain);
  alSourcef(v->source, AL_PITCH, params.pitch);
  alSourcei(v->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  Impl::place(v->source, params.spatial, params.position);
  // Starts only after all settings are in place, so the first mixed samples already use them.
  alSourcePlay(v->source);
  return id;
}

void OpenAlBackend::stopVoice(VoiceId voice) {
  AlVoice* v = impl_->voices.find(voice);
  if (!v) return;
  impl_->current();
  alSourceStop(v->source);
  // Detaching the buffer lets releaseUnusedBuffers() delete it later; the source itself is kept
  // for the next voice.
  alSourcei(v->source, AL_BUFFER, 0);
  impl_->idleSources.push_back(v->source);
  v->source = 0;
  v->clip.reset();
  impl_->voices.remove(voice);
}

void OpenAlBackend::pauseVoice(VoiceId voice) {
  if (AlVoice* v = impl_->voices.find(voice)) {
    impl_->current();
    alSourcePause(v->source);
  }
}

void OpenAlBackend::resumeVoice(VoiceId voice) {
  AlVoice* v = impl_->voices.find(voice);
  if (!v) return;
  impl_->current();
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // alSourcePlay() on a playing source would restart it from the beginning, and on a stopped one
  // would play it again, so only a paused source is resumed.
  if (state == AL_PAUSED) alSourcePlay(v->source);
}

void OpenAlBackend::setVoiceGain(VoiceId voice, float gain) {
  if (AlVoice* v = impl_->voices.find(voice)) {
    impl_->current();
    alSourcef(v->source, AL_GAIN, gain);
  }
}

void OpenAlBackend::setVoicePitch(VoiceId voice, float pitch) {
  if (AlVoice* v = impl_->voices.find(voice)) {
    impl_->current();
    alSourcef(v->source, AL_PITCH, pitch);
  }
}

void OpenAlBackend::setVoiceLoop(VoiceId voice, bool loop) {
  if (AlVoice* v = impl_->voices.find(voice)) {
    impl_->current();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenAlBackend::setVoicePosition(VoiceId voice, bool spatial, Vec3 position) {
  if (AlVoice* v = impl_->voices.find(voice)) {
    impl_->current();
    Impl::place(v->source, spatial, position);
  }
}

// Paused counts as active; otherwise the mixer's reap() would discard paused voices. A source that
// played to its end reports AL_STOPPED and so is inactive.
bool OpenAlBackend::voiceActive(VoiceId voice) const {
  const AlVoice* v = impl_->voices.find(voice);
  if (!v) return false;
  impl_->current();
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::setListenerGain(float gain) {
  impl_->current();
  alListenerf(AL_GAIN, gain);
}

// Flips z just as place() does, so the listener and the spatial voices share one frame.
void OpenAlBackend::setListenerPosition(Vec3 position) {
  impl_->current();
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
}

void OpenAlBackend::advance(double seconds) {
  impl_->current();
  // Runs before the early return, so buffers are also freed on a real device, which mixes on its
  // own clock.
  impl_->releaseUnusedBuffers();
  if (!impl_->loopback || seconds <= 0) return;
  // Carries the fraction over so rounding does not add up: at 44100 Hz, steps of 0.016 s are 705.6
  // frames each, so the first call renders 705 and the second 706.
  impl_->pendingFrames += seconds * impl_->rate;
  const double whole = std::floor(impl_->pendingFrames);
  impl_->pendingFrames -= whole;
  renderFrames(static_cast<std::size_t>(whole));
}

bool OpenAlBackend::isLoopback() const { return impl_->loopback; }

// Appends to the capture buffer. The count is in frames, so 705 stereo frames add 1410 floats;
// voices on a loopback device move forward only through this rendering.
void OpenAlBackend::renderFrames(std::size_t frames) {
  if (!impl_->loopback || frames == 0) return;
  impl_->current();
  const std::size_t at = impl_->capture.size();
  impl_->capture.resize(at + frames * static_cast<std::size_t>(impl_->channelCount));
  // The pointer is taken after resize(), which may have moved the data.
  impl_->renderSamples(impl_->device, impl_->capture.data() + at, static_cast<ALCsizei>(frames));
}

// A view into the capture buffer, valid only until more frames are rendered or the buffer is
// cleared.
std::span<const float> OpenAlBackend::captured() const { return impl_->capture; }

// The fraction in pendingFrames stays, so the timing of later frames is not disturbed.
void OpenAlBackend::clearCaptured() { impl_->capture.clear(); }

int OpenAlBackend::sampleRate() const { return impl_->rate; }

int OpenAlBackend::channels() const { return impl_->channelCount; }

}  // namespace pl::audio
