// Built with -mavx2; reached only through HasAvx2().
#include "pixel/blit32_paired.h"
#include "pixel/blit32_paired_kernels.h"

constinit const BlitTable Blit32PairedAvx2Table = TAVOKA_PAIRED_TABLE(Avx2);
