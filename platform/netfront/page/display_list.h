// What one layout paints, recorded once in document coordinates and replayed for any area.
//
//   DisplayList list;
//   list.Fill(box, 0xffffff); list.Text(...); ...   // while the layout draws
//   list.Finish();                                   // indexes the operations by bands
//   list.Replay(area, dx, dy, &images);              // screen area; screen = document + (dx, dy)
//
// Every operation keeps its clip, so a replay of an area draws exactly what a replay of the whole
// document draws inside that area. Images are drawn as far as they are decoded at replay time.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/port/netfront_types.h"

struct TWWWImage;

namespace nfkit::page {

class ImageStore;

class DisplayList {
 public:
  void Clear();
  // A filled rectangle, already clipped.
  void Fill(const TRect& rect, uint32_t colour);
  // A run of text whose top-left corner is (x, y), `width` wide and `height` high, clipped.
  // A run that goes on from the last one (same font, colour, line and row, starting where it
  // ends or one space of `spaceWidth` after it) joins it: the layout engine hands over text word
  // by word, and one operation a line draws the same glyphs at the same places.
  void Text(const TRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
            std::string_view text, uint32_t colour, int32_t font, int32_t spaceWidth = 0);
  // `image` shown at (x, y) with the size width x height, clipped.
  void Image(const TRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
             TWWWImage* image);
  // The line of text the operations recorded from now on belong to (an index into the page's
  // line table), or -1 for none.
  void SetLine(int32_t line) { line_ = line; }
  // Builds the index; false when the heap account refuses the list (it is then empty, and
  // refusedBytes() says what it asked for).
  bool Finish();
  int64_t refusedBytes() const { return refused_; }

  // Draws what meets `area` (screen coordinates) through the drawing peers, white first; a
  // document point (x, y) lands on the screen at (x + dx, y + dy). With `shownLines`, the
  // operations of a line whose entry is 0 are left out.
  void Replay(const TRect& area, int32_t dx, int32_t dy, ImageStore* images,
              const std::vector<uint8_t>* shownLines = nullptr) const;
  // Every image operation: the image and the size it is drawn at.
  void ForEachImage(const std::function<void(TWWWImage*, int32_t, int32_t)>& visit) const;
  size_t size() const { return ops_.size(); }
  int64_t bytes() const;

 private:
  enum class Kind : uint8_t { Fill, Text, Image };
  struct Op {
    Kind kind;
    uint32_t colour;
    int32_t font;
    TRect clip;    // what the operation may touch
    int32_t x, y;  // text: top-left; image: where its top-left corner lies
    int32_t width, height;  // an image's size on the page
    int32_t line;           // SetLine
    union {
      struct {
        uint32_t offset, length;  // in text_
      } text;
      TWWWImage* image;
    };
  };
  // Joins the run to the last operation when it goes on from it; false when it does not.
  bool JoinLastText(const TRect& reach, const TRect& bounds, int32_t x, int32_t y, int32_t width,
                    int32_t height, std::string_view text, uint32_t colour, int32_t font,
                    int32_t spaceWidth);
  // Bands are this high, or higher for a document so tall that the index would grow too long.
  static constexpr int32_t kBand = 128;
  static constexpr int64_t kMostBands = 1 << 16;

  std::vector<Op> ops_;
  std::string text_;
  std::vector<std::vector<uint32_t>> bands_;  // band -> indexes of the operations meeting it
  int32_t band_ = kBand;                       // height of a band
  int32_t firstBand_ = 0;                      // band of bands_[0] (content above 0 is allowed)
  int32_t line_ = -1;
  Reservation hold_;
  int64_t refused_ = 0;
  mutable std::vector<uint32_t> scratch_;
};

}  // namespace nfkit::page
