// The kit's error notices (slots 0 and 1 of its request table). Each is turned into an error
// event for Java and acknowledged with the kit's reply; the reply functions come with the error
// natives, and until then the kit raises no notice: should it raise one, it is not taken.
#include "browser/bridge/kit_requests.h"

int32_t NF_NotifyError(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyContentError(TBrowserLib*, void*) { return NF_E_FAILED; }
