// The display driver of this machine: it draws nothing, and remembers each command with a copy of
// its record so that tests can read what the device would have been told.
#include "platform/device/display_driver.h"

#include <cstring>
#include <mutex>

#include "platform/device/display_driver_testing.h"

namespace tessar::device::testing {
namespace {

// Shared by the extern "C" driver functions and the test hooks, and read or written only under the
// mutex. Its defaults match what ResetDisplayDriver restores.
struct DriverState {
  std::mutex mutex;
  std::vector<DriverCommand> commands;
  std::vector<int> restore_calls;
  int flush_result = 0;
  int dpi = 167;
  int orientation = 0;
};

// A function-local static is built on first use, so a driver call made before any test setup still
// finds the state.
DriverState& State() {
  static DriverState state;
  return state;
}

// Only the area and effect commands pass a record address, of 24 and 140 bytes. Every other
// command gets 0, so its argument is kept only as a value.
size_t RecordSize(int command) {
  switch (command) {
    case MARLO_AREA_UPDATE: return sizeof(AreaUpdateRecord);
    case MARLO_FX_UPDATE: return sizeof(FXUpdateRecord);
    default: return 0;
  }
}

}  // namespace

// Returns a copy taken under the lock, so a test can read it while other threads keep calling the
// driver.
std::vector<DriverCommand> DriverCommands() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().commands;
}

std::vector<int> RestoreOnFlipCalls() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().restore_calls;
}

void SetFlushResult(int result) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().flush_result = result;
}

void SetDisplayDPI(int dpi) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().dpi = dpi;
}

void SetDisplayOrientation(int orientation) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().orientation = orientation;
}

void ResetDisplayDriver() {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().commands.clear();
  State().restore_calls.clear();
  State().flush_result = 0;
  State().dpi = 167;
  State().orientation = 0;
}

}  // namespace tessar::device::testing

using tessar::device::testing::DriverCommand;
using tessar::device::testing::State;

extern "C" {

int MarloDriver_Frambuffer_Flush(int command, intptr_t argument) {
  DriverCommand recorded{command, argument, {}};
  // The record lives only for this call, so it is copied now.
  if (const size_t size = tessar::device::testing::RecordSize(command); size && argument) {
    recorded.record.resize(size);
    memcpy(recorded.record.data(), reinterpret_cast<const void*>(argument), size);
  }
  std::lock_guard<std::mutex> guard(State().mutex);
  State().commands.push_back(std::move(recorded));
  // Returns whatever SetFlushResult last set, so a test that sets -1 sees every later flush report
  // that value.
  return State().flush_result;
}

// Each value is appended in call order, and the call always answers 0.
int MarloDriver_Set_Restore_Display_On_Flip(int restore) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().restore_calls.push_back(restore);
  return 0;
}

int MarloDriver_Get_DisplayDPI(void) {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().dpi;
}

int MarloDriver_Get_DisplayOrientation(void) {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().orientation;
}

}  // extern "C"
