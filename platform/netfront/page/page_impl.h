// The inside of a Page, shared by the files that implement it: page.cc (bytes, resources,
// building, layout, painting), page_records.cc (display items, targets, element ids, queries),
// page_boxes.cc (layout boxes), page_outline.cc (outline nodes, text, attributes), page_forms.cc
// (forms: clicks, submission, reset, controls repainted) and the kit's C functions over them
// (page_editor.cc, page_depot.cc).
#pragma once

#include <litehtml.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/charset.h"
#include "platform/netfront/page/container.h"
#include "platform/netfront/page/display_list.h"
#include "platform/netfront/page/document_build.h"
#include "platform/netfront/page/form_tree.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/page.h"
#include "platform/netfront/page/tag_scanner.h"
#include "platform/netfront/widgets/control.h"

struct TPageEditor {
  nfkit::page::Page* page;
};
struct TPageDepot {
  nfkit::page::Page* page;
};
struct TPageOutline {
  nfkit::page::Page* page;
};

namespace nfkit::page {

struct ControlState;

// A label's binding to its control, and what its listener record points at.
struct LabelBinding {
  TEventListener listener;
  std::string forValue;
  bool hasFor = false;
};

struct Page::Impl : public ContainerHost, public widgets::ControlOwner {
  Impl(Page* owner, PageHost* host, std::string url, const PageSettings& settings);
  ~Impl() override;

  // ContainerHost
  const std::string& DocumentBase() const override { return baseUrl; }
  bool StyleSheet(const std::string& url, int depth, std::string* text) override;
  TWWWImage* RequestImage(const std::string& url) override;
  void DocumentTitle(const std::string& title) override;
  void DocumentBaseHref(const std::string& href) override;
  std::string Substitute(uint32_t character) override;
  void ElementsMade(litehtml::element* root) override { ApplyElementStyles(root); }

  // widgets::ControlOwner
  void ControlChanged(widgets::Control* control) override;
  void ControlEnter(widgets::Control* control) override;
  void ControlPressed(widgets::Control* control) override;
  void ControlOptionChosen(widgets::Control* control, size_t index) override;
  widgets::Control* ControlSibling(widgets::Control* control, int step) override;

  // page.cc
  void ApplySettings(const PageSettings& newSettings);
  void TakeBytes();
  void ScanTag(const ScannedTag& tag);
  bool SheetsPending() const;
  bool ReadyToBuild() const;
  // A build of the text as it is now; the document shown stays until it is made, if the heap
  // holds both.
  void StartBuild();
  // One slice of the build under way (kBuildSliceBytes); once it is made, the page shows it.
  void BuildSlice();
  void ShowBuilt();
  // The build under way goes, and a new one is due.
  void AbandonBuild();
  // The document shown goes, its control values kept for the next one.
  void DropDocument();
  void Layout();
  // Gives every element of the document being built the browser's own style for it, before the
  // styles are parsed (element_styles.cc).
  void ApplyElementStyles(litehtml::element* root);
  void ShowImageDocument();
  void RevealImages(int32_t deadline);  // a tick
  // Tells the host when the image store ran short since last asked; true when it did.
  bool ReportImageShortage();
  // Tells the host once when the image the document is could not be had for another reason than
  // the heap (its file does not decode).
  void ReportUnreadableImage();
  // A style sheet past the page's bounds (container.h) is left out; the host hears of the first.
  void RefuseStyleSheet(const std::string& url);
  // A holding was refused: the host hears of it, and the page notes the shortage.
  void NoMemory();
  // Appends decoded text to the document, as much of it as the page can hold (document_budget.h).
  void AppendText(std::string decoded, bool plain);
  // Keeps at most `length` bytes of the text, cut at a tag, and ends the document there.
  void CutText(size_t length);
  // Alone, before a build: cuts the text to what the heap can build.
  void FitTextToRoom();
  // After a shortage in a build or layout of a page alone: cut once to what the heap holds at
  // what this build was counted per byte of text (a quarter less when that measure cuts nothing);
  // false when there is nothing left to cut.
  bool CutShorter();
  // What the page holds and asked for in vain since its last build began, against the heap.
  int64_t CountedBytes() const;
  bool PlainText() const;

