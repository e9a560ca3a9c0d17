// Where a screen that shows a search hit is moved so that the hit is not at its edge. Written by
// every open, so the values of the most recent open hold for every open document.
#pragma once

// Shares of the screen height: the edge band, and how far the screen moves. Inside the library
// only.
__attribute__((visibility("hidden"))) extern double searchVerticalMarginP;
__attribute__((visibility("hidden"))) extern double searchVerticalMoveP;
