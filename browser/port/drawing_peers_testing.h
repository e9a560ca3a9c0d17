// For tests of the drawing peers only: the fill mode is read once per process, and tests need to
// read it again. Product code never includes this.
#pragma once

namespace netfront_port::testing {

// The next call of waveFillRectPeer reads fill_rect again.
void ForgetFillMode();

}  // namespace netfront_port::testing
