// Stream decoders and their byte sources. A stream control opens a sound by name, tells its PCM
// format and length, sets a channel's slot up, makes and prefills its buffer and answers the
// slot's block events; a stream reader gives it the bytes of a plain file or an archive entry.
// All run under g_SoundLock.
#pragma once

#include <cstdint>

#include "lib/combase.h"
#include "platform/audio.h"

struct StreamSlot;

// The stream objects answer no interface query: E_NOINTERFACE with a null object.
template <class I>
class CStreamObject : public CComImpl<I> {
 public:
  HRESULT QueryInterface(const IID&, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
};

struct IStreamReader : IUnknown {
  // True when opened; a reader that was open is closed first.
  virtual bool Open(const char* name) = 0;
  virtual bool Close() = 0;
  // Bytes read, 0 at the end or on failure.
  virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
  // origin 0 start, 1 current, 2 end; the new position.
  virtual std::uint32_t Seek(std::int32_t offset, int origin) = 0;
  virtual std::uint32_t Tell() = 0;
  virtual std::uint64_t GetSize() = 0;
  virtual ~IStreamReader() = default;
};

struct IStreamControl : IUnknown {
  // True when the sound was opened.
  virtual bool Open(const char* name) = 0;
  // StopAndReleaseStreamSlot of the slot; true.
  virtual bool Stop(StreamSlot* slot) = 0;
  // Speed 4096 plays as decoded. True when the slot plays.
  virtual bool Play(StreamSlot* slot, int speed, std::int32_t attenuation, std::int32_t pan, bool loop) = 0;
  virtual bool Nop() = 0;
  // Back to the first sample; true.
  virtual bool Rewind(StreamSlot* slot) = 0;
  // Decodes bytes bytes into destination, silence where the data ends; the bytes decoded.
  virtual std::uint32_t Fill(StreamSlot* slot, void* destination, std::uint32_t bytes) = 0;
  virtual const platform::WaveFormat& GetFormat() = 0;
  // Total bytes of PCM.
  virtual std::uint32_t GetLength() = 0;
  virtual IStreamReader* GetReader() = 0;
  // Event 0 refills the block at the write cursor, event 1 ends the stream; false when a
  // buffer lock failed.
  virtual bool OnBlock(StreamSlot* slot, int event) = 0;
  virtual ~IStreamControl() = default;
  // Sizes the slot's blocks and ring for the opened sound; true.
  virtual bool SetupSlot(StreamSlot* slot) = 0;
  // Fills the first four blocks; false when locking the buffer fails.
  virtual bool Prefill(StreamSlot* slot) = 0;
  // Closes the decoder and the reader.
  virtual bool Close() = 0;
};

// What every decoder shares: the slot protocol over a decoder's Decode and Rewind. A new
// control owns the reader reference it is given.
class CStreamControl : public CStreamObject<IStreamControl> {
 public:
  explicit CStreamControl(IStreamReader* reader) : m_reader(reader) {}
  ~CStreamControl() override;

  bool Stop(StreamSlot* slot) override;
  bool Play(StreamSlot* slot, int speed, std::int32_t attenuation, std::int32_t pan, bool loop) override;
  // A loop rewinds as often as one request needs, so a stream shorter than the request
  // repeats without a gap.
  std::uint32_t Fill(StreamSlot* slot, void* destination, std::uint32_t bytes) override;
  const platform::WaveFormat& GetFormat() override { return m_format; }
  IStreamReader* GetReader() override { return m_reader; }
  bool OnBlock(StreamSlot* slot, int event) override;
  bool Prefill(StreamSlot* slot) override;

 protected:
  // Decodes up to bytes bytes of PCM in the format; fewer only at the end of the data.
  virtual std::uint32_t Decode(void* destination, std::uint32_t bytes) = 0;

  platform::WaveFormat m_format;  // all zero until a sound is open
  IStreamReader* m_reader;

 private:
  // Decodes bytes bytes, silence after the end of the data; the bytes decoded.
  std::uint32_t DecodePadded(std::uint8_t* destination, std::uint32_t bytes);
  void Silence(std::uint8_t* destination, std::uint32_t bytes) const;
};
