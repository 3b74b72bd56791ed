/*
 * Gives a test a folder of its own for as long as the object lives, and writes byte-exact files
 * into it or into a seed folder named by the environment.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace support {

TempDir::TempDir() {
  // mkdtemp replaces the six X's inside the string itself, so the pattern must be a writable copy,
  // not a literal.
  std::string pattern = (std::filesystem::temp_directory_path() / "tavoka-XXXXXX").string();
  // Without a folder every path would fall under "/": stop the test instead.
  char* made = mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  path_ = made;
}

TempDir::~TempDir() {
  // The overload with an error code does not report failure by throwing, which matters in a
  // destructor that may run during another exception.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view relative) const { return path_ + "/" + std::string(relative); }

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  std::filesystem::path full = *this / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full.string();
}

void AddFuzzSeed(std::string_view target, std::string_view name, std::string_view bytes) {
  const char* root = std::getenv("TAVOKA_FUZZ_SEEDS");
  // An unset variable and an empty one both turn seed writing off.
  if (!root || !*root) return;
  std::filesystem::path folder = std::filesystem::path(root) / ("fuzz_" + std::string(target));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / std::string(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace support
