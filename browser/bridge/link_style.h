// How links look: underlined or not, and with which thickness, given to the kit as its default
// style sheet. The switches live as long as the process.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// Store the switch (a negative thickness as 0) and return 1 while a browser runs with a window;
// otherwise store nothing and return 0.
int32_t NF_SetUnderlineLinkEnable(int32_t enable);
int32_t NF_SetUnderlineLinkThickness(int32_t thickness);
int32_t NF_GetUnderlineLinkEnable(void);
int32_t NF_GetUnderlineLinkThickness(void);
// Stores the enable switch and gives the kit the style sheet for links:
//   off                  "a[href]:focus, area[href]:focus {outline-color: white;
//                         background-color: transparent}"
//   on, thickness <= 0   "a[href], area[href] {text-decoration: underline !important;} " + the
//                         line above
//   on, thickness n > 0  "a[href]:focus, area[href]:focus {...; border-bottom-width: n
//                         !important; }"
// Only links (an `a` or `area` with an `href`) take it.
void NF_ApplyLinkStyleSheet(int32_t enable, int32_t thickness);
// The kit's default-style procedure, called for each element it styles.
int32_t NF_HTMLDefaultStyle(TPageMaker* maker, int32_t value, TElement element,
                            TElementStyle* style);

#ifdef __cplusplus
}  // extern "C"
#endif
