#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(out[i])))
      ++i;
    else
      out[i] = ToUpperAscii(out[i]);
  }
  return out;
}

int CompareNoCaseAscii(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  bool inTrail = false;
  for (; i < a.size() && i < b.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (!inTrail) {
      ca = static_cast<unsigned char>(ToUpperAscii(static_cast<char>(ca)));
      cb = static_cast<unsigned char>(ToUpperAscii(static_cast<char>(cb)));
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    inTrail = !inTrail && IsLeadByte(ca);
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCaseUtf8(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToUpperAscii(x) == ToUpperAscii(y); });
}

std::size_t CharBoundaryPrefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  // A byte that cannot lead always ends a character, so the bytes after the last such one before
  // the cut pair up from there: an odd run of lead-byte values puts a lead byte last, whose
  // trail byte lies past the cut.
  std::size_t run = 0;
  while (run < maxBytes && IsLeadByte(static_cast<unsigned char>(text[maxBytes - 1 - run]))) ++run;
  return run % 2 == 1 ? maxBytes - 1 : maxBytes;
}

void CopyBounded(char* out, std::size_t capacity, std::string_view text) {
  std::size_t n = CharBoundaryPrefix(text, capacity - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

namespace {

// Runs iconv over the whole input; on an unconvertible sequence calls onBad, which may append a
// replacement and returns the number of input bytes to skip, or 0 to give up.
template <typename OnBad>
bool Convert(const char* to, const char* from, std::string_view in, std::string& out, OnBad onBad) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[512];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      std::size_t skip = onBad(out, srcLeft);
      if (skip == 0) { ok = false; break; }
      src += skip;
      srcLeft -= skip;
    }
  }
  iconv_close(cd);
  return ok;
}

// ASCII is the same in CP932 and UTF-8 (iconv's CP932 keeps 0x5C and 0x7E as they are): most
// names and paths need no converter.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  std::string out;
  Convert("UTF-8", "CP932", cp932, out, [](std::string& o, std::size_t) -> std::size_t {
    o += '?';
    return 1;
  });
  return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  if (!Convert("CP932", "UTF-8", utf8, out, [](std::string&, std::size_t) -> std::size_t { return 0; }))
    return std::nullopt;
  return out;
}

}  // namespace platform
