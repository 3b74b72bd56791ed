// printf into a std::string, for the texts whose length only the arguments decide.
#pragma once

#include <cstdarg>
#include <string>

// The formatted text; a format that vsnprintf refuses (or that gives nothing) gives "".
// args is left for the caller to va_end.
std::string FormatTextV(const char* format, std::va_list args);
