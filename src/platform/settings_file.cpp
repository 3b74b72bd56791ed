#include "platform/settings_file.h"

#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

namespace {

// CR counts as white space: a file whose lines end in CR CR LF (converted twice) keeps a CR in
// each line.
constexpr std::string_view kSpace = " \t\r";

std::string_view Trim(std::string_view text) {
  std::size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(kSpace);
  return text.substr(begin, end - begin + 1);
}

// The bytes of the file as text; nothing when it cannot be read whole.
std::optional<std::string> ReadText(const std::string& nativePath) {
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(nativePath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Calls onLine with each line of bytes without its line end: LF, CR LF (with any CRs before it)
// or a lone CR. The lines are views into bytes.
template <typename OnLine>
void ForEachLine(std::string_view bytes, OnLine onLine) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) stop = bytes.size();
    std::size_t next = stop + 1;
    if (stop < bytes.size() && bytes[stop] == '\r') {
      std::size_t afterRun = bytes.find_first_not_of('\r', stop);
      if (afterRun != std::string_view::npos && bytes[afterRun] == '\n') next = afterRun + 1;
    }
    onLine(bytes.substr(start, stop - start));
    start = next;
  }
}

std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  ForEachLine(bytes, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// Splits "key = value"; nullopt for lines that hold no key (comments, blanks).
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::pair{trimmed, std::string_view{}};
  return std::pair{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::string_view Bounded(std::string_view value) { return value.substr(0, CharBoundaryPrefix(value, kProfileValueMax)); }

// Index range [first, last) of the key lines of section: first is the line after the header,
// last the line after the section's last non-blank line; nullopt when the section is missing.
struct SectionSpan {
  std::size_t first, last;
};
std::optional<SectionSpan> FindSection(const std::vector<std::string_view>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::optional<std::string_view> name = SectionName(lines[i]);
    if (!name || !EqualsNoCaseAscii(*name, section)) continue;
    SectionSpan span{i + 1, i + 1};
    for (std::size_t j = i + 1; j < lines.size() && !SectionName(lines[j]); ++j)
      if (!Trim(lines[j]).empty()) span.last = j + 1;
    return span;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string_view>& lines, SectionSpan span, std::string_view key) {
  for (std::size_t i = span.first; i < span.last; ++i) {
    auto kv = KeyValue(lines[i]);
    if (kv && EqualsNoCaseAscii(kv->first, key)) return i;
  }
  return std::nullopt;
}

// The file's bytes with key in section set to value: every line kept, each ended with CR LF.
std::string WithValue(const std::string& old, std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::string_view> lines = SplitLines(old);
  std::string bytes;
  bytes.reserve(old.size() + lines.size() + section.size() + key.size() + value.size() + 16);
  auto put = [&](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) bytes += part;
    bytes += "\r\n";
  };
  auto putLines = [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) put({lines[i]});
  };
  if (std::optional<SectionSpan> span = FindSection(lines, section)) {
    if (std::optional<std::size_t> index = FindKey(lines, *span, key)) {
      putLines(0, *index);
      // Keep the key as the file spells it.
      put({KeyValue(lines[*index])->first, "=", value});
      putLines(*index + 1, lines.size());
    } else {
      putLines(0, span->last);
      put({key, "=", value});
      putLines(span->last, lines.size());
    }
  } else {
    putLines(0, lines.size());
    if (!lines.empty() && !Trim(lines.back()).empty()) put({});
    put({"[", section, "]"});
    put({key, "=", value});
  }
  return bytes;
}

// Reads the file, lets change make its new bytes and writes them beside it and over it.
template <typename Change>
bool RewriteProfile(std::string_view path, Change change) {
  std::string nativePath = ToNativePath(path);
  std::optional<std::string> read = ReadText(nativePath);
  // A file that is there but cannot be read is not written over with only the new keys.
  if (!read && IsFile(nativePath)) return false;
  const std::string bytes = change(read.value_or(std::string{}));
  // A failed write leaves the old file whole.
  return WriteFileReplacing(nativePath, bytes.data(), bytes.size());
}

}  // namespace

ProfileFile::ProfileFile(std::string_view path) : bytes_(ReadText(ToNativePath(path)).value_or(std::string{})) {
  auto less = [](std::string_view a, std::string_view b) { return CompareNoCaseAscii(a, b) < 0; };
  std::set<std::string_view, decltype(less)> sections(less);  // the names seen
  std::optional<std::string_view> current;                    // nullopt: before or in a repeated section
  ForEachLine(bytes_, [&](std::string_view line) {
    if (std::optional<std::string_view> name = SectionName(line)) {
      current = sections.insert(*name).second ? name : std::nullopt;
    } else if (auto kv = KeyValue(line); kv && current) {
      entries_.push_back({*current, kv->first, Bounded(Unquote(kv->second))});
    }
  });
}

std::string ProfileFile::Get(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  // The first key of a name wins; keys of a repeated section were never kept.
  for (const Entry& entry : entries_)
    if (EqualsNoCaseAscii(entry.key, key) && EqualsNoCaseAscii(entry.section, section)) return std::string(entry.value);
  return std::string(Bounded(Trim(defaultValue)));
}

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             std::string_view path) {
  return ProfileFile(path).Get(section, key, defaultValue);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view path) {
  return RewriteProfile(path, [&](const std::string& old) { return WithValue(old, section, key, value); });
}

bool WriteProfileStrings(std::string_view section, const std::vector<ProfileKeyValue>& values,
                         std::string_view path) {
  if (values.empty()) return true;  // as no write at all
  return RewriteProfile(path, [&](std::string bytes) {
    // Each key on the bytes the one before left, as that many whole-file writes would find them.
    for (const ProfileKeyValue& entry : values) bytes = WithValue(bytes, section, entry.key, entry.value);
    return bytes;
  });
}

}  // namespace platform
