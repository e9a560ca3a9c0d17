#include "browser/bridge/key_input.h"

// Enter in a form field submits its form through this procedure; that needs the page events of
// the key natives. Until then the kit performs its own default action for every page event.
int32_t NF_PageEditor_EventDefaultAction(TPageEditor*, TPageEvent*, TElement) { return 0; }

// Placeholder until the form controls take keys.
int32_t NF_OnFormElement(int32_t, int32_t, int32_t, int32_t) { return 0; }
