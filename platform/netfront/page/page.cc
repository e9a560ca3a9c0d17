#include "platform/netfront/page/page.h"

#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <unordered_set>

#include "platform/netfront/base/ticks.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/nf_base.h"
#include "platform/netfront/include/slim_clock_peers.h"
#include "platform/netfront/page/default_style.h"
#include "platform/netfront/page/document_budget.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/text_shaping.h"
#include "platform/netfront/page/view_style.h"

namespace nfkit::page {
namespace {

// A document still loading is built and shown again only when it has grown by half as much
// again as was shown (at least this much) and this long after the last build: each build parses
// from the start, and loading must not turn quadratic.
constexpr size_t kLeastGrowth = 8 * 1024;
constexpr int32_t kBuildIntervalMs = 500;
// The character set is chosen from this many first bytes (or all of a shorter document).
constexpr size_t kCharsetSniffBytes = 1024;
// Rows of each image revealed in one pass.
constexpr int32_t kRevealRowsPerPass = 32;
// A page alone that runs short while it is built is built again from less of its text, at most
// this many times in one pass.
constexpr int kMostCuts = 4;
// Style sheets one sheet may import.
constexpr size_t kMostImportsPerSheet = 16;
// What a plain text document starts with.
constexpr std::string_view kPlainStart = "<html><body><pre>";

std::unordered_set<const void*>& LiveRecords() {
  static std::unordered_set<const void*> live;
  return live;
}

litehtml::context& KitContext() {
  static litehtml::context* context = [] {
    auto* made = new litehtml::context();
    made->load_master_stylesheet(kDefaultStyleSheet);
    return made;
  }();
  return *context;
}

std::string EscapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";  // also fit for an attribute's value
    else out += c;
  }
  return out;
}

// The addresses a style sheet imports (@import url(a.css), @import "b.css"), as written; at most
// `most` of them.
std::vector<std::string> ImportsOf(const std::string& css, size_t most) {
  std::vector<std::string> found;
  for (size_t at = css.find("@import"); at != std::string::npos && found.size() < most;
       at = css.find("@import", at + 7)) {
    size_t i = at + 7;
    while (i < css.size() && isspace(static_cast<unsigned char>(css[i]))) ++i;
    if (css.compare(i, 4, "url(") == 0) {
      i += 4;
      while (i < css.size() && isspace(static_cast<unsigned char>(css[i]))) ++i;
    }
    if (i >= css.size()) break;
    const char quote = css[i] == '"' || css[i] == '\'' ? css[i] : '\0';
    if (quote != '\0') ++i;
    size_t end = i;
    while (end < css.size() && css[end] != (quote != '\0' ? quote : ')') && css[end] != ';' &&
           (quote != '\0' || !isspace(static_cast<unsigned char>(css[end])))) {
      ++end;
    }
    if (end > i) found.push_back(css.substr(i, end - i));
  }
  return found;
}

// content="5; url=next.html" -> (5, "next.html").
bool ParseRefresh(const std::string& content, int32_t* delay, std::string* address) {
  size_t i = 0;
  while (i < content.size() && isspace(static_cast<unsigned char>(content[i]))) ++i;
  if (i >= content.size() || !isdigit(static_cast<unsigned char>(content[i]))) return false;
  long seconds = 0;
  while (i < content.size() && isdigit(static_cast<unsigned char>(content[i]))) {
    seconds = std::min(seconds * 10 + (content[i] - '0'), 86400L * 365);
    ++i;
  }
  while (i < content.size() && content[i] != ';' && content[i] != ',') ++i;
  address->clear();
  if (i < content.size()) {
    std::string rest = content.substr(i + 1);
    size_t start = rest.find_first_not_of(" \t\r\n");
    if (start != std::string::npos) {
      rest = rest.substr(start);
      if (rest.size() >= 4 && strncasecmp(rest.c_str(), "url", 3) == 0) {
        size_t equals = rest.find_first_not_of(" \t", 3);
        if (equals != std::string::npos && rest[equals] == '=') {
          rest = rest.substr(rest.find_first_not_of(" \t", equals + 1) == std::string::npos
                                 ? rest.size()
                                 : rest.find_first_not_of(" \t", equals + 1));
        }
      }
      if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
        size_t close = rest.find(rest[0], 1);
        rest = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      }
      while (!rest.empty() && isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
      *address = rest;
    }
  }
  *delay = static_cast<int32_t>(seconds);
  return true;
}

}  // namespace

