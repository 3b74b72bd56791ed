/*
 * Builds the table that Blit32Mmx uses when HasAvx2 is false.
 */
#include "pixel/blit32_paired.h"
#include "pixel/blit32_paired_kernels.h"

constinit const BlitTable Blit32PairedSse2Table = TAVOKA_PAIRED_TABLE(Sse2);
