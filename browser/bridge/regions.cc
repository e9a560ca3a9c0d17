#include "browser/bridge/regions.h"

extern "C" {
TSpecList gRegions;
int32_t gRegionsInitialized = 0;
}

void NF_FinalizeRegions(void) {
  if (!gRegionsInitialized) return;
  TSpecList_Finalize(&gRegions);
  gRegionsInitialized = 0;
}