Page* LivePageOf(const TPageEditor* editor) {
  return editor != nullptr && LiveRecords().count(editor) != 0 ? editor->page : nullptr;
}

Page* LivePageOf(const TPageDepot* depot) {
  return depot != nullptr && LiveRecords().count(depot) != 0 ? depot->page : nullptr;
}

Page* LivePageOf(const TPageOutline* outline) {
  return outline != nullptr && LiveRecords().count(outline) != 0 ? outline->page : nullptr;
}

// ---------------------------------------------------------------- Impl
Page::Impl::Impl(Page* owner_, PageHost* host_, std::string url_, const PageSettings& settings_)
    : owner(owner_),
      host(host_),
      url(std::move(url_)),
      baseUrl(url),
      container(this, &images),
      editor{owner_},
      depot{owner_},
      outline{owner_} {
  LiveRecords().insert(&editor);
  LiveRecords().insert(&depot);
  LiveRecords().insert(&outline);
  ApplySettings(settings_);
}

Page::Impl::~Impl() {
  LiveRecords().erase(&editor);
  LiveRecords().erase(&depot);
  LiveRecords().erase(&outline);
  ForgetElements();
  build.reset();
  document.reset();
}

void Page::Impl::NoMemory() {
  shortage = true;
  host->NoMemory();
}

bool Page::Impl::PlainText() const { return text.rfind(kPlainStart, 0) == 0; }

void Page::Impl::AppendText(std::string decoded, bool plain) {
  if (plain) decoded = EscapeText(decoded);
  if (decoded.empty()) return;
  const int64_t cap = TextCap(Heap::Kit().Limit());
  const int64_t size = static_cast<int64_t>(text.size());
  size_t take = decoded.size();
  if (size + static_cast<int64_t>(take) > cap) take = static_cast<size_t>(std::max<int64_t>(cap - size, 0));
  // The text may take the room kept for the next page to arrive: it is that page's text (scripts
  // hand it over in the page's passes, under the ceiling of the page shown).
  HeapCeilingLifted lifted;
  // The reservation follows the text's capacity.
  auto hold = [&](size_t more) {
    return textHold.Resize(std::max<int64_t>(size + static_cast<int64_t>(more),
                                             static_cast<int64_t>(text.capacity())));
  };
  if (!hold(take)) {
    const int64_t room = std::min(Heap::Kit().Room(), INT64_MAX / 2) + textHold.Bytes() - size;
    take = std::min(take, static_cast<size_t>(std::max<int64_t>(room, 0)));
    if (!hold(take)) take = 0;
  }
  text.append(decoded, 0, take);
  if (take < decoded.size()) CutText(text.size());
}

void Page::Impl::CutText(size_t length) {
  const bool plain = PlainText();
  size_t keep = plain ? CutAtCharacter(text, length) : CutAtTag(text, length);
  if (plain) keep = std::max(keep, kPlainStart.size());
  if (keep < text.size()) {
    text.resize(keep);
    text.shrink_to_fit();
    textHold.Resize(static_cast<int64_t>(text.capacity()));
  }
  finished = true;
  builtFinished = false;
  if (!cut) {
    cut = true;
    host->DocumentCut();
  }
  // Heard as a shortage, but not one that calls for another cut.
  host->NoMemory();
}

void Page::Impl::FitTextToRoom() {
  // What the new build may take: the free room, the text it holds already, and what the last
  // layout holds, which the new one replaces.
  const int64_t free = Heap::Kit().Room();
  if (free == INT64_MAX) return;  // no limit
  const int64_t room = free + textHold.Bytes() + displayList.bytes() + container.linesBytes();
  const int64_t fits = TextThatFits(room, kBuildBytesPerTextByte);
  if (static_cast<int64_t>(text.size()) > fits) CutText(static_cast<size_t>(fits));
}

int64_t Page::Impl::CountedBytes() const {
  return textHold.Bytes() + documentHold.Bytes() + buildHold.Bytes() + displayList.bytes() +
         displayList.refusedBytes() + container.linesBytes() + container.linesRefused() +
         recordsHold.Bytes() + indexHold.Bytes() + forms.bytes() + refusedBytes;
}

