#include "browser/bridge/view_modes.h"

extern "C" {
int32_t gCurrentViewMode = 2;
int32_t gDefaultViewMode = 2;
int32_t gDomainViewModeImmediate = 1;
TSpecList gDomainViewModes;
int32_t gDomainViewModesInitialized = 0;
}

int32_t NF_InitViewModes(void) {
  if (TSpecList_Initialize(&gDomainViewModes, sizeof(ViewModeDomain)) != NF_OK) {
    return NF_E_NOMEMORY;
  }
  gDomainViewModesInitialized = 1;
  return NF_OK;
}

void NF_FinalizeViewModes(void) {
  if (!gDomainViewModesInitialized) return;
  if (gDomainViewModeImmediate == 0) NF_SaveViewModes();
  for (TListNode* node = TSpecList_Head(&gDomainViewModes); node != nullptr;
       node = TSpecList_Next(&gDomainViewModes, node)) {
    String_Delete(static_cast<ViewModeDomain*>(TBag_Spec(node))->domain);
  }
  TSpecList_Finalize(&gDomainViewModes);
  gDomainViewModesInitialized = 0;
}

// The list holds no site yet (entries come with the view-mode natives), so every site has the
// default mode, which is the one applied: nothing changes.
int32_t NF_ApplyViewModeForURL(const char*, int32_t) { return 0; }

// viewmode.dat is read and written with the view-mode natives; until then nothing is.
int32_t NF_LoadViewModes(void) { return -1; }
int32_t NF_SaveViewModes(void) { return -1; }
