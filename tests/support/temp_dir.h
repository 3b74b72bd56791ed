// A fresh folder under the system's temporary folder, removed with everything in it at the end;
// the constructor throws when no folder can be made.
#pragma once

#include <string>
#include <string_view>

namespace support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // path_ + "/" + relative (UTF-8)
  std::string operator/(std::string_view relative) const;
  // Writes a file (creating its folders) and returns its full path.
  std::string Write(std::string_view relative, std::string_view bytes) const;

 private:
  std::string path_;
};

// Writes a seed file for the fuzz target fuzz_<target> when TAVOKA_FUZZ_SEEDS is set.
void AddFuzzSeed(std::string_view target, std::string_view name, std::string_view bytes);

}  // namespace support