bool Page::Impl::CutShorter() {
  const size_t floor = PlainText() ? kPlainStart.size() : 0;
  if (text.size() <= floor) return false;
  const size_t before = text.size();
  // Roughly in proportion to its text: the same page cut to what the heap holds, at the measure
  // this build gave, fits (the next build checks, and measures again when it does not). The
  // measure is the build's peak, its parse or its layout, and a sixteenth more: what is held
  // grows by steps (capacities), so less text does not always count less per byte.
  const int64_t counted = CountedBytes();
  const int64_t peak = std::max(counted, parsePeak);
  const int64_t perTextByte = (peak + peak / 16) / static_cast<int64_t>(before) + 1;
  const int64_t room =
      std::min(Heap::Kit().Room(), INT64_MAX / 2) + counted - refusedBytes -
      displayList.refusedBytes() - container.linesRefused();
  const int64_t fits = TextThatFits(room, perTextByte);
  size_t length = static_cast<size_t>(std::max<int64_t>(fits, 0));
  if (length >= before) length = floor + (before - floor) * 3 / 4;
  CutText(std::max(length, floor));
  // The last layout goes before the next build rather than after it: the measure has no room for
  // the two together.
  displayList.Clear();
  container.ForgetLines();
  return text.size() < before;
}

bool Page::Impl::ReportImageShortage() {
  if (!images.TakeLowMemory()) return false;
  // A shortage is all the host hears of the image the document is.
  if (documentImage != nullptr && documentImage->state == TWWWImage::State::Failed) {
    documentImageTold = true;
  }
  host->ImageNoMemory();
  return true;
}

void Page::Impl::ReportUnreadableImage() {
  if (documentImage == nullptr || documentImageTold ||
      documentImage->state != TWWWImage::State::Failed) {
    return;
  }
  documentImageTold = true;
  host->DocumentUnreadable();
}

bool Page::Impl::StyleSheet(const std::string& sheetUrl, int depth, std::string* sheetText) {
  if (depth > kMostImportDepth) {
    RefuseStyleSheet(sheetUrl);
    return false;
  }
  auto it = sheets.find(sheetUrl);
  if (it != sheets.end()) {
    if (it->second.done && it->second.ok) *sheetText = it->second.text;
    return it->second.done && it->second.ok;
  }
  if (sheets.size() >= kMostStyleSheets) {
    RefuseStyleSheet(sheetUrl);
    return false;
  }
  sheets.emplace(sheetUrl, Sheet{{}, depth});
  const ResourceId id = nextResource++;
  resources.emplace(id, Resource{ResourceKind::StyleSheet, sheetUrl});
  host->RequestResource(id, sheetUrl, ResourceKind::StyleSheet);
  return false;
}

void Page::Impl::RefuseStyleSheet(const std::string& sheetUrl) {
  // Told once: a page that names a flood of sheets would otherwise flood the host's reports.
  if (sheetRefused) return;
  sheetRefused = true;
  host->ResourceRefused(sheetUrl, ResourceKind::StyleSheet);
}

TWWWImage* Page::Impl::RequestImage(const std::string& imageUrl) {
  if (!settings.imagesEnabled) return nullptr;
  bool created = false;
  TWWWImage* image = images.Get(imageUrl, &created);
  if (image == nullptr) {
    NoMemory();
    return nullptr;
  }
  if (created) {
    const ResourceId id = nextResource++;
    resources.emplace(id, Resource{ResourceKind::Image, imageUrl});
    host->RequestResource(id, imageUrl, ResourceKind::Image);
  }
  return image;
}

void Page::Impl::DocumentTitle(const std::string& documentTitle) {
  title = CollapseSpaces(documentTitle);
}

void Page::Impl::DocumentBaseHref(const std::string& href) {
  if (baseFromTag) return;  // the first <base> counts
  std::string resolved = url::Resolve(url, href).value_or("");
  if (resolved.empty()) return;
  baseUrl = resolved;
  baseFromTag = true;
}

std::string Page::Impl::Substitute(uint32_t character) {
  return host->SubstituteCharacter(character);
}

