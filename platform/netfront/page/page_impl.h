// The inside of a Page, shared by the files that implement it: page.cc (bytes, resources,
// building, layout, painting), page_records.cc (display items, targets, element ids, queries)
// and page_editor.cc (the kit's C functions).
#pragma once

#include <litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/charset.h"
#include "platform/netfront/page/container.h"
#include "platform/netfront/page/display_list.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/page.h"
#include "platform/netfront/page/tag_scanner.h"

struct TPageEditor {
  nfkit::page::Page* page;
};
struct TPageDepot {
  nfkit::page::Page* page;
};

namespace nfkit::page {

struct Page::Impl : public ContainerHost {
  Impl(Page* owner, PageHost* host, std::string url, const PageSettings& settings);
  ~Impl() override;

  // ContainerHost
  const std::string& DocumentBase() const override { return baseUrl; }
  bool StyleSheet(const std::string& url, std::string* text) override;
  TWWWImage* RequestImage(const std::string& url) override;
  void DocumentTitle(const std::string& title) override;
  void DocumentBaseHref(const std::string& href) override;
  std::string Substitute(uint32_t character) override;

  // page.cc
  void ApplySettings(const PageSettings& newSettings);
  void TakeBytes();
  void ScanTag(const ScannedTag& tag);
  bool SheetsPending() const;
  bool ReadyToBuild() const;
  void Build();
  void Layout();
  // Gives every element of the document just built the browser's own style for it
  // (element_styles.cc).
  void ApplyElementStyles();
  void RevealImages(int32_t deadline);  // a tick
  void NoMemory();

  // page_records.cc
  void BuildRecords();
  // The root display item's flags.
  int32_t RootItemFlags() const;
  void ClearRecords();
  void ForgetElements();  // the ids too: the elements are about to go
  TElement IdOf(litehtml::element* element);
  litehtml::element* ElementOf(TElement id) const;
  bool ElementBox(litehtml::element* element, TRect* rect) const;
  TWWWImage* ImageOf(litehtml::element* element) const;
  TWWWImage* ImageOfImg(const litehtml::element* element, TRect* contentBox) const;
  TElement HitTest(int32_t x, int32_t y);

  Page* owner;
  PageHost* host;
  std::string url;
  std::string baseUrl;
  bool baseFromTag = false;
  PageSettings settings;
  std::unique_ptr<litehtml::css> userStyles;

  // The document's bytes and their UTF-8.
  std::string declaredCharset;
  std::string head;  // the first bytes, until the character set is chosen
  bool charsetChosen = false;
  Utf8Decoder decoder;
  std::string text;
  Reservation textHold;
  bool finished = false;
  TagScanner scanner;
  bool refreshReported = false;
  int32_t firstByteTick = 0;

  // Subresources.
  struct Resource {
    ResourceKind kind;
    std::string url;
  };
  struct Sheet {
    std::string text;
    bool done = false;
    bool ok = false;
  };
  std::map<ResourceId, Resource> resources;
  std::map<std::string, Sheet> sheets;
  Reservation sheetHold;
  ResourceId nextResource = 1;
  ImageStore images;

  // The document built from the text, and what its layout gave.
  PageContainer container;
  litehtml::document::ptr document;
  Reservation documentHold;
  size_t builtSize = 0;
  bool builtFinished = false;
  bool leaving = false;  // a navigation away from the page is under way
  bool sheetsChanged = false;
  bool needLayout = false;
  bool laidOut = false;
  int32_t lastBuildTick = 0;
  int32_t contentWidth = 0;
  int32_t contentHeight = 0;
  std::string title;
  std::string reportedTitle;
  DisplayList displayList;

  std::vector<TDisplayItem> items;
  std::vector<Target> targets;
  Reservation recordsHold;
  std::unordered_map<const litehtml::element*, TElement> idOf;
  std::unordered_map<TElement, litehtml::element*> elementOf;

  TPageEditor editor;
  TPageDepot depot;
};

// Whether `page` is a live page's (the C functions check the records they are given).
Page* LivePageOf(const TPageEditor* editor);
Page* LivePageOf(const TPageDepot* depot);

}  // namespace nfkit::page
