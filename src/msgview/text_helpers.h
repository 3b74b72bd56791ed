// Small scanners over script text.
#pragma once

#include <cstddef>

// The decimal digits at text as an integer in out; the first byte after them.
const char* ParseDecimal(const char* text, int* out);
// Copies the run of digits, ASCII letters, '_' and '@' at text into out (at most size − 1 bytes
// and a NUL), upper-cased; the first byte after the run.
const char* CopyIdentifierUpper(const char* text, char* out, std::size_t size);