void Page::Impl::ScanTag(const ScannedTag& tag) {
  if (tag.name == "base") {
    if (const std::string* href = tag.Find("href")) DocumentBaseHref(*href);
  } else if (tag.name == "link") {
    const std::string* rel = tag.Find("rel");
    const std::string* href = tag.Find("href");
    if (rel == nullptr || href == nullptr || href->empty()) return;
    std::string lowerRel = *rel;
    for (char& c : lowerRel) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (lowerRel != "stylesheet") return;
    std::string sheetUrl = url::Resolve(baseUrl, *href).value_or("");
    std::string ignored;
    if (!sheetUrl.empty()) StyleSheet(sheetUrl, 0, &ignored);
  } else if (tag.name == "meta" && !refreshReported) {
    const std::string* equiv = tag.Find("http-equiv");
    const std::string* content = tag.Find("content");
    if (equiv == nullptr || content == nullptr || strcasecmp(equiv->c_str(), "refresh") != 0) return;
    int32_t delay = 0;
    std::string address;
    if (!ParseRefresh(*content, &delay, &address)) return;
    refreshReported = true;
    host->MetaRefresh(address, delay);
  }
}

void Page::Impl::TakeBytes() {
  scanner.Scan(text, finished, [this](const ScannedTag& tag) { ScanTag(tag); });
}

bool Page::Impl::SheetsPending() const {
  for (const auto& [sheetUrl, sheet] : sheets) {
    if (!sheet.done) return true;
  }
  return false;
}

bool Page::Impl::ReadyToBuild() const {
  if (!charsetChosen || SheetsPending()) return false;
  if (document && sheetsChanged) return true;
  if (finished) return !builtFinished;  // a document that did not fit is not built again and again
  const int32_t sinceLast = TicksBetween(lastBuildTick, slimGetTickCountPeer());
  return text.size() >= builtSize + std::max(kLeastGrowth, builtSize / 2) &&
         sinceLast >= kBuildIntervalMs;
}

void Page::Impl::StartBuild() {
  if (besideShownPage && static_cast<int64_t>(text.size()) >
                             TextThatFits(Heap::Kit().Room() + textHold.Bytes(),
                                          kBuildBytesPerTextByte)) {
    // It cannot fit beside the page shown: no parse for nothing. It is built once there is room.
    builtSize = text.size();
    builtFinished = finished;
    lastBuildTick = slimGetTickCountPeer();
    NoMemory();
    return;
  }
  // The document shown stays while the new one is built in slices when the heap holds the two;
  // otherwise it goes first, and the new one is built whole in this pass, so that no pass shows
  // the page without a document.
  wholeBuild = nextBuildWhole;
  nextBuildWhole = false;
  if (document && Heap::Kit().Room() < static_cast<int64_t>(text.size()) * kBuildBytesPerTextByte) {
    DropDocument();
    wholeBuild = true;
  }
  refusedBytes = 0;
  parsePeak = 0;
  if (!besideShownPage) FitTextToRoom();
  container.StartDocument();
  container.SetViewport(settings.viewportWidth, settings.viewportHeight, settings.media);
  FontSettings fonts;
  std::copy(std::begin(settings.fontSizes), std::end(settings.fontSizes), fonts.sizes);
  fonts.zoom = settings.fontZoom;
  container.SetFonts(fonts);
  container.SetImagesShown(settings.imagesEnabled);
  builtSize = text.size();
  builtFinished = finished;
  sheetsChanged = false;
  lastBuildTick = slimGetTickCountPeer();
  // The engine's document is estimated by the text it is built from; the build's copy of the
  // text comes on top.
  const int64_t size = static_cast<int64_t>(text.size());
  const int64_t estimate = size * kDocumentBytesPerTextByte + size;
  if (!buildHold.Resize(estimate)) {
    refusedBytes += estimate;
    NoMemory();
    return;
  }
  try {
    build = std::make_unique<DocumentBuild>(text, &container, &KitContext(), userStyles.get());
  } catch (const std::bad_alloc&) {
    buildHold.Resize(0);
    NoMemory();
  }
}

void Page::Impl::BuildSlice() {
  const bool made = build->Step(wholeBuild ? SIZE_MAX : sliceBytes);
  largestSlice = std::max(largestSlice, build->LastStepBytes());
  ++slices;
  parsePeak = std::max(parsePeak, textHold.Bytes() + buildHold.Bytes() + container.ParserPeak());
  if (container.ParserOverLimit()) {  // the parse took more than the heap held
    build.reset();
    buildHold.Resize(0);
    NoMemory();
    return;
  }
  if (made) ShowBuilt();
}

