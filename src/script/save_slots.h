// Save slot files "save/save%02d.dat", slots 1 to 99 (91 to 99 the quick-save history, 91 the
// newest): a 65,636-byte block (reserved word, comment, save time, page, the 140×105 thumbnail
// header and bottom-up pixels), the five scene state records, a backlog part and the snapshot
// variables. Saves are written whole or not at all; a damaged slot is refused without a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kFirstQuickSlot = 91;
inline constexpr int kLastQuickSlot = 99;
inline constexpr int kThumbnailWidth = 140;
inline constexpr int kThumbnailHeight = 105;
inline constexpr std::size_t kSaveCommentBytes = 36;  // 35 bytes and a NUL
inline constexpr std::size_t kSaveHeaderBytes = 56;
inline constexpr std::size_t kSaveThumbnailBytes = 65576;  // header at 60 and the pixels after it
inline constexpr std::size_t kSaveBlockBytes = 65636;

// The first 56 bytes of a slot (the page follows them), read on their own by the save and load
// dialog.
struct SaveSlotHeader {
  std::uint32_t reserved;
  char comment[kSaveCommentBytes];
  std::uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

// "save/save%02d.dat" of the slot.
std::string SaveSlotPath(int slot);

// The file's bytes for the current page, records and snapshot; the comment cut to 35 bytes at a
// character boundary. thumbnail holds the 40-byte header and 560 × 105 pixel bytes.
std::vector<std::uint8_t> EncodeSave(const char* comment, const std::uint8_t* thumbnail);

// Writes one save file; 1 on success, 0 when it cannot be written whole (an old file stays).
int SaveGame(const char* path, const char* comment);
int SaveToSlot(int slot, const char* comment);
// Saves to save/quick.dat, then moves the quick slots up by one and makes it slot 91; 1 on success.
int QuickSave();

// Reads the slot into the records, the backlog and the variables and sets g_StartPage; false,
// with nothing changed, when the file cannot be read or is damaged.
bool LoadGame(int slot);
// Parses a whole file into the game's state; false (nothing changed) for a damaged one.
bool DecodeSave(const std::uint8_t* bytes, std::size_t size);

bool SaveSlotExists(int slot);
int ReadSaveHeader(int slot, SaveSlotHeader* header);
// kSaveThumbnailBytes into buffer, and the header too when one is given, from the one read.
int ReadSaveThumbnail(int slot, std::uint8_t* buffer, SaveSlotHeader* header = nullptr);
int DeleteSaveSlot(int slot);
// Rewrites only the comment bytes 4 to 39; nothing when the file cannot be opened.
void SetSaveComment(int slot, const char* comment);
// The list index (slot - 1) of the newest quick save, or -1.
int FindQuickSaveSlot();
