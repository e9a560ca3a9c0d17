// Placeholders of the widget events while they are written: every function gives its neutral
// answer.
#include "platform/netfront/include/nf_page.h"
#include "platform/netfront/include/nf_widgets.h"

extern "C" {

// Each function here ignores its arguments and returns a constant: zero, null, -1 or NF_E_FAILED.
int32_t TWnd_SendEvent(TWnd*, TWidgetEvent*) { return 0; }
TWaveClass* TWave_RegisterTextBoxCompoClass(void) { return nullptr; }
int32_t netfront_wave_initialize(void) { return 0; }
int32_t NetFront_TextBoxCompoCustomBehaviorProc(TWnd*, TWidgetEvent*) { return 0; }
int32_t TWnd_Flags(TWnd*) { return 0; }
TWnd* TWnd_PreviousSibling(TWnd*) { return nullptr; }
TWnd* TWnd_NextSibling(TWnd*) { return nullptr; }
int32_t TTextBoxCompo_IsEditing(TWnd*) { return 0; }
// Entering edit answers NF_E_FAILED, and TTextBoxCompo_IsEditing keeps answering 0.
int32_t TTextBoxCompo_EnterEdit(TWnd*, int32_t, int32_t) { return NF_E_FAILED; }
// -1 stands for no caret position.
int32_t TTextBoxCompo_CaretPos(TWnd*) { return -1; }
int32_t TChoiceCompo_IsOpen(TWnd*) { return 0; }
int32_t TBrowser_WindowNotifyKeyPressWithParam(TBrowser*, TBrowserWindow, int32_t, int32_t,
                                               int32_t, int32_t) {
  return 0;
}
TPageDepot* TPageEditor_PageDepot(TPageEditor*) { return nullptr; }
// -1 here, where most of the other queries answer 0.
int32_t TPageEditor_ElementKindValue(TPageEditor*, TElement) { return -1; }
int32_t TPageDepot_SubmitForm(TPageDepot*, TElement, void*) { return 0; }

}  // extern "C"
