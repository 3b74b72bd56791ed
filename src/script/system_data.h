// The system data file save00.dat: g_SystemData (save cursor, the hero's names, one read bit per
// page), then the scene-replay flags and the seen-picture keys, each list a run of NUL-terminated
// strings ended by an empty one. The game cycle reads it at its start and writes it at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/game_state.h"

inline constexpr const char* kSystemDataFile = "save00.dat";
inline constexpr std::size_t kSystemRecordSize = 2180;
inline constexpr int kMaxPage = kReadPageBytes * 8 - 1;  // 16383, whose bit is also the prologue's

// Start-up's reset: no save cursor, no page read (the names stay for the layout file to set).
void ResetSystemData();

// Pages outside 0 to 16383 are never read and setting them does nothing.
void SetPageRead(int page);
bool IsPageRead(int page);

// The prologue may be skipped: the read bit of page 16383, stored with the pages.
void SetPrologueSkippable();
bool IsPrologueSkippable();

// g_SeenCgList holds the key, ASCII letters compared without case.
bool IsCgSeen(const char* name);
// The same test on a list of names (the scene-replay flags).
bool ContainsNoCase(const std::vector<std::string>& list, const char* name);

// Appends the name upper-cased unless the list holds it already (ASCII letters without case).
void AddSceneFlag(std::vector<std::string>& sceneFlags, const char* name);

// The file's bytes for g_SystemData and the two lists.
std::vector<std::uint8_t> EncodeSystemData(const SystemData& data, const std::vector<std::string>& sceneFlags,
                                           const std::vector<std::string>& seenCg);
// Parses a whole file; false when it is shorter than its record or a list is not ended. The
// names are cut at their last byte so they always end with NUL.
bool DecodeSystemData(const std::uint8_t* bytes, std::size_t size, SystemData& data,
                      std::vector<std::string>& sceneFlags, std::vector<std::string>& seenCg);

// Reads the file into g_SystemData and appends its lists to sceneFlags and g_SeenCgList. A
// missing or unreadable file is written from memory instead; nothing changes unless the whole
// file was read.
void LoadSystemDataFile(std::vector<std::string>& sceneFlags, const char* path = kSystemDataFile);
// Writes the file; false (nothing changed on disk) when it cannot be written whole.
bool WriteSystemDataFile(const std::vector<std::string>& sceneFlags, const char* path = kSystemDataFile);
