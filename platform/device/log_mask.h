// The device-wide log mask. Each bit enables one level of log line in the libraries that consult it;
// see common/log/log.h for the bits.
#pragma once

extern "C" {
extern int g_tessar_log_mask;
}
