/*
 * Turns the running scene into a slot file and back. Saving scales a thumbnail, encodes it with
 * the page, the state records and the number variables of the snapshot, and hands the bytes over
 * to be written as a whole. Loading parses the file into locals first and touches the globals only
 * once everything has been read. The dialog's calls read just the start of a slot, and a comment
 * is changed in place. Encoder, decoder and header reader share the offsets below and must change
 * together.
 */
#include "script/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "dxdraw/sprite.h"
#include "dxdraw/surface.h"
#include "foundation/exception.h"
#include "foundation/file_util.h"
#include "foundation/little_endian.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/owned_views.h"
#include "script/script_image.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace {

// Each part starts where the one before ends: 4 + 36 comment bytes = 40, 40 + 8 times of 2 bytes =
// 56, 56 + a 4-byte page = 60.
constexpr std::size_t kCommentOffset = 4;
constexpr std::size_t kTimeOffset = 40;
constexpr std::size_t kPageOffset = 56;
constexpr std::size_t kThumbnailOffset = 60;
// 560 bytes a row × 105 rows = 58,800. With its header the picture ends at 58,900, and the rest of
// the 65,636-byte block stays zero.
constexpr std::size_t kThumbnailPixelBytes = kThumbnailWidth * 4 * kThumbnailHeight;
// This order is the order in the file, so rearranging it would load old saves into the wrong
// records. DecodeSave counts on five entries.
StateRecord* const kRecords[] = {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State};

void PutCString(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// A NUL-terminated string from at; none when the bytes end first.
std::optional<std::string> TakeCString(const std::uint8_t*& at, const std::uint8_t* end) {
  const std::uint8_t* nul = std::find(at, end, 0);
  if (nul == end) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(at), nul - at);
  // Moves the caller's position past the NUL, ready for the next field; on failure it is left
  // alone.
  at = nul + 1;
  return text;
}

// The thumbnail's source: thumb/ + the first three characters of a shown GRP picture when the
// script archive has it as TIFF or PNG (held in loaded), else the scene picture as last shown.
DxDraw::DxSurface* ThumbnailSource(SurfacePtr& loaded) {
  if (g_GrpState.state == 2 && g_ScriptArchive) {
    // strnlen keeps a name shorter than three characters from being read past its NUL.
    std::string base = "thumb/" + std::string(g_GrpState.name, strnlen(g_GrpState.name, 3));
    if (g_ScriptArchive->Exists((base + ".tif").c_str()) || g_ScriptArchive->Exists((base + ".png").c_str()))
      loaded.reset(LoadScriptImage(g_ScriptArchive, base.c_str(), true, false));
  }
  if (loaded) return loaded.get();
  return g_BackgroundSprite ? g_BackgroundSprite->image : nullptr;
}

// The 40-byte header and the bottom-up pixels of the 140×105 thumbnail; zeros without a source.
std::vector<std::uint8_t> MakeThumbnail() {
  std::vector<std::uint8_t> out(kInfoHeaderBytes + kThumbnailPixelBytes, 0);
  // Owns a picture loaded from the archive and must outlive source, which may point into it. A
  // background sprite's image is only borrowed.
  SurfacePtr loaded;
  DxDraw::DxSurface* source = ThumbnailSource(loaded);
  SurfacePtr thumbnail(DxDraw::CreateSurface(32));
  if (source && thumbnail && thumbnail->Create(kThumbnailWidth, kThumbnailHeight)) {
    RECT to{0, 0, kThumbnailWidth, kThumbnailHeight};
    RECT from{0, 0, source->Width(), source->AbsHeight()};
    thumbnail->Stretch(&to, source, &from);
    thumbnail->GetHeaderBytes(out.data());
    std::memcpy(out.data() + kInfoHeaderBytes, thumbnail->Bits(), kThumbnailPixelBytes);
  }
  return out;
}

// The first count bytes of the slot.
bool ReadSlotStart(int slot, void* out, std::size_t count) {
  platform::File file;
  if (!file.Open(platform::ToNativePath(SaveSlotPath(slot)), platform::File::Mode::Read)) return false;
  // A file shorter than count then leaves zeros at the end instead of stale bytes, and still
  // counts as read.
  std::memset(out, 0, count);
  file.Read(out, static_cast<std::int64_t>(count));
  return true;
}