  // page_records.cc
  void BuildRecords();
  // The root display item's flags.
  int32_t RootItemFlags() const;
  void ClearRecords();
  void ForgetAnswers();
  void ForgetElements();  // the ids too: the elements are about to go
  TElement IdOf(litehtml::element* element);
  litehtml::element* ElementOf(TElement id) const;
  bool ElementBox(litehtml::element* element, TRect* rect) const;
  TWWWImage* ImageOf(litehtml::element* element) const;
  TWWWImage* ImageOfImg(const litehtml::element* element, TRect* contentBox) const;
  TElement HitTest(int32_t x, int32_t y);
  const Target* FindTarget(TElement id) const;
  // The targets' direction chains, once the list of targets stands.
  void BuildDirectionChains();
  // Holds `bytes` more for what the page keeps on the application's questions (boxes, outline
  // text, name-map entries); false past the ceiling of the page shown.
  bool HoldMore(int64_t bytes);

  Frame MakeFrame(litehtml::element* element, const TRect& rect);

  // page_boxes.cc
  const TLayoutBox* BoxOf(litehtml::element* element);
  const TLayoutBox* AreaBox(litehtml::element* area);

  // page_outline.cc: nodes of the outline are elements and runs of text (named by their first
  // text element).
  bool IsTextNode(const litehtml::element* element) const;
  litehtml::element* OutlineParent(litehtml::element* element) const;
  // The element's index among `parent`'s children; false when it is none of them.
  bool IndexAmongChildren(litehtml::element* element, litehtml::element* parent, size_t* index);
  litehtml::element* OutlineFirstChild(litehtml::element* element);
  litehtml::element* OutlineNextSibling(litehtml::element* element);
  const std::string* RunText(litehtml::element* first);
  std::string TextInside(litehtml::element* node, int32_t flags);
  litehtml::element* FindInside(litehtml::element* node, const char* tag);
  const TNamedMapEntry* NamedEntry(litehtml::element* element);

  // page_forms.cc
  // The control a label labels: the one its `for` names, else the first inside it; or null.
  litehtml::element* LabeledControl(litehtml::element* label);
  void SetUpForms();        // the document was built: its forms, their controls' owner and ids
  void KeepControlValues();  // what the user changed, kept for the document built next
  bool FormNodeInfo(TElement id, TFormNodeInfo* out);
  bool SetOptionSelected(TElement option, bool selected);
  // A click at the element: the page's own action for it follows. False for an unknown element.
  bool Click(TElement id, int32_t x, int32_t y);
  // The click's own action, once its handler (if any) let it through.
  void ActOnClick(TElement id, int32_t x, int32_t y);
  // Runs `body`, the handler of `element`, through the host, and `act` after it unless it
  // cancelled; false when the host runs no handler (the caller acts at once).
  bool RunHandler(litehtml::element* element, const char* body, std::function<void()> act);
  void Activate(litehtml::element* element, ControlState* state, int32_t x, int32_t y);
  void FollowLink(litehtml::element* link);
  void Submit(FormNode* form, litehtml::element* submitter, int32_t x, int32_t y);
  void SendForm(FormNode* form, litehtml::element* submitter, int32_t x, int32_t y);
  void Reset(FormNode* form);
  // Sends the form of the control `id` with no button pressed (its onsubmit handler first);
  // false when the control belongs to no form.
  bool SubmitImplicitly(TElement id);
  // The open list of a drop-down, document coordinates (empty when it is closed).
  TRect DropDownListBox(litehtml::element* element);
  void PaintDropDownList(const TRect& screenArea, int32_t dx, int32_t dy);
  void RecordAgainIfStale();
  void PlaceControls(int32_t dx, int32_t dy);  // document to screen offset of the last paint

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
    int depth = 0;  // of @import, when first asked for
    bool done = false;
    bool ok = false;
  };
  std::map<ResourceId, Resource> resources;
  std::map<std::string, Sheet> sheets;
  Reservation sheetHold;
  bool sheetRefused = false;  // a sheet past the bounds was left out (told once)
  ResourceId nextResource = 1;
  ImageStore images;
  TWWWImage* documentImage = nullptr;  // the image the document's bytes are, for an image address
  bool documentImageTold = false;      // its failure reached the host

