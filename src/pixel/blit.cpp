/*
 * Picks pixel routines from the dispatch tables and sets up the MMX switches and blend tables at
 * start-up.
 */
#include "pixel/blit.h"

#include <cpuid.h>

#include "pixel/blend_tables16.h"

int g_HasMmx = 0;
int g_UseMmx = 0;
int g_NoMmx = 0;

BlitRoutine TableEntry(const BlitTable& table, std::uint32_t flags) {
  std::uint32_t index = flags & kBlitIndexMask;
  if (index >= 64) return nullptr;
  // Flags 0x23 select row mode 2, op 3.
  return table[index >> kBlitRowShift][index & kBlitOpMask];
}

int HasMmx() {
  // On x86-64 the CPUID instruction always exists; __get_cpuid checks that leaf 1 does.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
  return (edx >> 23) & 1;
}

void CheckMmx() { g_HasMmx = g_UseMmx = HasMmx(); }

void SetUseMmx(int on) {
  // Before CheckMmx has run, g_HasMmx is 0 and the call changes nothing.
  if (g_HasMmx == 1) g_UseMmx = on;
}

void InitGraphics() {
  CheckMmx();
  BuildBlendTables();
}
