#include "browser/bridge/bridge_state.h"

extern "C" {
NFBridgeState gNFBridge;
}
