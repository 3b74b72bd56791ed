// The MMX form's routines for each instruction set, behind Blit32MmxTable, which picks the widest
// the processor runs. Both give the same pixels; tests compare each with the defining formulas.
#pragma once

#include "pixel/blit.h"

extern const BlitTable Blit32PairedSse2Table;  // four pixels per step
extern const BlitTable Blit32PairedAvx2Table;  // eight pixels per step

// The processor runs AVX2 (and the operating system saves its registers).
bool HasAvx2();
