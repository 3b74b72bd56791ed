/*
 * Mixes PCM voices in software into one 16-bit stereo stream. AudioDevice::Open starts a backend
 * whose callback lands in Mix, which sums the playing voices into a float accumulator, applies the
 * master gain and clamps. An AudioBuffer is the caller's handle on one voice: it registers the
 * voice with the mixer when built and removes it when destroyed, and its controls change the voice
 * under the same lock that Mix holds while reading it.
 */
#include "platform/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/audio_sdl.h"

namespace platform {

// What the mixer knows of a buffer; guarded by AudioMixer::lock.
struct AudioVoice {
  WaveFormat format;
  // Points into the samples of the owning AudioBuffer, which keeps them alive while the voice is
  // registered.
  const std::uint8_t* data = nullptr;
  std::uint32_t frames = 0;
  bool playing = false;
  bool looping = false;
  std::uint64_t position = 0;  // frames, 32.32 fixed point
  std::uint64_t step = 0;      // frames of the buffer per device frame, 32.32
  std::uint32_t frequency = 0;  // 0: the format's rate
  std::int32_t volume = 0;
  std::int32_t pan = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

// Held by shared pointer from the device and its buffers, so a buffer that outlives the device can
// still take the lock and unregister.
struct AudioMixer {
  explicit AudioMixer(std::uint32_t rate) : rate(rate) {}

  std::mutex lock;
  const std::uint32_t rate;
  std::vector<AudioVoice*> voices;
  std::atomic<float> master{1.0f};
  // Interleaved left and right sums of one period, in 16-bit sample units. Mix uses it partly
  // outside the lock, so one mixer can serve only one Mix call at a time.
  float accumulator[2 * kAudioPeriodFrames];

  void UpdateStep(AudioVoice& voice) const {
    std::uint64_t hz = voice.frequency ? voice.frequency : voice.format.samplesPerSec;
    // A 22050 Hz buffer on a 44100 Hz device steps half a frame, 0x80000000.
    voice.step = (hz << 32) / rate;
  }
};

namespace {

AudioBackend* g_Backend = nullptr;

// Pan only quietens the opposite side: a pan of 2000 leaves the right at the volume's gain and
// multiplies the left by 0.1. Call it after changing volume or pan, as the mixer reads only the
// gains.
void UpdateGains(AudioVoice& voice) {
  float gain = AttenuationToGain(voice.volume);
  voice.gainLeft = gain * (voice.pan > 0 ? AttenuationToGain(-voice.pan) : 1.0f);
  voice.gainRight = gain * (voice.pan < 0 ? AttenuationToGain(voice.pan) : 1.0f);
}

template <int Bits>
float ReadSample(const std::uint8_t* p) {
  if constexpr (Bits == 8) {
    // 8-bit samples are centred on 128 and scaled to the 16-bit range: 0 gives -32768, 255 gives
    // 32512.
    return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
  } else {
    return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
  }
}

// Mixes frames device frames of one voice into the accumulator, linearly interpolated.
template <int Bits, int Channels>
void MixVoice(AudioVoice& voice, float* accumulator, int frames) {
  constexpr int kFrameBytes = Bits / 8 * Channels;
  constexpr int kSampleBytes = Bits / 8;
  const std::uint64_t length = static_cast<std::uint64_t>(voice.frames) << 32;
  for (int i = 0; i < frames; ++i) {
    // The remainder keeps the fraction: a 100-frame loop that reaches 100.25 resumes at 0.25.
    if (voice.position >= length) voice.position %= length;  // a loop (or a cursor moved back)
    std::uint32_t index = static_cast<std::uint32_t>(voice.position >> 32);
    std::uint32_t next = index + 1;
    // The last frame blends towards frame 0 in a loop and holds its own value otherwise, so no
    // read passes the end of the data.
    if (next == voice.frames) next = voice.looping ? 0 : index;
    const std::uint8_t* a = voice.data + static_cast<std::size_t>(index) * kFrameBytes;
    const std::uint8_t* b = voice.data + static_cast<std::size_t>(next) * kFrameBytes;
    float left = ReadSample<Bits>(a);
    float right = Channels == 2 ? ReadSample<Bits>(a + kSampleBytes) : left;
    // The cast keeps the low 32 bits, the part between two frames: 0x40000000 gives t = 0.25.
    std::uint32_t fraction = static_cast<std::uint32_t>(voice.position);
    if (fraction != 0) {
      float t = static_cast<float>(fraction) * (1.0f / 4294967296.0f);
      float nextLeft = ReadSample<Bits>(b);
      float nextRight = Channels == 2 ? ReadSample<Bits>(b + kSampleBytes) : nextLeft;
      left += (nextLeft - left) * t;
      right += (nextRight - right) * t;
    }
    accumulator[2 * i] += left * voice.gainLeft;
    accumulator[2 * i + 1] += right * voice.gainRight;
    voice.position += voice.step;
    if (voice.position >= length && !voice.looping) {  // played once: stopped at the start
      voice.playing = false;
      voice.position = 0;
      return;
    }
  }
}

// Picks the sample layout once per voice and period, which keeps format tests out of the sample
// loop. Any depth other than 8 is read as 16 bits, so IsPlayable must have passed the format.
void MixAny(AudioVoice& voice, float* accumulator, int frames) {
  bool stereo = voice.format.channels == 2;
  if (voice.format.bitsPerSample == 8) {
    stereo ? MixVoice<8, 2>(voice, accumulator, frames) : MixVoice<8, 1>(voice, accumulator, frames);
  } else {
    stereo ? MixVoice<16, 2>(voice, accumulator, frames) : MixVoice<16, 1>(voice, accumulator, frames);
  }
}

bool IsPlayable(const WaveFormat& format) {
  // The blockAlign test matters for bounds: the frame count is derived from blockAlign, but
  // MixVoice strides by channels and bits, so the two must agree (4 for 16-bit stereo).
  return format.formatTag == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8 &&
         format.samplesPerSec >= kAudioFrequencyMin && format.samplesPerSec <= kAudioFrequencyMax;
}

}  // namespace

float AttenuationToGain(std::int32_t attenuation) {
  if (attenuation <= kAudioVolumeMin) return 0.0f;
  if (attenuation >= 0) return 1.0f;
  return std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f);
}

AudioBackend* SetAudioBackend(AudioBackend* backend) { return std::exchange(g_Backend, backend); }

// AudioBuffer

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, const WaveFormat& format,
                         std::shared_ptr<std::vector<std::uint8_t>> samples)
    : mixer_(std::move(mixer)), format_(format), samples_(std::move(samples)), voice_(new AudioVoice) {
  voice_->format = format_;
  voice_->data = samples_->data();
  voice_->frames = static_cast<std::uint32_t>(samples_->size() / format_.blockAlign);
  mixer_->UpdateStep(*voice_);
  // Registration comes last, because the mixing thread can see the voice from here on.
  std::lock_guard<std::mutex> guard(mixer_->lock);
  mixer_->voices.push_back(voice_.get());
}

