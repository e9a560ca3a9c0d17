// What the kit counts against `heaplimit` for a page, and the sizes that follow from it: how much
// of a document a page keeps, how far the page shown may grow, where a document too large for the
// heap is cut.
//
// The account (base/heap.h) is a model: each holding of a page is counted at the size below,
// whatever the engine really holds. For a page built from T bytes of UTF-8 text:
//
//   text            T          the document as it came, decoded to UTF-8
//   document        12 T       litehtml's element tree, estimated before the parse
//                              (kDocumentBytesPerTextByte)
//   build's text    T          while a build is under way, the copy of the text it parses (the
//                              page's own text grows meanwhile); the document shown stays beside
//                              the build when the heap holds both (page/document_build.h)
//   parser          ~3.5 T     the HTML parser's arena while the tree is made from it, counted at a
//                              quarter of its bytes as the rest is (kParserBytesPerCountedByte;
//                              12.8 bytes a byte of text for bench/browser's article, 14.4 for
//                              short paragraphs, 37 for paragraphs of a number each)
//   display list    ~2 T       its operations (one a run of text on a line, not a word), texts
//                              and bands, as allocated
//   line lists      ~0.3 T     the lines of each paragraph (the line of each word is looked up
//                              only while the list is recorded)
//   records         ~3 T       display items, event targets and their chains, element ids
//   forms, ids      per node   the form tree and the elements named by an id attribute
//   answers         as asked   boxes and outline text kept for the application's questions,
//                              until the host's next pass
//   style sheets    their bytes
//   images          their encoded bytes and decoded pixels (image_store.h)
//   scripts         every block mujs allocates (the kit heap is its allocator)
//
// The document, its layout and its records thus count about kPageBytesPerTextByte per byte of
// text (18.7 for Python's library/stdtypes.html, 17.9 for library/functions.html); a page of many
// small elements counts more (22.5 for bench/browser's article of words, links and tables, 23
// for one of short paragraphs), so a build that fits by this estimate can still run short, in its
// parse (while the tree is made, the parser's arena is still held: kBuildBytesPerTextByte) or its
// layout: the page is then cut once more, to what the heap holds at the count that build came to
// per byte of text, at its peak. Style sheets, images and scripts come on top (the whole page in
// the browser counts 25 to 40 per byte of text for Python's pages). What litehtml and the kit
// really hold on the C++ heap is about four times what is counted (100 to 130 bytes per byte of
// text):
// bench/browser/real_pages_bench.cc prints the two side by side.
//
// What follows, for a heap limit L:
//  - A page keeps at most TextCap(L) bytes of its document's text: no more could ever be built.
//    A document that brings more ends there (cut at a tag).
//  - The page shown grows (layouts, images, scripts, answers to the application's questions) only
//    up to ShownPageCeiling(L): the rest, TextCap(L) and kArrivalBytes, stays free for the next
//    page to arrive beside it, so that the page shown stays until the next one is built, and a
//    navigation can always start.
//  - A page that has the heap to itself and cannot be built whole is built from as much of its
//    beginning as fits (TextThatFits), cut at a tag (CutAtTag).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>

namespace nfkit::page {

// What litehtml's tree is counted at, per byte of the text it is built from.
constexpr int64_t kDocumentBytesPerTextByte = 12;
// What a laid-out page is counted at, per byte of its text (the table above, rounded up).
constexpr int64_t kPageBytesPerTextByte = 19;
// The parser's arena is counted at one byte for this many it takes: the account is a model at
// about a quarter of what the engine really holds (the table above), and the arena counted whole
// would weigh four times its share, making a build peak far above the page it leaves.
constexpr int64_t kParserBytesPerCountedByte = 4;
// What the parser's arena is counted at, at its peak, per byte of text (the table above).
constexpr int64_t kParseBytesPerTextByte = 4;
// What a build is counted at, at its peak, per byte of text: its text and the build's copy, its
// document and the parser's arena while the tree is made from it, or the laid-out page when that
// is more.
constexpr int64_t kBuildBytesPerTextByte =
    std::max(2 + kDocumentBytesPerTextByte + kParseBytesPerTextByte, kPageBytesPerTextByte);
// Kept free beside the page shown for what the next page needs besides its text: its fetch, its
// connection, its records before the build.
constexpr int64_t kArrivalBytes = 128 * 1024;

// The most text a page keeps under the limit `limit` (0 or less: no limit).
int64_t TextCap(int64_t limit);
// The ceiling the page shown grows under (0: none, when there is no limit).
int64_t ShownPageCeiling(int64_t limit);
// The text a page can be built from with `room` bytes, at `bytesPerTextByte` per byte.
int64_t TextThatFits(int64_t room, int64_t bytesPerTextByte);
// Where an HTML text that went on past its first `length` bytes is cut to keep at most those:
// before the last tag that starts within them, so that no tag is cut in two (at a character
// boundary when none starts there). Past its end: all of it.
size_t CutAtTag(const std::string& text, size_t length);
// The same for text with no tags of its own (escaped plain text): at a character boundary, never
// inside an entity.
size_t CutAtCharacter(const std::string& text, size_t length);

}  // namespace nfkit::page
