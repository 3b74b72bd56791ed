/*
 * Walks a folder tree depth first and hands each sub-folder and file to a VqxWriter under its
 * Shift-JIS path. AddFolderTree checks the root, FolderWalk::Add lists and sorts one folder, and
 * AddEntry checks each entry and calls Add again for a sub-folder. Two records steer the walk: the
 * stack of open folders stops link loops, and a map made for each folder finds names that clash. A
 * name that cannot be packed throws; an entry that can be left out is skipped with a warning.
 */
#include "support/vqx_folder_pack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace support {

namespace {

namespace fs = std::filesystem;

// The length test comes first because size() - 4 would wrap on a shorter name and make substr
// throw.
bool IsNestedArchive(const std::string& name) {
  return name.size() >= 4 && platform::EqualsNoCaseAscii(std::string_view(name).substr(name.size() - 4), ".vqx");
}

// A single-byte "\" separates folders in a lookup; a trail byte of the same value does not.
bool HoldsBackslash(std::string_view cp932) {
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    // Steps over both bytes of a double-byte character: in 0x83 0x5C the second byte equals "\"
    // but is never compared.
    if (platform::IsLeadByte(static_cast<unsigned char>(cp932[i]))) ++i;
    else if (cp932[i] == '\\') return true;
  }
  return false;
}

class FolderWalk {
 public:
  FolderWalk(VqxWriter& writer, bool compress, const PackWarning& warn)
      : writer_(writer), compress_(compress), warn_(warn) {}

  void Add(const fs::path& folder, const std::string& prefix) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) throw std::runtime_error(Reason("cannot read folder", folder, errno));
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    // Pushed before the entries and popped after them, so open_ holds just the chain from the root
    // to this folder. A folder reached through two sibling links is therefore packed twice, not
    // taken for a loop.
    open_.push_back(id);

    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
    if (error) throw std::runtime_error(Reason("cannot read folder", folder, error.value()));
    // A directory iterator promises no order; sorting by the bytes of the name gives the same
    // archive for the same tree.
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
      return a.path().filename().native() < b.path().filename().native();
    });

    std::unordered_map<std::string, fs::path> seen;  // folded names of this folder
    for (const fs::directory_entry& entry : entries) AddEntry(entry, prefix, seen);
    open_.pop_back();
  }

 private:
  static std::string Reason(const std::string& what, const fs::path& path, int code) {
    return what + " " + path.string() + ": " + std::strerror(code);
  }

  void Warn(const fs::path& path, const std::string& text) const {
    if (warn_) warn_(path.string() + ": " + text);
  }

  void AddEntry(const fs::directory_entry& entry, const std::string& prefix,
                std::unordered_map<std::string, fs::path>& seen) {
    const fs::path& path = entry.path();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      // stat follows links, so ENOENT on an entry that is itself a link means its target is
      // missing. Other failures stop the pack.
      if (errno == ENOENT && entry.is_symlink()) return Warn(path, "skipped: a link to nothing");
      throw std::runtime_error(Reason("cannot read", path, errno));
    }
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode)) return Warn(path, "skipped: neither a file nor a folder");
    if (folder && std::find(open_.begin(), open_.end(), std::pair{st.st_dev, st.st_ino}) != open_.end())
      return Warn(path, "skipped: a link back into its own folder");

    std::optional<std::string> name = platform::Utf8ToCp932(path.filename().string());
    if (!name) throw std::runtime_error("no Shift-JIS form for " + path.string());
    if (HoldsBackslash(*name)) throw std::runtime_error(path.string() + ": a name holding \"\\\" cannot be looked up");
    // The prefix is empty only at the top level: "a:b" is refused there, while "sub/a:b" passes.
    if (prefix.empty() && name->size() >= 2 && (*name)[1] == ':')
      throw std::runtime_error(path.string() + ": a name whose second character is \":\" reads as a drive");

    // The lookup compares names without ASCII case; version 5 pads them with blanks.
    std::string key = platform::UpperCaseAscii(*name);
    // "AB  " becomes "AB". For a name of blanks only, the search gives npos, and npos + 1 is 0, so
    // the whole key is erased.
    if (writer_.Version() == 5) key.erase(key.find_last_not_of(' ') + 1);
    // On a clash the map keeps the first path, so the message can name both.
    auto [first, added] = seen.try_emplace(key, path);
    if (!added)
      throw std::runtime_error(first->second.string() + " and " + path.string() +
                               " differ only in case: an archive cannot tell them apart");

    // A version-5 listing ends a name at its first blank; a file's first byte of 0x80 or more
    // is the folder flag. (A folder's is refused by the writer.)
    if (writer_.Version() == 5) {
      if (name->find(' ') != std::string::npos) Warn(path, "a version-5 listing cuts this name at its blank");
      if (!folder && static_cast<unsigned char>((*name)[0]) >= 0x80)
        Warn(path, "a version-5 listing shows this file as a folder (its first byte is 0x80 or more)");
    }
    const std::string archivePath = prefix + *name;
    if (folder) {
      // The folder is added before its contents, so an empty one still gets an entry.
      writer_.AddFolder(archivePath);
      Add(path, archivePath + "/");
      return;
    }
    writer_.AddNativeFile(archivePath, path.string(), compress_ && !IsNestedArchive(*name));
  }

  // The writer and the callback are held by reference, so both must outlive the walk.
  VqxWriter& writer_;
  bool compress_;
  const PackWarning& warn_;
  std::vector<std::pair<dev_t, ino_t>> open_;  // the folders being walked, to stop link loops
};

}  // namespace

void AddFolderTree(VqxWriter& writer, const std::string& nativeFolder, bool compress, const PackWarning& warn) {
  std::error_code error;
  if (!fs::is_directory(nativeFolder, error)) {
    throw std::runtime_error(error ? "cannot read folder " + nativeFolder + ": " + error.message()
                                   : "not a folder: " + nativeFolder);
  }
  FolderWalk(writer, compress, warn).Add(nativeFolder, "");
}

}  // namespace support
