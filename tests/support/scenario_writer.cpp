/*
 * Builds scenario text page by page from a pseudo-random generator with a fixed seed. Each draw
 * moves the one shared state on, so adding, removing or reordering a draw changes all the text
 * after it. Size is checked only between pages, so the result may run past it by part of a page.
 */
#include "support/scenario_writer.h"

#include <cstdint>
#include <cstdio>

namespace support {

namespace {

class Generator {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped. The bound must not be zero.
    return (seed_ >> 8) % bound;
  }
  bool Chance(std::uint32_t percent) { return Next(100) < percent; }

 private:
  std::uint32_t seed_ = 12345;
};

// One full-width character: hiragana mostly, some katakana and kanji.
void AppendCharacter(Generator& random, std::string& out) {
  std::uint32_t kind = random.Next(10);
  unsigned lead;
  unsigned trail;
  if (kind < 6) {
    lead = 0x82;
    trail = 0x9F + random.Next(0x53);
  } else if (kind < 8) {
    lead = 0x83;
    // Trail bytes run from 0x40 to 0x7E, stopping short of 0x7F, which is no valid trail byte in
    // Shift-JIS.
    trail = 0x40 + random.Next(0x3F);
  } else {
    // Leads 0x88 to 0x97 with trails 0x9F to 0xFB stay among the kanji, which begin at 0x889F.
    lead = 0x88 + random.Next(0x10);
    trail = 0x9F + random.Next(0x5D);
  }
  out += static_cast<char>(lead);
  out += static_cast<char>(trail);
}

void AppendTextLine(Generator& random, std::string& out, int characters) {
  for (int i = 0; i < characters; ++i) AppendCharacter(random, out);
  out += "\r\n";
}

}  // namespace

std::string GenerateScenario(std::size_t size) {
  Generator random;
  std::string out;
  int page = 0;
  char line[64];
  while (out.size() < size) {
    ++page;
    if (page % 250 == 0) {
      std::snprintf(line, sizeof line, ".LAB SCENE%d\r\n", page / 250);
      out += line;
    }
    if (random.Chance(8)) {
      std::snprintf(line, sizeof line, ".GRP BG%03u\r\n", random.Next(200));
      out += line;
    }
    if (random.Chance(10)) {
      std::snprintf(line, sizeof line, ".CHR C%02uA%u\r\n", random.Next(30), random.Next(9));
      out += line;
    }
    if (random.Chance(4)) {
      std::snprintf(line, sizeof line, ".WAV BGM%02u\r\n", random.Next(40));
      out += line;
    }
    if (random.Chance(4)) {
      std::snprintf(line, sizeof line, ".S1A SE%03u\r\n", random.Next(300));
      out += line;
    }
    if (random.Chance(3)) out += "// 演出メモ\r\n";
    if (random.Chance(2)) {
      std::snprintf(line, sizeof line, ".PST F%02u + 1\r\n", random.Next(50));
      out += line;
    }
    bool voiced = random.Chance(45);
    if (voiced) {
      std::snprintf(line, sizeof line, "@V%05u\r\n", random.Next(40000));
      out += line;
    }
    std::uint32_t lines = 1 + random.Next(3);
    for (std::uint32_t i = 0; i < lines; ++i) AppendTextLine(random, out, 14 + static_cast<int>(random.Next(12)));
    // Page 249 jumps to SCENE1, the label page 250 opens with, and page 499 to SCENE2, so each
    // jump leads forward to the very next page.
    if (page % 250 == 249) {
      std::snprintf(line, sizeof line, ".JMP SCENE%d\r\n", page / 250 + 1);
      out += line;
    }
    out += random.Chance(3) ? "＃\r\n" : "\r\n";
  }
  return out;
}

}  // namespace support
