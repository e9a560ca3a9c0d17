// Test controls of the browser kit. Only tests include this header, and only test programs link its
// functions (netfront_kit_testing, in platform/netfront/testing/): libnetfront has none of them.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// Start-up steps that a test can make fail, once: the next call of the step fails and the switch
// turns itself off.
enum NetFrontTestingStep {
  NETFRONT_FAIL_INITIALIZE,         // TNetFront_Initialize returns -1
  NETFRONT_FAIL_BROWSERLIB_NEW,     // TNetFront_BrowserLib_New returns null
  NETFRONT_FAIL_NEW_WINDOW_COMPO,   // TBrowserLib_NewWindowCompo returns null
  NETFRONT_FAIL_COMPO_ACTIVATE,     // TBrowserCompo_Activate returns non-zero
  NETFRONT_FAIL_OPEN_CERT_DB,       // TBrowserLib_OpenCertDB returns null
  NETFRONT_FAIL_STEP_COUNT
};
void NetFrontTesting_FailNext(enum NetFrontTestingStep step);
// Turns every switch off; libraries made from now on get no root certificate of a test.
void NetFrontTesting_Reset(void);

// Page scripts of pages made from now on, until NetFrontTesting_Reset: a job stops after `steps`
// checkpoints (loop rounds, calls and units of the built-ins' work; 0: no step limit) or after
// `runMs` of running (0: the kit's own time budget). The time slice stays the kit's.
void NetFrontTesting_SetScriptBudget(int64_t steps, int32_t runMs);

// Bytes the kit holds against its heap limit now, and the most it held since the last reset.
int64_t NetFrontTesting_HeapInUse(void);
int64_t NetFrontTesting_HeapPeak(void);
void NetFrontTesting_ResetHeapPeak(void);

// Adds a root certificate (DER, `length` bytes) to the certificate database of every running
// library and of every library made later, until NetFrontTesting_Reset. 0, or -1 for bytes that
// are not one whole certificate.
int32_t NetFrontTesting_AddRootCertificate(const uint8_t* der, int32_t length);

// Raises `record` as a request of `slot` (2 to 29): the slot's procedure is called with it, and
// the reply of its kind then answers it (0 once, as for a request of the kit's own; what the
// answer would make the kit do is not done). The record must live until the reply. 0, or -1 for
// a slot out of range or one whose kind has a request waiting already.
int32_t NetFrontTesting_RaiseRequest(TBrowserLib* lib, int32_t slot, void* record);

// The device's functions (nf_device.h) in programs of the kit alone, which link the stand-in
// netfront_device_stand_in: what they answer until NetFrontTesting_ResetDevice (no application
// record, not simple view, no link highlight, axis bias 7 / 4). The stand-in gives form controls
// no highlight, as the device does.
void NetFrontTesting_SetDeviceApp(TNetFront* app);
void NetFrontTesting_SetSimpleView(int32_t on);
void NetFrontTesting_SetLinkHighlight(int32_t pixels);
void NetFrontTesting_SetAxisBias(int32_t numerator, int32_t denominator);
void NetFrontTesting_ResetDevice(void);

#ifdef __cplusplus
}  // extern "C"
#endif
