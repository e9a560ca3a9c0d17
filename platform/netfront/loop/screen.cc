/*
 * Keeps a screen's invalid areas merged into one rectangle, paints an area by asking each shown
 * window to draw the part of it that meets its frame, and keeps the screen's window list in step
 * with each window's screen pointer. A window turns its own coordinates into screen coordinates
 * before it invalidates anything.
 */
#include "platform/netfront/loop/screen.h"

#include <algorithm>

void TWaveScreen::Invalidate(const TRect& area) { invalid = TRect_Union(&invalid, &area); }

void TWaveScreen::Paint(const TRect& area) {
  if (TRect_IsEmpty(&area)) return;
  for (TWnd* wnd : windows) {
    if (!wnd->shown) continue;
    TRect part = TRect_Intersect(&area, &wnd->frame);
    if (!TRect_IsEmpty(&part)) wnd->Paint(part);
  }
  // The invalid area is cleared only when the painted area holds all of it; painting part of it
  // leaves the whole rectangle invalid.
  TRect left = TRect_Intersect(&invalid, &area);
  bool covered = left.x == invalid.x && left.y == invalid.y && left.width == invalid.width &&
                 left.height == invalid.height;
  if (covered) invalid = TRect{0, 0, 0, 0};
}

void TWaveScreen::Flush() {
  TRect area = invalid;
  invalid = TRect{0, 0, 0, 0};
  Paint(area);
}

void TWnd::Invalidate(const TRect& rect) {
  if (screen == nullptr) return;
  // The frame offset is added in 64 bits and clamped, so it cannot overflow. The result is then
  // cut to the frame: rect {290, 390, 50, 50} in frame {10, 20, 300, 400} becomes {300, 410, 50,
  // 50} and then {300, 410, 10, 10}.
  TRect onScreen{
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{rect.x} + frame.x, INT32_MIN, INT32_MAX)),
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{rect.y} + frame.y, INT32_MIN, INT32_MAX)),
      rect.width, rect.height};
  TRect inside = TRect_Intersect(&onScreen, &frame);
  screen->Invalidate(inside);
}

void TWnd::Attach(TWaveScreen* on) {
  // Detaching first keeps the window on at most one screen and in its list once.
  Detach();
  screen = on;
  if (on != nullptr) on->windows.push_back(this);
}

void TWnd::Detach() {
  if (screen == nullptr) return;
  auto& list = screen->windows;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  screen = nullptr;
}