void DecodeHeader(const std::uint8_t* bytes, SaveSlotHeader* header) {
  header->reserved = GetU32(bytes);
  std::memcpy(header->comment, bytes + kCommentOffset, kSaveCommentBytes);
  // The file need not hold a NUL within the 36 bytes, so one is forced.
  header->comment[kSaveCommentBytes - 1] = 0;
  // The day of the week stands between month and day, in the same order as EncodeSave writes it.
  std::uint16_t* fields[] = {&header->year, &header->month, &header->dayOfWeek, &header->day,
                             &header->hour, &header->minute, &header->second, &header->milliseconds};
  for (int i = 0; i < 8; ++i) *fields[i] = GetU16(bytes + kTimeOffset + 2 * i);
}

}  // namespace

std::string SaveSlotPath(int slot) { return FormatString("save/save%02d.dat", slot); }

std::vector<std::uint8_t> EncodeSave(const char* comment, const std::uint8_t* thumbnail) {
  // The zero fill supplies the reserved word, the NUL after the comment and the unused end of the
  // thumbnail area.
  std::vector<std::uint8_t> out(kSaveBlockBytes, 0);
  std::string_view text = comment ? comment : "";
  std::memcpy(out.data() + kCommentOffset, text.data(), platform::CharBoundaryPrefix(text, kSaveCommentBytes - 1));
  platform::LocalTime now = platform::GetLocalTime();
  const int fields[] = {now.year, now.month, now.dayOfWeek, now.day, now.hour, now.minute, now.second, now.milliseconds};
  for (int i = 0; i < 8; ++i) PutU16(out.data() + kTimeOffset + 2 * i, static_cast<std::uint16_t>(fields[i]));
  PutU32(out.data() + kPageOffset, static_cast<std::uint32_t>(g_CurrentPage));
  std::memcpy(out.data() + kThumbnailOffset, thumbnail, kInfoHeaderBytes + kThumbnailPixelBytes);
  // The records are stored as raw memory, so the layout of StateRecord is part of the file format.
  for (const StateRecord* record : kRecords) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
    out.insert(out.end(), bytes, bytes + sizeof(StateRecord));
  }
  out.push_back(0);  // the backlog part is always written empty
  for (const auto& [hash, entry] : g_VariableSnapshot) {
    // Only entries of type 0 are stored, each as name, NUL and a 4-byte number; other types are
    // left out.
    if (entry->type != 0) continue;
    PutCString(out, entry->name);
    std::uint8_t value[4];
    PutU32(value, static_cast<std::uint32_t>(entry->value.number));
    out.insert(out.end(), value, value + 4);
  }
  // An empty name ends the list, which is how DecodeSave finds its end.
  out.push_back(0);
  return out;
}

int SaveGame(const char* path, const char* comment) {
  std::vector<std::uint8_t> thumbnail = MakeThumbnail();
  std::vector<std::uint8_t> bytes = EncodeSave(comment, thumbnail.data());
  return platform::WriteFileReplacing(platform::ToNativePath(path), bytes.data(), bytes.size()) ? 1 : 0;
}

int SaveToSlot(int slot, const char* comment) { return SaveGame(SaveSlotPath(slot).c_str(), comment); }

// The new save is written under its own name first, so a failed write leaves the history as it
// was.
int QuickSave() {
  const std::string quick = platform::ToNativePath("save/quick.dat");
  if (!SaveGame("save/quick.dat", "")) return 0;
  std::string last = platform::ToNativePath(SaveSlotPath(kLastQuickSlot));
  // Slot 99 is dropped to make room. The moves then run from 98 down to 91, so each target has
  // been vacated before its turn.
  if (platform::IsFile(last) && !platform::RemoveFile(last)) return 0;
  // A rename never replaces a file, so a slot that could not move keeps its save.
  for (int slot = kLastQuickSlot - 1; slot >= kFirstQuickSlot; --slot)
    platform::RenameNoReplace(platform::ToNativePath(SaveSlotPath(slot)), platform::ToNativePath(SaveSlotPath(slot + 1)));
  // If slot 91 could not be moved up, this rename fails too and the new save stays in quick.dat.
  return platform::RenameNoReplace(quick, platform::ToNativePath(SaveSlotPath(kFirstQuickSlot))) ? 1 : 0;
}