AudioBuffer::~AudioBuffer() {
  // This runs before voice_ is freed, and the lock waits for a period being mixed, so the mixer
  // never keeps a dangling pointer.
  std::lock_guard<std::mutex> guard(mixer_->lock);
  auto& voices = mixer_->voices;
  voices.erase(std::find(voices.begin(), voices.end(), voice_.get()));
}

std::uint32_t AudioBuffer::Size() const { return static_cast<std::uint32_t>(samples_->size()); }

bool AudioBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1,
                       void** part2, std::uint32_t* bytes2) {
  std::uint32_t size = Size();
  if (offset >= size || bytes == 0 || bytes > size) return false;
  // In a ring of 1000 bytes, offset 900 and 300 bytes give a first part of 100 and a second of 200
  // from the start.
  std::uint32_t first = std::min(bytes, size - offset);
  *part1 = samples_->data() + offset;
  *bytes1 = first;
  if (part2) *part2 = first < bytes ? samples_->data() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // A caller that passes no part2 gets false for a range that wraps, although the first part has
  // been filled in.
  return part2 || first == bytes;
}

void AudioBuffer::Unlock(void*, std::uint32_t, void*, std::uint32_t) {
  // The mixer's lock orders the writes before the next mix that reads them.
  std::lock_guard<std::mutex> guard(mixer_->lock);
}

std::uint32_t AudioBuffer::GetCurrentPosition() const {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  std::uint64_t frame = voice_->position >> 32;
  return static_cast<std::uint32_t>(frame % voice_->frames) * format_.blockAlign;
}

bool AudioBuffer::SetCurrentPosition(std::uint32_t offset) {
  if (offset >= Size()) return false;
  std::lock_guard<std::mutex> guard(mixer_->lock);
  // The division rounds down to a whole frame: offset 7 with blockAlign 4 becomes frame 1, byte 4.
  voice_->position = static_cast<std::uint64_t>(offset / format_.blockAlign) << 32;
  return true;
}

