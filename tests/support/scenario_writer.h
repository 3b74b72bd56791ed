// A generated scenario of the usual shape, for benchmarks: mostly message blocks of one to three
// lines, voices, picture and sound commands, comments, variables, labels and forward jumps,
// pages separated by blank lines, CR LF line ends. The same size always gives the same text.
#pragma once

#include <cstddef>
#include <string>

namespace support {

std::string GenerateScenario(std::size_t size);

}  // namespace support
