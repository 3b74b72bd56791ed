/*
 * Unpacks one stored entry into a caller's buffer of m_unpackedSize bytes by plain copy, zlib or
 * LZSS. Each reader holds a reference on the wrapped file for its whole life and rewinds it before
 * reading, so ReadAll can be repeated but moves that file's position. On the zlib path a failure
 * clears the entire buffer, partial output included, and returns 0.
 */
#include "archive/compressed_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/lzss.h"

CCompressedFileBase::CCompressedFileBase(IArchiveFile* file, std::uint64_t unpackedSize)
    : m_file(file), m_unpackedSize(unpackedSize) {
  m_file->AddRef();
}

CCompressedFileBase::~CCompressedFileBase() { m_file->Release(); }

HRESULT CCompressedFileBase::QueryInterface(const IID& iid, void** object) {
  if (iid == IID_IArchiveFile) {
    // The caller receives the wrapped file itself with a reference to release, so its reads and
    // ReadAll share one position.
    m_file->AddRef();
    *object = m_file;
    return S_OK;
  }
  return QueryOwnInterface<ICompressedFile>(this, iid, IID_ICompressedFile, object);
}

namespace {

// The whole stored entry, or nothing when the read comes out short.
bool ReadStored(IArchiveFile* file, std::vector<std::uint8_t>& bytes) {
  bytes.resize(file->GetSize());
  // The seek result is not needed: an empty CArchiveFile refuses even offset 0, yet the read then
  // gives 0 of 0 bytes and counts as complete.
  file->Seek(0, 0);
  return file->Read(bytes.data(), bytes.size()) == bytes.size();
}

// Passes produced through so that callers can return it directly. With 10 of 16 bytes produced it
// clears bytes 10 to 15; with 0 it clears everything.
std::uint64_t ZeroFillAfter(std::uint8_t* destination, std::uint64_t produced, std::uint64_t size) {
  if (produced < size) std::memset(destination + produced, 0, size - produced);
  return produced;
}

}  // namespace

std::uint64_t CFlatFile::ReadAll(void* destination) {
  m_file->Seek(0, 0);
  return m_file->Read(destination, m_unpackedSize);
}

std::uint64_t CZipFile::ReadAll(void* destination) {
  auto* out = static_cast<std::uint8_t*>(destination);
  if (m_file->GetSize() >= kStreamChunk) return InflateStreamed(out, kStreamChunk);
  std::vector<std::uint8_t> stored;
  if (!ReadStored(m_file, stored)) return ZeroFillAfter(out, 0, m_unpackedSize);

  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return ZeroFillAfter(out, 0, m_unpackedSize);
  stream.next_in = stored.data();
  stream.avail_in = static_cast<uInt>(stored.size());
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(m_unpackedSize);
  int code = inflate(&stream, Z_NO_FLUSH);
  std::uint64_t produced = stream.total_out;
  inflateEnd(&stream);
  // Success must fill the destination; only the end of the stream may come early.
  bool ok = code == Z_STREAM_END || (code == Z_OK && produced == m_unpackedSize);
  return ZeroFillAfter(out, ok ? produced : 0, m_unpackedSize);
}

std::uint64_t CZipFile::InflateStreamed(std::uint8_t* destination, std::uint64_t chunkSize) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return ZeroFillAfter(destination, 0, m_unpackedSize);
  std::vector<std::uint8_t> input(chunkSize);
  m_file->Seek(0, 0);
  std::uint64_t total = 0;
  bool ok = false;
  for (;;) {
    // Input is refilled only once used up, since inflate may stop on a full output block with
    // input left over. At the end of the file the read gives 0 bytes, inflate can make no
    // progress, and its error code ends the loop.
    if (stream.avail_in == 0) {
      stream.next_in = input.data();
      stream.avail_in = static_cast<uInt>(m_file->Read(input.data(), chunkSize));
    }
    // Once the destination is full, a spare byte tells the end of the stream from output that
    // has no room.
    std::uint8_t spare;
    // If each block fills, 40000 unpacked bytes are offered as 32768, then 7232, then no room,
    // which switches to the spare byte.
    std::uint64_t room = std::min<std::uint64_t>(kOutputBlock, m_unpackedSize - total);
    stream.next_out = room ? destination + total : &spare;
    stream.avail_out = room ? static_cast<uInt>(room) : 1;
    int code = inflate(&stream, Z_NO_FLUSH);
    std::uint64_t made = (room ? room : 1) - stream.avail_out;
    // A byte landing in spare proves the stream is longer than the destination, so ok stays false
    // and the result is 0.
    if (room == 0 && made > 0) break;
    total += made;
    if (code == Z_STREAM_END) {
      ok = true;
      break;
    }
    if (code != Z_OK) break;
  }
  inflateEnd(&stream);
  return ZeroFillAfter(destination, ok ? total : 0, m_unpackedSize);
}

std::uint64_t CEggFile::ReadAll(void* destination) {
  auto* out = static_cast<std::uint8_t*>(destination);
  std::vector<std::uint8_t> stored;
  if (!ReadStored(m_file, stored)) return ZeroFillAfter(out, 0, m_unpackedSize);
  // A failed decode and a stream that decodes to nothing both come back as 0.
  std::optional<std::size_t> produced = DecodeLzss(out, m_unpackedSize, stored.data(), stored.size());
  return produced ? *produced : 0;
}
