// What the device gives the kit: functions of the application that the kit calls by name. The
// kit's focus movement, text boxes and paragraph painting ask them. The application defines them
// (libnetfront's bridge); a program of the kit alone links the stand-in of
// platform/netfront/testing/ (netfront_device_stand_in), steered by netfront_testing.h.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_app.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// The application record the kit was started with, or null while the browser is not running.
TNetFront* NF_getApp(void);
// 1 while the browser shows pages in simple view (only whole lines of text are painted), else 0.
int32_t NF_IsSimpleViewMode(void* unused);
// The screen bounds of the browser view: (0, 0, width, height). Defined by the port.
const TRect* NF_ViewPortBounds(void);
// The pixels below a focused target that the device's link highlight takes: 0 for a form
// control, the link underline thickness for links and other targets (and for no target).
int32_t NF_GetHighlightLinkSize(const TFocusMoveInfo* info);
// The axis bias of the smart focus movement: 1 with numerator and denominator; 0 when both outs
// are null.
int32_t NF_GetSmartFocusParams(int32_t* numerator, int32_t* denominator);

#ifdef __cplusplus
}  // extern "C"
#endif