void Page::Impl::ShowBuilt() {
  litehtml::document::ptr built = build->Finish();
  const int64_t copy = static_cast<int64_t>(build->TextSize());
  build.reset();
  DropDocument();
  // The build's estimate of the tree passes to the document (room the build held already).
  const int64_t estimate = buildHold.Bytes() - copy;
  buildHold.Resize(0);
  if (!documentHold.Resize(estimate)) {
    refusedBytes += estimate;
    NoMemory();
    return;
  }
  document = std::move(built);
  SetUpForms();
  if (title != reportedTitle) {
    reportedTitle = title;
    host->TitleChanged(title);
  }
  // A sheet found only now (an @import, a <link> outside the head) is fetched before the
  // document is shown, and the document is built again with it.
  needLayout = document != nullptr;
}

void Page::Impl::AbandonBuild() {
  build.reset();
  buildHold.Resize(0);
  builtFinished = false;
  builtSize = 0;
}

void Page::Impl::DropDocument() {
  if (document) KeepControlValues();
  ForgetElements();
  document.reset();
  documentHold.Resize(0);
}

void Page::Impl::Layout() {
  needLayout = false;
  if (!document) return;
  document->render(settings.viewportWidth);
  contentWidth = document->width();
  contentHeight = document->height();
  litehtml::size canvas;
  canvas.width = contentWidth;
  canvas.height = contentHeight;
  container.Record(document.get(), canvas, &displayList);
  if (!displayList.Finish()) NoMemory();
  std::vector<ImageStore::Drawn> drawn;
  displayList.ForEachImage([&drawn](TWWWImage* image, int32_t width, int32_t height) {
    drawn.push_back({image, width, height});
  });
  images.SetDrawnSizes(drawn);
  displayStale = false;
  controlsPlaced = false;
  BuildRecords();
  // A layout that did not fit beside the page shown is not one to show.
  if (shortage && besideShownPage) return;
  laidOut = true;
  host->LayoutChanged();
}

void Page::Impl::RevealImages(int32_t deadline) {
  std::vector<ImageStore::Revealed> revealed;
  images.Work(kRevealRowsPerPass, deadline, needLayout, &revealed);
  for (const std::string& imageUrl : images.TakeFetchesAgain()) {
    const ResourceId id = nextResource++;
    resources.emplace(id, Resource{ResourceKind::Image, imageUrl});
    host->RequestResource(id, imageUrl, ResourceKind::Image);
  }
  ReportImageShortage();
  ReportUnreadableImage();
  for (const ImageStore::Revealed& change : revealed) {
    TWWWImage* image = change.image;
    const bool whole = image->state == TWWWImage::State::Failed ||
                       image->state == TWWWImage::State::Complete;
    for (const TDisplayItem& item : items) {
      if (item.image != image || item.kind != TDISPLAYITEM_CONTENT || TRect_IsEmpty(&item.rect)) {
        continue;
      }
      TRect area = item.rect;
      const bool ownBox = owner->ElementBindType(item.element) == TELEMENT_BIND_IMAGE;
      const int32_t rows = image->map.height;
      if (ownBox && rows > 0 && image->state != TWWWImage::State::Failed) {
        // Only the band of rows that came.
        const int64_t top = static_cast<int64_t>(change.firstRow) * item.rect.height / rows;
        const int64_t bottom =
            (static_cast<int64_t>(change.endRow) * item.rect.height + rows - 1) / rows;
        area.y = item.rect.y + static_cast<int32_t>(top);
        area.height = static_cast<int32_t>(bottom - top);
      } else if (!whole) {
        continue;  // a background is shown again once it is whole
      }
      if (!TRect_IsEmpty(&area)) host->InvalidateDocument(area);
    }
  }
}

// ---------------------------------------------------------------- Page
Page::Page(PageHost* host, std::string url, const PageSettings& settings)
    : impl_(new Impl(this, host, std::move(url), settings)) {}

Page::~Page() = default;

bool IsImageDocumentType(const std::string& mimeType) {
  return mimeType == "image/png" || mimeType == "image/jpeg" || mimeType == "image/pjpeg" ||
         mimeType == "image/gif";
}

