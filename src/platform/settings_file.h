// The settings file: private-profile semantics over a plain ini file. Section and key names
// compare without ASCII case; values are trimmed, lose one pair of outer quotes and hold at most
// 255 bytes; writing keeps every other line of the file and creates what is missing.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

inline constexpr std::size_t kProfileValueMax = 255;

// The value of key in section of the file at path (a CP932 program path), or defaultValue when
// the file, the section or the key is missing.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             std::string_view path);

// A settings file read once for a run of look-ups, each as GetProfileString would answer it.
class ProfileFile {
 public:
  // A missing or unreadable file holds nothing.
  explicit ProfileFile(std::string_view path);
  std::string Get(std::string_view section, std::string_view key, std::string_view defaultValue) const;

 private:
  // The values of each section by key, both by their upper-cased names; the first section and
  // the first key of a name win.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> sections_;
};

// Sets key in section to value, adding the section and the key when they are missing; false
// when the file cannot be written.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view path);

}  // namespace platform
