/*
 * Passes a Release at count 0 on to ReportAssert, after which the program goes on.
 */
#include "lib/combase.h"

#include "foundation/exception.h"

void ReportReleaseAtZero() { ReportAssert("0", "combase", 33); }
