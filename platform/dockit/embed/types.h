// Basic values of the document kit: the affine matrix, and the numbers that callers and the kit
// exchange (paging modes, loading states, highlight kinds, search flags).
#pragma once

namespace embed {

// An affine transform in the row-vector convention of PDF: a point (x, y) maps to
// (a*x + c*y + e, b*x + d*y + f). The identity is {1, 0, 0, 1, 0, 0}.
struct Matrix {
  double a = 1.0;
  double b = 0.0;
  double c = 0.0;
  double d = 1.0;
  double e = 0.0;
  double f = 0.0;
};

// Paging modes of a renderer (Renderer::setPagingMode).
inline constexpr int kPagingModeFitPage = 0;    // one page per screen, nextScreen turns the page
inline constexpr int kPagingModeScroll = 1;     // the page scrolled by the navigation matrix
inline constexpr int kPagingModeReflow = 2;     // the text flowed anew for the viewport width
inline constexpr int kPagingModeFitWidth = 3;   // fit width, scrolled by the navigation matrix

// Loading states reported through DocumentHost::reportLoadingState.
inline constexpr int kLoadingStateLoading = 1;
inline constexpr int kLoadingStateLoaded = 2;
inline constexpr int kLoadingStateFailed = 3;

// Highlight kinds of a renderer; search hits use kHighlightSearch.
inline constexpr int kHighlightSelection = 1;
inline constexpr int kHighlightActive = 2;
inline constexpr int kHighlightSearch = 3;

// Flags of Document::findText.
inline constexpr unsigned kFindForward = 0;
inline constexpr unsigned kFindBackward = 2;

// The only surface kind and pixel format the kit paints: 8-bit grey, 255 = white.
inline constexpr int kSurfaceKindMemory = 0;
inline constexpr const char kPixelFormatGrey[] = "L";

// Stream capabilities (Stream::getCapabilities): answers to requestInfo and to requestBytes at any
// offset.
inline constexpr unsigned kStreamCanRequestInfo = 1;
inline constexpr unsigned kStreamCanSeek = 2;

// Where the pointer is, for RendererHost::reportMouseLocationInfo.
struct MouseLocationInfo {
  double x = 0.0;
  double y = 0.0;
  const char* linkURL = nullptr;
};

}  // namespace embed
