#include "sound/stream_ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>

#include "sound/sound_state.h"
#include "sound/stream_slot.h"

// What vorbisfile gets as its data source: the decoder, and behind it the way back to the
// control and through it to the reader.
struct OggDecoderState {
  OggVorbis_File file;
  CStreamControl_Ogg* control;
};

namespace {

constexpr int kMaxHolesPerRequest = 16;
constexpr int kBlocksPerRing = 8;

IStreamReader* ReaderOf(void* source) { return static_cast<OggDecoderState*>(source)->control->GetReader(); }

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  std::uint64_t bytes = std::min<std::uint64_t>(static_cast<std::uint64_t>(size) * count, UINT32_MAX);
  return ReaderOf(source)->Read(buffer, static_cast<std::uint32_t>(bytes)) / size;
}

// Always 0, so every source counts as seekable.
int SeekCallback(void* source, ogg_int64_t offset, int origin) {
  if (origin >= 0 && origin <= 2) ReaderOf(source)->Seek(static_cast<std::int32_t>(offset), origin);
  return 0;
}

int CloseCallback(void*) { return 0; }

long TellCallback(void* source) { return static_cast<std::int32_t>(ReaderOf(source)->Tell()); }

constexpr ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}  // namespace

CStreamControl_Ogg::CStreamControl_Ogg(IStreamReader* reader) : CStreamControl(reader), m_state(new OggDecoderState{}) {}

CStreamControl_Ogg::~CStreamControl_Ogg() {
  ov_clear(&m_state->file);
  m_reader->Close();
}

bool CStreamControl_Ogg::Open(const char* name) {
  if (!m_reader->Open(name)) return false;
  m_state->control = this;
  if (ov_open_callbacks(m_state.get(), &m_state->file, nullptr, 0, kCallbacks) != 0) {
    Close();
    return false;
  }
  vorbis_info* info = ov_info(&m_state->file, -1);
  if (!info) return false;
  m_format = platform::WaveFormat{};
  m_format.formatTag = platform::kWaveFormatPcm;
  m_format.channels = static_cast<std::uint16_t>(info->channels);
  m_format.samplesPerSec = static_cast<std::uint32_t>(info->rate);
  m_format.bitsPerSample = 16;
  m_format.blockAlign = static_cast<std::uint16_t>(2 * m_format.channels);
  m_format.avgBytesPerSec = m_format.blockAlign * m_format.samplesPerSec;
  ogg_int64_t samples = ov_pcm_total(&m_state->file, -1);
  m_length = samples > 0 ? static_cast<std::uint32_t>(samples * m_format.blockAlign) : 0;
  return true;
}

bool CStreamControl_Ogg::Rewind(StreamSlot*) {
  // A stream of no length is never decoded (its slot has nothing to fill), so there is nothing to
  // go back to; and a seek in a damaged one can set the decoder up anew, once per link it crosses.
  if (m_length > 0) ov_pcm_seek(&m_state->file, 0);
  return true;
}

bool CStreamControl_Ogg::SetupSlot(StreamSlot* slot) {
  slot->flags = 0;
  slot->total = slot->left = m_length;
  std::uint64_t align = m_format.blockAlign;
  std::uint64_t block = static_cast<std::uint64_t>(m_format.samplesPerSec) * align * g_StreamSize / kBlocksPerRing;
  if (align) block = (block + align - 1) / align * align;
  if (block * kBlocksPerRing > UINT32_MAX) block = 0;  // no such buffer can be made
  slot->block = static_cast<std::uint32_t>(block);
  slot->ring = static_cast<std::uint32_t>(block * kBlocksPerRing);
  return true;
}

bool CStreamControl_Ogg::Close() {
  ov_clear(&m_state->file);
  m_reader->Close();
  return true;
}

std::uint32_t CStreamControl_Ogg::Decode(void* destination, std::uint32_t bytes) {
  auto* out = static_cast<char*>(destination);
  std::uint32_t done = 0;
  int holes = 0;
  while (done < bytes) {
    int bitstream = 0;
    int request = static_cast<int>(std::min<std::uint32_t>(bytes - done, INT_MAX));
    long got = ov_read(&m_state->file, out + done, request, 0, 2, 1, &bitstream);
    if (got == OV_HOLE && ++holes <= kMaxHolesPerRequest) continue;
    if (got <= 0) break;
    done += static_cast<std::uint32_t>(got);
  }
  return done;
}

IStreamControl* CreateOggStreamControl(IStreamReader* reader) { return new CStreamControl_Ogg(reader); }
