// Opcodes of the command nodes. The engine runs PST, CLM, JMP, RJP, PJP, RSP, RST, RSX and IVG;
// the game's node gives MESSAGE, the picture, sound and end commands and PAGEBREAK their meaning.
#pragma once

#include <cstdint>

namespace TextScript {

enum Opcode : std::uint8_t {
  OP_RETURN = 0,
  OP_MESSAGE = 1,
  OP_GRP = 2,
  OP_CHR = 3,
  OP_CHL = 4,
  OP_LAB = 5,
  OP_MENUEND = 6,
  OP_MAKEMENU = 7,
  OP_WAV = 8,
  OP_PST = 9,
  OP_SEL = 10,
  OP_RMS = 11,
  OP_CLM = 12,
  OP_LGR = 13,
  OP_VOI = 14,
  OP_JMP = 15,
  OP_RJP = 16,
  OP_PJP = 17,
  OP_RSP = 18,
  OP_RST = 19,
  OP_RSX = 20,
  OP_SFS = 21,
  OP_DON = 22,
  OP_DOF = 23,
  OP_TOF = 24,
  OP_IVG = 25,
  OP_SSL = 26,
  OP_END = 27,
  OP_END1 = 28,
  OP_END2 = 29,
  OP_SED = 30,
  OP_DGR = 31,
  OP_PAGEBREAK = 34,
  OP_FLS = 35,
  OP_S1A = 36,
  OP_S1B = 37,
  OP_S1M = 38,
  OP_S2A = 39,
  OP_S2B = 40,
  OP_S2M = 41,
};

}  // namespace TextScript
