// A small software sound device in the manner of DirectSound: PCM buffers that a mixer plays
// into one 16-bit stereo output, driven by a backend (SDL's audio callback, or a test's fake).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The PCM layout of a buffer, field for field a WAVEFORMATEX.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t cbSize = 0;
};
inline constexpr std::uint16_t kWaveFormatPcm = 1;

// Buffer status bits and play flags, as DirectSound numbers them.
inline constexpr std::uint32_t kAudioStatusPlaying = 1;
inline constexpr std::uint32_t kAudioStatusLost = 2;
inline constexpr std::uint32_t kAudioStatusLooping = 4;
inline constexpr std::uint32_t kAudioPlayLooping = 1;

// Attenuations are in hundredths of a decibel, 0 full and -10000 silent; pan runs from -10000
// (right silent) to 10000 (left silent); frequencies of 100 to 200000 Hz can be played.
inline constexpr std::int32_t kAudioVolumeMin = -10000;
inline constexpr std::int32_t kAudioPanLeft = -10000;
inline constexpr std::int32_t kAudioPanRight = 10000;
inline constexpr std::uint32_t kAudioFrequencyMin = 100;
inline constexpr std::uint32_t kAudioFrequencyMax = 200000;

// The device mixes in periods of at most this many frames.
inline constexpr int kAudioPeriodFrames = 512;

// 10^(attenuation / 2000); 0 at -10000 and below.
float AttenuationToGain(std::int32_t attenuation);

struct AudioMixer;
struct AudioVoice;

// One playing buffer. The ring's memory is written through Lock; the mixer reads it while it
// plays, so a writer keeps ahead of the play cursor. A duplicate shares the samples.
class AudioBuffer {
 public:
  ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  const WaveFormat& Format() const { return format_; }
  std::uint32_t Size() const;

  // Gives the part of the ring from offset on, split in two where it wraps (second part null
  // and 0 when it does not); false when offset or bytes lie outside the ring.
  bool Lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1,
            void** part2, std::uint32_t* bytes2);
  void Unlock(void* part1, std::uint32_t bytes1, void* part2, std::uint32_t bytes2);

  // Byte offset of the next frame to mix.
  std::uint32_t GetCurrentPosition() const;
  bool SetCurrentPosition(std::uint32_t offset);
  // Plays from the current position, once or looped (kAudioPlayLooping).
  void Play(std::uint32_t flags);
  // Stops and keeps the position.
  void Stop();
  std::uint32_t GetStatus() const;
  // Nothing can lose a software buffer; kept for the callers' restore path.
  bool Restore() { return true; }

  void SetVolume(std::int32_t attenuation);
  std::int32_t GetVolume() const;
  void SetPan(std::int32_t pan);
  // Hz; 0 goes back to the format's rate. False outside the playable range.
  bool SetFrequency(std::uint32_t hz);

 private:
  friend class AudioDevice;
  AudioBuffer(std::shared_ptr<AudioMixer> mixer, const WaveFormat& format,
              std::shared_ptr<std::vector<std::uint8_t>> samples);

  std::shared_ptr<AudioMixer> mixer_;
  WaveFormat format_;
  std::shared_ptr<std::vector<std::uint8_t>> samples_;
  std::unique_ptr<AudioVoice> voice_;
};

// Where the mixed frames go. Start calls mix from a thread of its own with at most
// kAudioPeriodFrames frames at a time until Stop returns.
class AudioBackend {
 public:
  using MixFunction = void (*)(void* context, std::int16_t* stereo, int frames);
  virtual ~AudioBackend() = default;
  virtual bool Start(std::uint32_t rate, MixFunction mix, void* context) = 0;
  virtual void Stop() = 0;
};

// Replaces the backend that AudioDevice::Open uses (null: SDL's); returns the previous one.
AudioBackend* SetAudioBackend(AudioBackend* backend);

// The output device: 16-bit stereo at one rate, with a master volume.
class AudioDevice {
 public:
  // Null when no device can be opened. The backend is SDL's audio unless a FakeAudioBackend
  // is installed.
  static std::unique_ptr<AudioDevice> Open(std::uint32_t rate);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  std::uint32_t Rate() const { return rate_; }

  // A silent, stopped buffer of bytes bytes (whole frames); null for a format that cannot be
  // played (PCM of 8 or 16 bits, 1 or 2 channels, a playable rate) or a size of no frame.
  std::unique_ptr<AudioBuffer> CreateBuffer(const WaveFormat& format, std::uint32_t bytes);
  // A new buffer on the same samples, stopped at position 0 with full volume, centred.
  std::unique_ptr<AudioBuffer> DuplicateBuffer(const AudioBuffer& original);

  // Applied to the whole mix; may be called from any thread.
  void SetMasterVolume(std::int32_t attenuation);

  // Mixes every playing buffer into frames stereo frames (what the backend calls).
  void Mix(std::int16_t* stereo, int frames);

 private:
  AudioDevice(std::uint32_t rate, std::unique_ptr<AudioBackend> owned, AudioBackend* backend);

  std::uint32_t rate_;
  std::shared_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioBackend> ownedBackend_;
  AudioBackend* backend_;
};

}  // namespace platform
