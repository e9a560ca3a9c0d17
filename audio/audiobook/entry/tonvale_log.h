// The masked log of libjnitonvale; its debug lines use bit 0x2000 of g_tessar_log_mask.
#pragma once

#include "common/log/log.h"

inline constexpr tessar::Logger kTonvaleLog{0x2000};
