#include "support/vqx_folder_pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/text.h"

namespace support {

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsNestedArchive(const std::string& name) {
  return name.size() >= 4 && platform::EqualsNoCaseAscii(std::string_view(name).substr(name.size() - 4), ".vqx");
}

void AddChildren(VqxWriter& writer, const fs::path& folder, const std::string& prefix, bool compress) {
  std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), fs::directory_iterator{});
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    std::optional<std::string> name = platform::Utf8ToCp932(entry.path().filename().string());
    if (!name) throw std::runtime_error("no Shift-JIS form for " + entry.path().string());
    std::string path = prefix + *name;
    if (entry.is_directory()) {
      writer.AddFolder(path);
      AddChildren(writer, entry.path(), path + "/", compress);
    } else if (entry.is_regular_file()) {
      writer.AddFile(path, ReadWhole(entry.path()), compress && !IsNestedArchive(*name));
    }
  }
}

}  // namespace

void AddFolderTree(VqxWriter& writer, const std::string& nativeFolder, bool compress) {
  if (!fs::is_directory(nativeFolder)) throw std::runtime_error("not a folder: " + nativeFolder);
  AddChildren(writer, nativeFolder, "", compress);
}

}  // namespace support
