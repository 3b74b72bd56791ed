// The game's own data files (save slots, the system data) are read whole and parsed from memory.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Every byte of the file at the CP932 path, or nothing when it cannot be opened or read to its end.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* path);