void Page::Impl::ShowImageDocument() {
  const std::string imageUrl = url::Resolve(baseUrl, url).value_or("");
  bool created = false;
  documentImage = imageUrl.empty() ? nullptr : images.Get(imageUrl, &created);
  decoder.Open(ChooseCharset("utf-8", ""));
  charsetChosen = true;
  finished = true;
  if (documentImage == nullptr) {
    host->ImageNoMemory();
    return;
  }
  const std::string source = EscapeText(imageUrl);
  // As other browsers show an image of its own: at the top left, scaled down to the view's width.
  text = "<html><body style=\"margin:0\"><img style=\"display:block;max-width:100%\" src=\"" +
         source + "\"></body></html>";
  if (!textHold.Resize(static_cast<int64_t>(text.capacity()))) {
    text.clear();
    NoMemory();
  }
}

bool Page::IsImageDocument() const { return impl_->documentImage != nullptr; }

void Page::SetContentType(const std::string& mimeType, const std::string& charset) {
  Impl& p = *impl_;
  p.declaredCharset = charset;
  if (IsImageDocumentType(mimeType) && p.text.empty() && !p.finished) {
    p.ShowImageDocument();
    return;
  }
  if (mimeType == "text/plain" && p.text.empty()) p.text = "<html><body><pre>";
}

void Page::AppendDocument(const char* data, size_t length) {
  Impl& p = *impl_;
  if (p.documentImage != nullptr) {
    if (p.images.AddBytes(p.documentImage, data, length) && p.documentImage->sizeWanted) {
      p.needLayout = true;
    }
    p.ReportImageShortage();
    p.ReportUnreadableImage();
    return;
  }
  if (p.finished || length == 0) return;
  if (p.text.empty() && p.head.empty()) p.firstByteTick = p.lastBuildTick = slimGetTickCountPeer();
  const bool plain = p.PlainText();
  std::string decoded;
  if (!p.charsetChosen) {
    p.head.append(data, length);
    if (p.head.size() < kCharsetSniffBytes) return;
    p.decoder.Open(ChooseCharset(p.declaredCharset, p.head));
    p.charsetChosen = true;
    p.decoder.Decode(p.head.data(), p.head.size(), false, &decoded);
    std::string().swap(p.head);
  } else {
    p.decoder.Decode(data, length, false, &decoded);
  }
  p.AppendText(std::move(decoded), plain);
}

void Page::FinishDocument() {
  Impl& p = *impl_;
  if (p.documentImage != nullptr) {
    if (p.images.Finish(p.documentImage, true) && p.documentImage->sizeWanted) p.needLayout = true;
    p.ReportUnreadableImage();
    return;
  }
  if (p.finished) return;
  std::string decoded;
  if (!p.charsetChosen) {
    p.decoder.Open(ChooseCharset(p.declaredCharset, p.head));
    p.charsetChosen = true;
    p.decoder.Decode(p.head.data(), p.head.size(), true, &decoded);
    std::string().swap(p.head);
  } else {
    p.decoder.Decode(nullptr, 0, true, &decoded);
  }
  p.AppendText(std::move(decoded), p.PlainText());
  p.finished = true;
  // Whole now: the text keeps no room to grow.
  p.text.shrink_to_fit();
  p.textHold.Resize(static_cast<int64_t>(p.text.capacity()));
}

void Page::OnResourceData(ResourceId id, const char* data, size_t length) {
  Impl& p = *impl_;
  auto it = p.resources.find(id);
  if (it == p.resources.end() || length == 0) return;
  if (it->second.kind == ResourceKind::StyleSheet) {
    Impl::Sheet& sheet = p.sheets[it->second.url];
    if (sheet.done) return;
    if (!p.sheetHold.Resize(p.sheetHold.Bytes() + static_cast<int64_t>(length))) {
      sheet.done = true;  // the page goes on without it
      p.NoMemory();
      return;
    }
    sheet.text.append(data, length);
    return;
  }
  TWWWImage* image = p.images.Find(it->second.url);
  if (image == nullptr) return;
  if (p.images.AddBytes(image, data, length) && image->sizeWanted) p.needLayout = true;
  const bool shortage = p.ReportImageShortage();
  // A file the page gave up on is not fed further, however much of it is still on its way.
  if (image->state == TWWWImage::State::Failed) p.host->DropResource(id, !shortage);
}

