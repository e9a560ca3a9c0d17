// The library's log lines: "E pdf:..." and "I pdf:..." through the device-wide mask.
#pragma once

#include "common/log/log.h"

namespace docview {

// libdocview writes no debug lines, so it has no debug bit of its own.
inline constexpr tessar::Logger kPdfLog{0};

}  // namespace docview
