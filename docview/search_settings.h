// Where a screen that shows a search hit is moved so that the hit is not at its edge. Written by
// every open, so the values of the most recent open hold for every open document.
#pragma once

extern double searchVerticalMarginP;  // share of the screen height counted as its edge
extern double searchVerticalMoveP;    // share of the screen height the screen moves by