void Page::OnResourceDone(ResourceId id, bool ok) {
  Impl& p = *impl_;
  auto it = p.resources.find(id);
  if (it == p.resources.end()) return;
  Impl::Resource resource = it->second;
  p.resources.erase(it);
  if (resource.kind == ResourceKind::StyleSheet) {
    Impl::Sheet& sheet = p.sheets[resource.url];
    if (sheet.done) return;
    sheet.done = true;
    sheet.ok = ok;
    if (ok) {
      // Style sheets are text of their own character set; what is not UTF-8 is made so.
      Utf8Decoder decoder;
      decoder.Open(ChooseCharset("", sheet.text));
      std::string utf8;
      decoder.Decode(sheet.text.data(), sheet.text.size(), true, &utf8);
      sheet.text.swap(utf8);
    } else {
      sheet.text.clear();
    }
    // What it imports is fetched now, so that the document is built once with all of it rather
    // than again for each sheet its build finds.
    const int depth = sheet.depth + 1;
    for (const std::string& import : ImportsOf(sheet.text, kMostImportsPerSheet)) {
      const std::string absolute = url::Resolve(resource.url, import).value_or("");
      std::string ignored;
      if (!absolute.empty()) p.StyleSheet(absolute, depth, &ignored);
    }
    if (p.document || p.build) p.sheetsChanged = true;
    return;
  }
  TWWWImage* image = p.images.Find(resource.url);
  if (image != nullptr && p.images.Finish(image, ok) && image->sizeWanted) p.needLayout = true;
}

void Page::Impl::ApplySettings(const PageSettings& newSettings) {
  Impl& p = *this;
  const PageSettings& settings = newSettings;
  const bool rebuild = !std::equal(std::begin(settings.fontSizes), std::end(settings.fontSizes),
                                   std::begin(p.settings.fontSizes)) ||
                       settings.fontZoom != p.settings.fontZoom || settings.media != p.settings.media ||
                       settings.userStyleSheet != p.settings.userStyleSheet ||
                       settings.imagesEnabled != p.settings.imagesEnabled ||
                       settings.fitIntoPane != p.settings.fitIntoPane ||
                       settings.tableLayout != p.settings.tableLayout ||
                       settings.simpleView != p.settings.simpleView || !p.userStyles;
  const bool relayout = settings.viewportWidth != p.settings.viewportWidth ||
                        settings.viewportHeight != p.settings.viewportHeight;
  p.settings = settings;
  p.settings.viewportWidth = std::clamp(settings.viewportWidth, 1, 1 << 15);
  p.settings.viewportHeight = std::clamp(settings.viewportHeight, 1, 1 << 15);
  if (rebuild) {
    // The view's sheet comes last: it holds against the browser's sheet too.
    p.userStyles = std::make_unique<litehtml::css>();
    for (const std::string& sheet : {settings.userStyleSheet, ViewStyleSheet(settings)}) {
      if (sheet.empty()) continue;
      p.userStyles->parse_stylesheet(sheet.c_str(), nullptr, litehtml::document::ptr(),
                                     litehtml::media_query_list::ptr());
    }
    p.userStyles->sort_selectors();
    // Fonts are chosen while the document is built: another size or zoom builds it again. A
    // build under way read the old sheets: it starts again.
    if (p.build) p.AbandonBuild();
    if (p.document) p.sheetsChanged = true;
  } else if (relayout && p.document) {
    p.container.SetViewport(p.settings.viewportWidth, p.settings.viewportHeight, p.settings.media);
    p.needLayout = true;
  }
}

void Page::SetSettings(const PageSettings& settings) { impl_->ApplySettings(settings); }

bool Page::Update(int32_t budgetMs) {
  Impl& p = *impl_;
  const int32_t start = slimGetTickCountPeer();
  p.TakeBytes();
  // A pass parses, or makes the elements of, one slice of the text at most. A page alone that
  // runs short while it is built or laid out is built again from less of its document, whole and
  // at once, until it fits.
  for (int cuts = 0;; ++cuts) {
    p.shortage = false;
    if (!p.build && p.ReadyToBuild()) p.StartBuild();
    if (p.build) p.BuildSlice();
    if (p.needLayout && !p.SheetsPending()) p.Layout();
    if (!p.shortage || p.besideShownPage || cuts == kMostCuts) break;
    p.build.reset();
    p.buildHold.Resize(0);
    if (!p.CutShorter()) break;
    p.nextBuildWhole = true;
  }
  if (p.laidOut) {
    p.RevealImages(
        TickAfter(start, std::clamp(std::min(budgetMs, p.settings.imageDecodeStay), 0, 10000)));
  }
  return p.build || p.ReadyToBuild() || (p.needLayout && !p.SheetsPending()) ||
         (p.laidOut && p.images.Working(p.needLayout));
}

