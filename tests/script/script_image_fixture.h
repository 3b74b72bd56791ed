// Picture files and a recording archive for the tests of script pictures and scene composition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/dir_archive.h"
#include "support/image_writer.h"
#include "textscript/file_history.h"

namespace script_test {

// A folder archive that logs every name it is asked about, in order.
class RecordingArchive : public CDirArchive {
 public:
  bool Exists(const char* name) override {
    lookups.emplace_back(name);
    return CDirArchive::Exists(name);
  }
  std::vector<std::string> lookups;
};

// The folder as a recording archive with one reference.
inline RecordingArchive* OpenRecordingArchive(const std::string& folder) {
  auto* archive = new RecordingArchive;
  archive->SetDirectory(folder.c_str());
  return archive;
}

// The lookups without their extensions, each run of one base name folded into one entry.
inline std::vector<std::string> BaseNames(const std::vector<std::string>& lookups) {
  std::vector<std::string> names;
  for (const std::string& lookup : lookups) {
    std::string base = lookup.substr(0, lookup.rfind('.'));
    if (names.empty() || names.back() != base) names.push_back(base);
  }
  return names;
}

// A 32-bit BMP file of one colour (0xRRGGBB) and alpha (255 opaque, 0 invisible).
inline std::string SolidBmp(int width, int height, std::uint32_t rgb, std::uint8_t alpha = 255) {
  std::vector<std::uint8_t> rows;
  for (int i = 0; i < width * height; ++i)
    rows.insert(rows.end(), {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                             static_cast<std::uint8_t>(rgb >> 16), alpha});
  return support::WriteBmp(width, height, 32, {}, rows);
}

// Empties the names of the pictures shown.
inline void ClearImageHistory() {
  while (TextScript::FILEHISTNODE* node = g_ImageHistory.Head()) delete node;
}

// A surface pixel as 0xRRGGBB with its transparency byte dropped.
inline std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

}  // namespace script_test