void AudioBuffer::Play(std::uint32_t flags) {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  voice_->playing = true;
  voice_->looping = (flags & kAudioPlayLooping) != 0;
}

void AudioBuffer::Stop() {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  voice_->playing = false;
}

std::uint32_t AudioBuffer::GetStatus() const {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  if (!voice_->playing) return 0;
  return kAudioStatusPlaying | (voice_->looping ? kAudioStatusLooping : 0);
}

void AudioBuffer::SetVolume(std::int32_t attenuation) {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  voice_->volume = std::clamp(attenuation, kAudioVolumeMin, 0);
  UpdateGains(*voice_);
}

std::int32_t AudioBuffer::GetVolume() const {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  return voice_->volume;
}

void AudioBuffer::SetPan(std::int32_t pan) {
  std::lock_guard<std::mutex> guard(mixer_->lock);
  voice_->pan = std::clamp(pan, kAudioPanLeft, kAudioPanRight);
  UpdateGains(*voice_);
}

bool AudioBuffer::SetFrequency(std::uint32_t hz) {
  if (hz != 0 && (hz < kAudioFrequencyMin || hz > kAudioFrequencyMax)) return false;
  std::lock_guard<std::mutex> guard(mixer_->lock);
  voice_->frequency = hz;
  mixer_->UpdateStep(*voice_);
  return true;
}

// AudioDevice

AudioDevice::AudioDevice(std::uint32_t rate, std::unique_ptr<AudioBackend> owned, AudioBackend* backend)
    : rate_(rate), mixer_(std::make_shared<AudioMixer>(rate)), ownedBackend_(std::move(owned)), backend_(backend) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::uint32_t rate) {
  if (rate < kAudioFrequencyMin || rate > kAudioFrequencyMax) return nullptr;
  std::unique_ptr<AudioBackend> owned;
  // Read once here, so replacing the backend later does not affect an open device. An installed
  // backend stays the installer's property; only the SDL one is owned.
  AudioBackend* backend = g_Backend;
  if (!backend) {
    owned = CreateSdlAudioBackend();
    backend = owned.get();
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice(rate, std::move(owned), backend));
  auto mix = [](void* context, std::int16_t* stereo, int frames) {
    static_cast<AudioDevice*>(context)->Mix(stereo, frames);
  };
  if (!backend->Start(rate, mix, device.get())) {
    // Keeps the destructor from stopping a backend that did not start.
    device->backend_ = nullptr;
    return nullptr;
  }
  return device;
}

AudioDevice::~AudioDevice() {
  // The callback uses this object and its mixer, so it has to end before the members are
  // destroyed.
  if (backend_) backend_->Stop();
}

std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(const WaveFormat& format, std::uint32_t bytes) {
  if (!IsPlayable(format) || bytes < format.blockAlign) return nullptr;
  // Silence is 0x80 in unsigned 8-bit samples and 0 in signed 16-bit ones.
  auto samples = std::make_shared<std::vector<std::uint8_t>>(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  return std::unique_ptr<AudioBuffer>(new AudioBuffer(mixer_, format, std::move(samples)));
}

std::unique_ptr<AudioBuffer> AudioDevice::DuplicateBuffer(const AudioBuffer& original) {
  return std::unique_ptr<AudioBuffer>(new AudioBuffer(mixer_, original.format_, original.samples_));
}

void AudioDevice::SetMasterVolume(std::int32_t attenuation) {
  mixer_->master.store(AttenuationToGain(attenuation), std::memory_order_relaxed);
}

void AudioDevice::Mix(std::int16_t* stereo, int frames) {
  AudioMixer& mixer = *mixer_;
  while (frames > 0) {
    // The accumulator holds one period, so 1200 frames are mixed as 512, 512 and 176.
    int period = std::min(frames, kAudioPeriodFrames);
    float* accumulator = mixer.accumulator;
    std::fill(accumulator, accumulator + 2 * period, 0.0f);
    {
      // Taken anew for each period, so control calls can get in between periods.
      std::lock_guard<std::mutex> guard(mixer.lock);
      for (AudioVoice* voice : mixer.voices) {
        if (voice->playing) MixAny(*voice, accumulator, period);
      }
    }
    float master = mixer.master.load(std::memory_order_relaxed);
    for (int i = 0; i < 2 * period; ++i) {
      // The master gain comes before the clamp: two voices at 30000 sum to 60000, which gives
      // 30000 at half gain and 32767 at full.
      long value = std::lrint(accumulator[i] * master);
      stereo[i] = static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
    }
    stereo += 2 * period;
    frames -= period;
  }
}

}  // namespace platform
