// The device's functions for programs of the kit alone (its tests, fuzz targets and tools): the
// values a test sets through netfront_testing.h, or the device's defaults.
#include "platform/netfront/include/app/nf_device.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace {

struct DeviceStandIn {
  TNetFront* app = nullptr;
  int32_t simpleView = 0;
  int32_t linkHighlight = 0;
  int32_t axisNumerator = 7;
  int32_t axisDenominator = 4;
};

DeviceStandIn& Device() {
  static DeviceStandIn device;
  return device;
}

}  // namespace

extern "C" {

void NetFrontTesting_SetDeviceApp(TNetFront* app) { Device().app = app; }
void NetFrontTesting_SetSimpleView(int32_t on) { Device().simpleView = on != 0 ? 1 : 0; }
void NetFrontTesting_SetLinkHighlight(int32_t pixels) { Device().linkHighlight = pixels; }
void NetFrontTesting_SetAxisBias(int32_t numerator, int32_t denominator) {
  Device().axisNumerator = numerator;
  Device().axisDenominator = denominator;
}
void NetFrontTesting_ResetDevice(void) { Device() = DeviceStandIn{}; }

TNetFront* NF_getApp(void) { return Device().app; }

int32_t NF_IsSimpleViewMode(void*) { return Device().simpleView; }

// As the device: form controls have no highlight, everything else the link's.
int32_t NF_GetHighlightLinkSize(const TFocusMoveInfo* info) {
  if (info != nullptr && info->target != nullptr &&
      (info->target->flags & TTARGET_FLAG_CONTROL) != 0) {
    return 0;
  }
  return Device().linkHighlight;
}

int32_t NF_GetSmartFocusParams(int32_t* numerator, int32_t* denominator) {
  if (numerator == nullptr && denominator == nullptr) return 0;
  if (numerator != nullptr) *numerator = Device().axisNumerator;
  if (denominator != nullptr) *denominator = Device().axisDenominator;
  return 1;
}

}  // extern "C"
