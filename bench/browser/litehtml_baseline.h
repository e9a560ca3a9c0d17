// litehtml on its own: a document parsed, laid out and its first screen drawn into the frame
// buffer (a memory buffer) through the port's font and drawing peers, with nothing of the kit in
// between. The yardstick the browser's page load is measured against.
#pragma once

#include <string>

namespace browser_bench {

// Parses `html`, lays it out `width` wide and draws its top `height` pixels; the seconds that took
// (the document's teardown afterwards is not counted). The port's graphics must be started
// (waveGraphicsInitializePeer) and drawing enabled.
double LitehtmlParseLayoutDraw(const std::string& html, int width, int height);

}  // namespace browser_bench