void Page::Retry() {
  Impl& p = *impl_;
  // A style sheet refused while the heap was short is asked for again, by the build that follows.
  bool sheetForgotten = false;
  for (auto it = p.sheets.begin(); it != p.sheets.end();) {
    if (it->second.done && !it->second.ok) {
      it = p.sheets.erase(it);
      sheetForgotten = true;
    } else {
      ++it;
    }
  }
  if (p.document && sheetForgotten) {
    p.sheetsChanged = true;
  } else if (p.document) {
    p.needLayout = true;
  } else {
    p.builtFinished = false;
    p.builtSize = 0;
  }
}

bool Page::Complete() const {
  const Impl& p = *impl_;
  return p.finished && p.builtFinished && !p.build && !p.needLayout && !p.sheetsChanged &&
         !p.SheetsPending() && !p.images.Busy();
}

size_t Page::LargestBuildSlice() const { return impl_->largestSlice; }
size_t Page::BuildSlices() const { return impl_->slices; }

void Page::SetBesideShownPage(bool beside) { impl_->besideShownPage = beside; }

void Page::BuildNextWhole() { impl_->nextBuildWhole = true; }

bool Page::Cut() const { return impl_->cut; }

bool Page::AwaitsStyleSheets() const { return impl_->SheetsPending(); }

int32_t Page::ContentWidth() const { return impl_->contentWidth; }
int32_t Page::ContentHeight() const { return impl_->contentHeight; }

void Page::Paint(const TRect& screenArea, int32_t originX, int32_t originY, int32_t scrollX,
                 int32_t scrollY) {
  Impl& p = *impl_;
  p.RecordAgainIfStale();
  p.PlaceControls(originX - scrollX, originY - scrollY);
  // Which lines of text show: decided in the frame's own coordinates.
  std::vector<uint8_t> shown;
  PaintState state;
  const std::vector<uint8_t>* lines = nullptr;
  try {
    shown.assign(static_cast<size_t>(p.container.lineCount()), 1);
    const TRect area{screenArea.x - originX, screenArea.y - originY, screenArea.width,
                     screenArea.height};
    for (const ParagraphLines& paragraph : p.container.paragraphs()) {
      // Only the paragraphs the area meets are painted at all.
      const ParagraphLines::Line& first = paragraph.lines.front();
      const ParagraphLines::Line& last = paragraph.lines.back();
      const int64_t top = int64_t{paragraph.box.y} + first.offset - scrollY;
      const int64_t bottom = int64_t{paragraph.box.y} + last.offset + last.height - scrollY;
      if (top >= int64_t{area.y} + area.height || bottom <= area.y) continue;
      TPageEditor_PaintParagraphLines(paragraph, area, scrollX, scrollY, &shown, &state);
    }
    lines = &shown;
  } catch (const std::bad_alloc&) {
    // Every line is painted.
  }
  p.paintedWhole = state.paintedWhole;
  p.displayList.Replay(screenArea, originX - scrollX, originY - scrollY, &p.images, lines);
  p.PaintDropDownList(screenArea, originX - scrollX, originY - scrollY);
}

bool Page::PaintedWhole() const { return impl_->paintedWhole; }

const std::string& Page::Url() const { return impl_->url; }
const std::string& Page::BaseUrl() const { return impl_->baseUrl; }
const std::string& Page::Title() const { return impl_->reportedTitle; }
const std::string& Page::Charset() const { return impl_->decoder.charset(); }
const std::vector<TDisplayItem>& Page::DisplayItems() const { return impl_->items; }
const std::vector<Target>& Page::Targets() const { return impl_->targets; }
TPageEditor* Page::Editor() { return &impl_->editor; }
TPageDepot* Page::Depot() { return &impl_->depot; }
TPageOutline* Page::Outline() { return &impl_->outline; }

}  // namespace nfkit::page
