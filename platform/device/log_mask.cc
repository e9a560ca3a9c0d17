#include "platform/device/log_mask.h"

// On the device the framework sets the mask; here nothing is logged until a program or test sets it.
extern "C" {
int g_tessar_log_mask = 0;
}
