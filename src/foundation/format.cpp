/*
 * Formats in two passes: the first measures, the second writes into a string of that length.
 */
#include "foundation/format.h"

#include <cstdio>

std::string FormatTextV(const char* format, std::va_list args) {
  std::va_list measure;
  // Measuring uses up a va_list, so it works on a copy.
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The string's own terminator slot takes vsnprintf's NUL.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}
