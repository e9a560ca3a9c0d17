#include "browser/bridge/link_style.h"

#include "browser/bridge/bridge_state.h"

namespace {

int32_t underlineLinks = 1;

}  // namespace

int32_t NF_SetUnderlineLinkEnable(int32_t enable) {
  if (!NF_HasBrowserWindow()) return 0;
  underlineLinks = enable;
  return 1;
}

int32_t NF_SetUnderlineLinkThickness(int32_t thickness) {
  if (!NF_HasBrowserWindow()) return 0;
  gNFBridge.underlineThickness = thickness < 0 ? 0 : thickness;
  return 1;
}

int32_t NF_GetUnderlineLinkEnable(void) { return underlineLinks; }
int32_t NF_GetUnderlineLinkThickness(void) { return gNFBridge.underlineThickness; }

void NF_ApplyLinkStyleSheet(int32_t enable, int32_t thickness) {
  NF_SetUnderlineLinkEnable(enable);
  if (gNFBridge.lib == nullptr) return;
  // Links only: an `a` without an `href` marks a place in the page (a heading's `<a id>`, a
  // paragraph inside `<a name>`) and is drawn as the text around it.
  constexpr char kFocus[] =
      "a[href]:focus, area[href]:focus {outline-color: white; background-color: transparent}";
  TString* sheet = nullptr;
  if (enable == 0) {
    sheet = String_NewCS(kFocus);
  } else if (thickness <= 0) {
    sheet = String_NewCS("a[href], area[href] {text-decoration: underline !important;} ");
    if (sheet != nullptr && String_AppendCS(sheet, kFocus) != NF_OK) {
      String_Delete(sheet);
      sheet = nullptr;
    }
  } else {
    sheet = String_NewCS(
        "a[href]:focus, area[href]:focus {outline-color: white; background-color: transparent; "
        "border-bottom-width: ");
    if (sheet != nullptr && (String_AppendInt(sheet, thickness) != NF_OK ||
                             String_AppendCS(sheet, " !important; }") != NF_OK)) {
      String_Delete(sheet);
      sheet = nullptr;
    }
  }
  // Without a text (no memory) the set goes without a sheet and the kit keeps its previous one.
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  if (sheet != nullptr) {
    set.defaultStyleSheet = sheet;  // the set owns it now
    set.isSet |= TPREF_BIT(TPREF_DEFAULT_STYLE_SHEET);
  }
  TBrowser_SetPref(TBrowserLib_Browser(gNFBridge.lib), &set, 1);
  TBrowserPrefSet_Finalize(&set);
}

// Links are drawn in black; with underlining on and a thickness, their underline is a solid
// bottom border of that thickness. Every other element, an `a` that is no link among them, gets
// the kit's own default style.
int32_t NF_HTMLDefaultStyle(TPageMaker* maker, int32_t value, TElement element,
                            TElementStyle* style) {
  const int32_t info = TOutlineItem_GetHTMLElementInfoX(element, 0);
  if ((info & 0xffff) != THTML_ELEMENT_A || (info & THTML_ELEMENT_INFO_LINK) == 0) {
    return THTMLPageMaker_CallDefaultStyleProc(maker, value, element, style);
  }
  constexpr uint32_t kBlack = 0xff000000;
  ElementStyle_Init_AddEnumOrColor(style, TSTYLE_BORDER_BOTTOM_COLOR, 0, TSTYLE_VALUE, kBlack);
  ElementStyle_Init_AddEnumOrColor(style, TSTYLE_COLOR, 0, TSTYLE_VALUE, kBlack);
  const int32_t thickness = gNFBridge.underlineThickness;
  if (underlineLinks != 0 && thickness > 0) {
    ElementStyle_Init_AddEnum(style, TSTYLE_BORDER_TOP_STYLE, 0, TSTYLE_NONE);
    ElementStyle_Init_AddEnum(style, TSTYLE_BORDER_RIGHT_STYLE, 0, TSTYLE_NONE);
    ElementStyle_Init_AddEnum(style, TSTYLE_BORDER_LEFT_STYLE, 0, TSTYLE_NONE);
    ElementStyle_Init_AddEnum(style, TSTYLE_BORDER_BOTTOM_STYLE, 0, TSTYLE_SOLID);
    ElementStyle_Init_AddEnumOrInteger(style, TSTYLE_BORDER_BOTTOM_WIDTH, 0, TSTYLE_VALUE,
                                       thickness);
  }
  return 1;
}