bool DecodeSave(const std::uint8_t* bytes, std::size_t size) {
  // Guarantees the block and the five records, so the fixed offsets below need no further checks.
  if (size < kSaveBlockBytes + 5 * sizeof(StateRecord)) return false;
  StateRecord records[5];
  std::memcpy(records, bytes + kSaveBlockBytes, sizeof records);
  // A damaged name without a NUL would otherwise be read past its end later.
  for (StateRecord& record : records) record.name[sizeof record.name - 1] = 0;
  const std::uint8_t* at = bytes + kSaveBlockBytes + sizeof records;
  const std::uint8_t* end = bytes + size;
  std::vector<std::string> texts;
  for (;;) {
    std::optional<std::string> text = TakeCString(at, end);
    if (!text) return false;
    // The first empty string closes the backlog part. EncodeSave writes just that one NUL, so its
    // files give no texts.
    if (text->empty()) break;
    texts.push_back(std::move(*text));
  }
  std::vector<std::pair<std::string, std::int32_t>> variables;
  for (;;) {
    std::optional<std::string> name = TakeCString(at, end);
    if (!name) return false;
    if (name->empty()) break;
    // The name may end right at the end of the file; without this test the number would be read
    // past it.
    if (end - at < 4) return false;
    variables.emplace_back(std::move(*name), static_cast<std::int32_t>(GetU32(at)));
    at += 4;
  }

  // Nothing fails by return from here on: the refusals all come before the first global is
  // written.
  for (int i = 0; i < 5; ++i) *kRecords[i] = records[i];
  g_Backlog.clear();
  for (std::string& text : texts) g_Backlog.push_back({std::move(text), {}});
  // Cleared first, so variables missing from the save do not survive the load. The snapshot is
  // taken after the loaded values are in.
  g_Variables.Clear();
  for (const auto& [name, value] : variables) g_Variables.SetInt(name, value);
  SaveVariableSnapshot();
  g_StartPage = static_cast<std::int32_t>(GetU32(bytes + kPageOffset));
  return true;
}

bool LoadGame(int slot) {
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(platform::ToNativePath(SaveSlotPath(slot)));
  if (bytes && DecodeSave(bytes->data(), bytes->size())) return true;
  DebugPrintf("LoadGame: slot %d cannot be read\n", slot);
  return false;
}

bool SaveSlotExists(int slot) { return FileExists(SaveSlotPath(slot).c_str()); }

int ReadSaveHeader(int slot, SaveSlotHeader* header) {
  std::uint8_t bytes[kSaveHeaderBytes];
  if (!ReadSlotStart(slot, bytes, sizeof bytes)) return 0;
  DecodeHeader(bytes, header);
  return 1;
}

int ReadSaveThumbnail(int slot, std::uint8_t* buffer, SaveSlotHeader* header) {
  // 60 + 65,576 bytes is the whole block, so the header comes from the same read as the picture.
  std::vector<std::uint8_t> start(kThumbnailOffset + kSaveThumbnailBytes);
  if (!ReadSlotStart(slot, start.data(), start.size())) return 0;
  std::memcpy(buffer, start.data() + kThumbnailOffset, kSaveThumbnailBytes);
  if (header) DecodeHeader(start.data(), header);
  return 1;
}

// Returns 0 on success and -1 on failure, unlike the 1 and 0 of the other calls here.
int DeleteSaveSlot(int slot) { return platform::RemoveFile(platform::ToNativePath(SaveSlotPath(slot))) ? 0 : -1; }

void SetSaveComment(int slot, const char* comment) {
  platform::File file;
  if (!file.Open(platform::ToNativePath(SaveSlotPath(slot)), platform::File::Mode::ReadWrite)) return;
  std::uint8_t header[kSaveHeaderBytes] = {};
  // A file too short for a full header is left untouched.
  if (file.Read(header, sizeof header) != static_cast<std::int64_t>(sizeof header)) return;
  // All 36 bytes are cleared, so a shorter comment leaves no tail of the old one and always ends
  // in a NUL.
  std::memset(header + kCommentOffset, 0, kSaveCommentBytes);
  std::string_view text = comment ? comment : "";
  std::memcpy(header + kCommentOffset, text.data(), platform::CharBoundaryPrefix(text, kSaveCommentBytes - 1));
  // Reading moved the file position, hence the seek. The reserved word and the save time go back
  // unchanged.
  if (file.Seek(0, platform::File::Origin::Begin) == 0) file.Write(header, sizeof header);
}

// Slot 91 is the newest, so the first hit going up is the answer; when 91 exists the result is 90.
int FindQuickSaveSlot() {
  for (int slot = kFirstQuickSlot; slot <= kLastQuickSlot; ++slot)
    if (SaveSlotExists(slot)) return slot - 1;
  return -1;
}
