// Application and debug peers of the kit's porting interface that the device does not need: the
// kit never calls them here, and they do nothing or next to nothing.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Content types that appSaveContentDataPeer names its file after.
enum {
  SLIM_CONTENT_GIF = 15,
  SLIM_CONTENT_JPEG = 16,
  SLIM_CONTENT_PNG = 18,
  SLIM_CONTENT_BMP = 19,
};

// Returns 1.
int32_t appNotifyStatePeer(int32_t state);
// Return 0: there is no input method.
int32_t appExIMEStartPeer(void);
int32_t appExIMEEndPeer(void);
// Returns 0.
int32_t appPPPNetParamPeer(void);
// A debugging aid: writes `length` bytes of content to the existing file "test.<extension>" in the
// working directory ("gif", "jpeg", "png", "bmp" by content type, none for any other type).
// Returns 0, or -1 when the file cannot be opened.
int32_t appSaveContentDataPeer(int32_t content_type, const void* data, int32_t length);

void slimDebugPrintfPeer(const char* format, ...);
void slimDebugPrintfWPeer(const uint16_t* format, ...);
void slimDebugAssertFailPeer(const char* expression, const char* file, int32_t line);

#ifdef __cplusplus
}  // extern "C"
#endif
