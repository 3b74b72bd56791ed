/*
 * Keeps the read marks, replay flags and seen pictures, and turns them with the cursor and names
 * into the bytes of one file and back. Encoding writes a fixed-size record followed by the two
 * lists; decoding builds everything in locals and commits it only after both lists have ended
 * properly. Loading falls back to writing the current state when the file cannot be read or
 * decoded.
 */
#include "script/system_data.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/file_util.h"
#include "foundation/little_endian.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

constexpr std::uint8_t kPrologueMask = 0x01;  // the bit of page 16383

bool InPages(int page) { return page >= 0 && page <= kMaxPage; }

// Each entry is followed by a NUL and the list by one more: "A" and "BC" become A 0 B C 0 0, and
// an empty list is a single 0. Entries must not be empty, since ReadList takes an empty string for
// the end.
void AppendList(std::vector<std::uint8_t>& out, const std::vector<std::string>& list) {
  for (const std::string& entry : list) {
    out.insert(out.end(), entry.begin(), entry.end());
    out.push_back(0);
  }
  out.push_back(0);
}

// Reads NUL-terminated strings up to an empty one; false when the bytes end first.
bool ReadList(const std::uint8_t*& at, const std::uint8_t* end, std::vector<std::string>& list) {
  for (;;) {
    const std::uint8_t* nul = std::find(at, end, 0);
    if (nul == end) return false;
    if (nul == at) {
      // Step over the closing NUL, so that the next call starts on the following list.
      ++at;
      return true;
    }
    list.emplace_back(reinterpret_cast<const char*>(at), nul - at);
    at = nul + 1;
  }
}

}  // namespace

void ResetSystemData() {
  g_SystemData.saveCursor = -1;
  std::memset(g_SystemData.readPages, 0, sizeof g_SystemData.readPages);
}

// Pages fill each byte from its highest bit down: page 10 is bit 0x80 >> 2 = 0x20 of byte 1.
void SetPageRead(int page) {
  if (InPages(page)) g_SystemData.readPages[page / 8] |= static_cast<std::uint8_t>(0x80 >> (page % 8));
}

bool IsPageRead(int page) {
  return InPages(page) && (g_SystemData.readPages[page / 8] & (0x80 >> (page % 8))) != 0;
}

void SetPrologueSkippable() { g_SystemData.readPages[kReadPageBytes - 1] |= kPrologueMask; }
bool IsPrologueSkippable() { return (g_SystemData.readPages[kReadPageBytes - 1] & kPrologueMask) != 0; }

bool ContainsNoCase(const std::vector<std::string>& list, const char* name) {
  return std::any_of(list.begin(), list.end(),
                     [name](const std::string& entry) { return platform::EqualsNoCaseAscii(entry, name); });
}

void AddSceneFlag(std::vector<std::string>& sceneFlags, const char* name) {
  if (ContainsNoCase(sceneFlags, name)) return;
  sceneFlags.push_back(platform::UpperCaseAscii(name));
}

bool IsCgSeen(const char* name) { return ContainsNoCase(g_SeenCgList, name); }

std::vector<std::uint8_t> EncodeSystemData(const SystemData& data, const std::vector<std::string>& sceneFlags,
                                           const std::vector<std::string>& seenCg) {
  // The record starts zeroed and is filled by offset. DecodeSystemData reads the same offsets, so
  // a change of layout must be made in both.
  std::vector<std::uint8_t> out(kSystemRecordSize);
  PutU32(out.data(), static_cast<std::uint32_t>(data.saveCursor));
  std::memcpy(out.data() + 4, data.familyName, kNameBytes);
  std::memcpy(out.data() + 4 + kNameBytes, data.givenName, kNameBytes);
  std::memcpy(out.data() + 4 + 2 * kNameBytes, data.readPages, kReadPageBytes);
  AppendList(out, sceneFlags);
  AppendList(out, seenCg);
  return out;
}

bool DecodeSystemData(const std::uint8_t* bytes, std::size_t size, SystemData& data,
                      std::vector<std::string>& sceneFlags, std::vector<std::string>& seenCg) {
  // The copies below read at fixed offsets, so the whole record must be there first.
  if (size < kSystemRecordSize) return false;
  SystemData read;
  read.saveCursor = static_cast<std::int32_t>(GetU32(bytes));
  std::memcpy(read.familyName, bytes + 4, kNameBytes);
  std::memcpy(read.givenName, bytes + 4 + kNameBytes, kNameBytes);
  std::memcpy(read.readPages, bytes + 4 + 2 * kNameBytes, kReadPageBytes);
  read.familyName[kNameBytes - 1] = 0;
  read.givenName[kNameBytes - 1] = 0;
  std::vector<std::string> flags, seen;
  const std::uint8_t* at = bytes + kSystemRecordSize;
  const std::uint8_t* end = bytes + size;
  if (!ReadList(at, end, flags) || !ReadList(at, end, seen)) return false;
  // The caller's data is untouched up to here. The lists are appended without a check for
  // duplicates, so a name already held appears twice.
  data = read;
  sceneFlags.insert(sceneFlags.end(), flags.begin(), flags.end());
  seenCg.insert(seenCg.end(), seen.begin(), seen.end());
  return true;
}

void LoadSystemDataFile(std::vector<std::string>& sceneFlags, const char* path) {
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(platform::ToNativePath(path));
  if (!bytes || !DecodeSystemData(bytes->data(), bytes->size(), g_SystemData, sceneFlags, g_SeenCgList))
    WriteSystemDataFile(sceneFlags, path);
}

bool WriteSystemDataFile(const std::vector<std::string>& sceneFlags, const char* path) {
  std::vector<std::uint8_t> bytes = EncodeSystemData(g_SystemData, sceneFlags, g_SeenCgList);
  return platform::WriteFileReplacing(platform::ToNativePath(path), bytes.data(), bytes.size());
}
