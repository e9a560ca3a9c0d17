// The kit's screen and its widget windows: what is invalid on the screen, and painting an area
// through the windows that lie on it.
//
// A window marks part of itself invalid (TWnd_InvalRectX); the invalid areas of a screen are kept
// merged into one rectangle, which the event loop hands out as one paint event. Painting an area
// asks each window that meets it to draw its part, through the drawing peers.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/netfront/include/app/nf_app.h"

struct TWaveScreen {
  int32_t number = 0;  // the port's screen number
  TRect invalid{0, 0, 0, 0};
  std::vector<TWnd*> windows;  // in the order they were put on the screen

  void Invalidate(const TRect& area);
  // Paints `area` (screen coordinates) now and takes it off the invalid area when it covers it.
  void Paint(const TRect& area);
  // Paints whatever is invalid now.
  void Flush();
};

// A widget window of the kit: the window component, or a form control of a page (widgets/). Its
// frame lies relative to its screen.
struct TWnd {
  enum class Kind { WindowCompo, Control };

  explicit TWnd(Kind kind) : kind(kind) {}
  virtual ~TWnd() = default;
  TWnd(const TWnd&) = delete;
  TWnd& operator=(const TWnd&) = delete;

  // Draws the part of `area` (screen coordinates, inside the frame) that belongs to the window.
  virtual void Paint(const TRect& area) = 0;
  // Invalidates `rect` given in the window's own coordinates.
  void Invalidate(const TRect& rect);
  void Attach(TWaveScreen* on);
  void Detach();

  const Kind kind;
  TWaveScreen* screen = nullptr;
  TRect frame{0, 0, 0, 0};
  bool shown = true;
};
