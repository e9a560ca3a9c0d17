#include "browser/bridge/bridge_state.h"

namespace {

// The state at library load: no browser, and the focus outline on.
constexpr NFBridgeState InitialState() {
  NFBridgeState state{};
  state.drawFocus = 1;
  return state;
}

}  // namespace

extern "C" {
constinit NFBridgeState gNFBridge = InitialState();
}
