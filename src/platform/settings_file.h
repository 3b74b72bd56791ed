// The settings file: private-profile semantics over a plain ini file. Section and key names
// compare without ASCII case; values are trimmed, lose one pair of outer quotes and hold at most
// 255 bytes; writing keeps every other line of the file and creates what is missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
  // The entries are views into bytes_, which a copy or a move would not carry along.
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;
  std::string Get(std::string_view section, std::string_view key, std::string_view defaultValue) const;

 private:
  // A key line of the first section of its name, as views into bytes_; the value trimmed,
  // unquoted and bounded.
  struct Entry {
    std::string_view section, key, value;
  };
  std::string bytes_;
  std::vector<Entry> entries_;
};

// Sets key in section to value, adding the section and the key when they are missing; false
// when the file cannot be written.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view path);

struct ProfileKeyValue {
  std::string_view key;
  std::string value;
};
// Sets each key of section in turn in one write of the file: the bytes are those that one
// WriteProfileString per key would leave, and a failure leaves the old file whole.
bool WriteProfileStrings(std::string_view section, const std::vector<ProfileKeyValue>& values,
                         std::string_view path);

}  // namespace platform
