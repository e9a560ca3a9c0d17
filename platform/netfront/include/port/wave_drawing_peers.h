// Porting interface, implemented by the platform port: the drawing peers through which the kit
// paints: text, filled rectangles, images and area copies, all in grey through the drawing library,
// plus the screen's description for the kit. Every peer here acts only on screen 1 and only while
// gDrawEnable is non-zero.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/wave_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Draws UTF-8 text with the top of the text at y, in one of the four screen greys (black while
// gBlackText is set), clipped to `clip`. Font 0 is the default font.
void waveDrawTextPeer(int32_t screen, int32_t x, int32_t y, const char* text, int32_t length,
                      uint32_t colour, int32_t font, const TRect* clip);
// Fills the rectangle in one of the four screen greys, clipped to the viewport frame. The first
// call reads fill_rect: 0 fills pixel by pixel, anything else with one fill.
void waveFillRectPeer(int32_t screen, const TRect* rect, uint32_t colour);
// Moves the rectangle's pixels by (dx, dy); only pixels whose source and destination both lie in
// the viewport frame move.
void waveCopyAreaPeer(int32_t screen, const TRect* rect, int32_t dx, int32_t dy);
// Dithers every pixel of the width x height image (4 bytes a pixel: blue, green, red, and 255 in
// the fourth for a transparent one) and draws the part from (source_x, source_y) that fits the
// destination rectangle's size, at its top-left corner. With `transparent` set, transparent pixels
// leave the screen as it was.
void waveBitBltPeer(int32_t screen, int32_t source_x, int32_t source_y, const uint8_t* pixels,
                    int32_t transparent, int32_t width, int32_t height, const TRect* destination);
// waveBitBltPeer for a grey image: one byte a pixel (0 black to 255 white), NF_GREY_TRANSPARENT
// (nf_grey.h) for a transparent one. An image of greys that came from colours through RGBToGray
// is drawn exactly as the colours would be.
void waveBitBltGreyPeer(int32_t screen, int32_t source_x, int32_t source_y, const uint8_t* pixels,
                        int32_t transparent, int32_t width, int32_t height,
                        const TRect* destination);
// waveBitBltPeer from the source point; the image is not scaled.
void waveStretchBltPeer(int32_t screen, const TPoint* source, const uint8_t* pixels,
                        int32_t transparent, int32_t width, int32_t height, const TRect* destination);
// Describes screen 1 to the kit; other screens leave the record as it is.
void waveGetGraphicsCapsPeer(int32_t screen, TGraphicsCaps* caps);

// The device has no native events for the kit: always 0.
int32_t waveGetNextEventPeer(void);

// Peers that do nothing: the device draws no outlines, lines, polygons or arcs, keeps no cursor and
// needs no screen locking or refresh from the kit.
void waveRefreshScreenPeer(int32_t screen, const TRect* area);
void waveLockScreenPeer(int32_t screen);
void waveUnlockScreenPeer(int32_t screen);
void waveEventInitializePeer(void);
void waveEventFinalizePeer(void);
void waveGetPixelsPeer(int32_t screen, const TRect* area, void* pixels);
void waveDrawScreenTextPeer(int32_t screen, int32_t x, int32_t y, const char* text, int32_t length);
void waveReduceColorPeer(int32_t screen, void* pixels, int32_t width, int32_t height);
void waveFrameRectPeer(int32_t screen, const TRect* rect, uint32_t colour);
void waveDrawLinePeer(int32_t screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
void waveFramePolygonPeer(int32_t screen, const TPoint* points, int32_t count, uint32_t colour);
void waveFillPolygonPeer(int32_t screen, const TPoint* points, int32_t count, uint32_t colour);
void waveFrameArcPeer(int32_t screen, const TRect* rect, int32_t start, int32_t sweep, uint32_t colour);
void waveFillArcPeer(int32_t screen, const TRect* rect, int32_t start, int32_t sweep, uint32_t colour);
void waveGetMousePosPeer(int32_t screen, TPoint* position);
void waveGetModifiersPeer(int32_t* modifiers);
void waveCreateCursorShapePeer(int32_t shape);
void waveDisposeCursorShapePeer(int32_t shape);
void waveSetCursorShapePeer(int32_t screen, int32_t shape);
void waveShowCursorPeer(int32_t screen, int32_t show);

#ifdef __cplusplus
}  // extern "C"
#endif
