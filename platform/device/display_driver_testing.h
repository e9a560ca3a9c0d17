// What tests see of the display driver: every command with a copy of its record, taken during the
// call, and the driver's answers. Product code never includes this.
//
//   tessar::device::testing::ResetDisplayDriver();
//   ...call the screen natives...
//   auto commands = tessar::device::testing::DriverCommands();
//   EXPECT_EQ(commands[0].command, MARLO_AREA_UPDATE);
#pragma once

#include <cstdint>
#include <vector>

namespace tessar::device::testing {

struct DriverCommand {
  int command;
  intptr_t argument;
  std::vector<uint8_t> record;  // the record's bytes for the area and effect commands, else empty
};

std::vector<DriverCommand> DriverCommands();
// The values given to MarloDriver_Set_Restore_Display_On_Flip, in order.
std::vector<int> RestoreOnFlipCalls();

void SetFlushResult(int result);
void SetDisplayDPI(int dpi);
void SetDisplayOrientation(int orientation);

// Forgets the record and restores the default answers (flush 0, 167 dpi, orientation 0).
void ResetDisplayDriver();

}  // namespace tessar::device::testing