  // The document built from the text, and what its layout gave.
  PageContainer container;
  litehtml::document::ptr document;
  Reservation documentHold;
  // The document being built, and what it holds (its tree, estimated, and its copy of the text).
  std::unique_ptr<DocumentBuild> build;
  Reservation buildHold;
  size_t sliceBytes = kBuildSliceBytes;  // what a pass builds (tests build in other slices)
  // The build under way is made in one pass (it replaces a document that went for its room, or
  // follows a cut), and the next one will be.
  bool wholeBuild = false;
  bool nextBuildWhole = false;
  size_t largestSlice = 0;  // the most text one pass parsed or made elements of
  size_t slices = 0;        // the passes that did
  size_t builtSize = 0;
  bool builtFinished = false;
  bool leaving = false;  // a navigation away from the page is under way
  bool besideShownPage = false;  // another page holds the heap beside it
  bool cut = false;              // the text was cut to what the heap holds
  bool shortage = false;         // a holding was refused since the page last looked
  int64_t refusedBytes = 0;      // what the page's own holdings asked for in vain this build
  int64_t parsePeak = 0;         // what the page held while this build parsed, at its peak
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
  // The downward direction chain: indexes of `targets` by their rectangles' top, then left edge,
  // then document order; and each target's place in it.
  std::vector<uint32_t> downChain;
  std::vector<uint32_t> downRank;
  std::vector<LabelBinding> labels;
  std::vector<Frame> frames;
  // The frames of a frameset page, which the layout does not place: their rectangles.
  std::unordered_map<const litehtml::element*, TRect> framesetRects;
  Reservation recordsHold;
  std::unordered_map<const litehtml::element*, TElement> idOf;
  std::unordered_map<TElement, litehtml::element*> elementOf;

  // What the document holds beyond its layout: forms, elements by their id attribute.
  FormTree forms;
  std::unordered_map<std::string, litehtml::element*> byId;
  Reservation indexHold;
  // Control values kept across a new build of the document, in document order.
  struct KeptValue {
    int32_t kind = 0;
    std::string name;
    std::string text;
    bool checked = false;
    std::vector<bool> selected;
  };
  std::vector<KeptValue> keptValues;
  // What the display list shows of the controls is out of date: recorded again before painting.
  bool displayStale = false;
  int32_t placedDx = 0, placedDy = 0;  // where the controls were last placed on the screen
  bool controlsPlaced = false;
  // The drop-down whose list is open, and where the list was last shown (document coordinates).
  TElement openList = 0;
  TRect openListBox{};
  bool paintedWhole = true;  // the last paint left no line of text out

  // Answers to the application's questions, kept until the next layout, build or pass of the host
  // (HoldMore, ForgetAnswers).
  std::deque<TLayoutBox> boxes;
  std::unordered_map<const litehtml::element*, const TLayoutBox*> boxOf;
  std::unordered_map<const litehtml::element*, std::string> runText;
  // Where the last look-ups among the children of a few parents ended (IndexAmongChildren).
  struct SiblingCursor {
    const litehtml::element* parent = nullptr;
    size_t index = 0;
    uint64_t used = 0;  // when, in look-ups
  };
  std::array<SiblingCursor, 8> siblingCursors{};
  uint64_t cursorUses = 0;
  struct Named {
    TNamedMapEntry entry;
    std::string key;
  };
  std::unordered_map<const litehtml::element*, Named> named;
  Reservation queriesHold;

  TPageEditor editor;
  TPageDepot depot;
  TPageOutline outline;
};

// The first control inside `element` that a label can label, or null.
litehtml::element* FirstLabelableInside(litehtml::element* element);

// The target of `page` that `target` points at, or null (a record of another page, or none).
const Target* KnownTarget(Page* page, const TEventTarget* target);
// The rectangle that holds all of the target's boxes (document coordinates).
TRect WholeRect(const Target& target);

// Whether `page` is a live page's (the C functions check the records they are given).
Page* LivePageOf(const TPageEditor* editor);
Page* LivePageOf(const TPageDepot* depot);
Page* LivePageOf(const TPageOutline* outline);

}  // namespace nfkit::page
