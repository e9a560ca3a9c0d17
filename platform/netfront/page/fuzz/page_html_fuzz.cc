// Feeds bytes to a page as an HTML document in pieces whose sizes the input's first bytes choose,
// answers its style sheet and image requests with slices of the input, then lays it out, paints
// areas of it, walks its display items through the kit's C functions and hit-tests it; then walks
// each target's boxes, form-control node, control and text, and clicks it (links followed, forms
// sent and reset, options selected: what the page asks its host for is encoded and dropped).
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/include/nf_page.h"
#include "platform/netfront/include/nf_widgets.h"
#include "platform/netfront/page/page.h"
#include "platform/netfront/page/tests/start_graphics.h"

namespace {

using nfkit::page::Page;
using nfkit::page::PageHost;
using nfkit::page::PageSettings;
using nfkit::page::ResourceId;
using nfkit::page::ResourceKind;

struct FuzzHost : PageHost {
  std::vector<std::pair<ResourceId, ResourceKind>> requests;
  void RequestResource(ResourceId id, const std::string&, ResourceKind kind) override {
    requests.emplace_back(id, kind);
  }
  void InvalidateDocument(const TRect&) override {}
  void LayoutChanged() override {}
  void TitleChanged(const std::string&) override {}
  void MetaRefresh(const std::string&, int32_t) override {}
  std::string SubstituteCharacter(uint32_t character) override {
    return character % 2 ? "?" : std::string();
  }
  void NavigationRequested(const nfkit::page::NavigationRequest& request) override {
    if (request.url.empty()) __builtin_trap();  // a link or form always goes somewhere
  }
};

// A PNG of 2 x 2 grey pixels, for image requests the input does not answer itself.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x57,
    0xdd, 0x52, 0xf8, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
    0x60, 0x60, 0x68, 0x00, 0x02, 0x00, 0x01, 0x84, 0x00, 0x81, 0x9c, 0x3a, 0x9a, 0x58, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = nfkit::page::testing::StartGraphics(320, 480);
  (void)started;
  if (size < 2) return 0;
  const size_t piece = 1 + data[0] % 64 * 37;
  const bool images = data[1] & 1;
  data += 2;
  size -= 2;

  FuzzHost host;
  PageSettings settings;
  settings.viewportWidth = 320;
  settings.viewportHeight = 480;
  settings.imagesEnabled = images;
  Page page(&host, "http://fuzz.test/dir/page.html", settings);
  page.SetContentType("text/html", "");
  for (size_t at = 0; at < size; at += piece) {
    page.AppendDocument(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
    page.Update(10);
  }
  page.FinishDocument();
  for (int round = 0; round < 4; ++round) {
    for (int pass = 0; pass < 200 && page.Update(10); ++pass) {
    }
    std::vector<std::pair<ResourceId, ResourceKind>> requests;
    requests.swap(host.requests);
    for (const auto& [id, kind] : requests) {
      if (kind == ResourceKind::Image && id % 3 == 0) {
        page.OnResourceData(id, reinterpret_cast<const char*>(kTinyPng), sizeof(kTinyPng));
      } else {
        const size_t from = size > 0 ? (static_cast<size_t>(id) * 131) % size : 0;
        page.OnResourceData(id, reinterpret_cast<const char*>(data) + from, std::min<size_t>(size - from, 4096));
      }
      page.OnResourceDone(id, id % 5 != 0);
    }
  }
  for (int pass = 0; pass < 200 && page.Update(10); ++pass) {
  }

  page.Paint(TRect{0, 0, 320, 480}, 0, 0, 0, 0);
  page.Paint(TRect{7, 13, 100, 50}, 0, 0, 3, page.ContentHeight() / 2);
  for (const TDisplayItem& item : page.DisplayItems()) {
    TRect rect;
    TPageEditor_ElementBindType(page.Editor(), item.element);
    TPageEditor_ElementFlags(page.Editor(), item.element);
    TPageEditor_ElementRectForInval(page.Editor(), item.element, &rect);
    TPageDepot_PageImageBoxPix(page.Depot(), item.element, &rect);
    if (TWWWImage* image = TPageEditor_ElementImage(page.Editor(), item.element)) {
      const TPixelMap* map = TWWWImage_LockPixelMap(image);
      if (map != nullptr && map->decodedRows > map->height) __builtin_trap();
      TWWWImage_UnlockPixelMap(image);
    }
  }
  for (const nfkit::page::Target& target : page.Targets()) {
    page.TargetAt(target.rect.x + target.rect.width / 2, target.rect.y + target.rect.height / 2);
  }
  // What the application reads of each target, then a click at each (by index: a click may
  // change what the page shows, never its targets).
  const size_t count = page.Targets().size();
  for (size_t i = 0; i < count && i < 200; ++i) {
    const TEventTarget* target = TPageDepot_EventTargetAt(page.Depot(), static_cast<int32_t>(i));
    if (target == nullptr) __builtin_trap();
    int depth = 0;
    for (const TLayoutBox* box = TPageEditor_ElementBoxPix(page.Editor(), target->element);
         box != nullptr; box = box->parent) {
      if (++depth > 100000) __builtin_trap();
    }
    TFormNode node = 0;
    TFormNodeInfo info;
    // Keys as the user gives them (to the first few controls): editing, moving, opening and
    // choosing, Enter last.
    TWnd* control = i < 8 ? TPageEditor_ElementAWSControl(page.Editor(), target->element, nullptr)
                          : nullptr;
    if (control != nullptr) {
      TTextBoxCompo_EnterEdit(control, 1, 0);
      TListCompo_SetSelecting(control, 1);
      static const int32_t kKeys[][2] = {
          {TKEY_CHARACTER, 'x'}, {TKEY_CHARACTER, 0x1F600}, {TKEY_LEFT, TKEY_NO_CHARACTER},
          {TKEY_BACKSPACE, 0},   {TKEY_DELETE, 0},          {TKEY_UP, TKEY_NO_CHARACTER},
          {TKEY_ENTER, '\n'},    {TKEY_DOWN, TKEY_NO_CHARACTER}, {TKEY_ENTER, '\n'}};
      for (const auto& key : kKeys) {
        TWidgetEvent event{TWIDGETEVENT_KEY, control, control, key[0], key[1], {}};
        TWnd_SendEvent(control, &event);
      }
      page.Paint(TRect{0, 0, 600, 800}, 0, 0, 0, 0);
      if (TWnd_NextSibling(control) == control) __builtin_trap();
    }
    if (TPageEditor_ElementAWSControl(page.Editor(), target->element, &node) != nullptr &&
        TPageDepot_FormNodeInfo(page.Depot(), node, &info) == 1) {
      for (TFormNode child = info.firstChild; child != 0;) {
        TFormNodeInfo option;
        if (TPageDepot_FormNodeInfo(page.Depot(), child, &option) != 1) __builtin_trap();
        if (option.kind == TFORMNODE_OPTION) {
          TPageDepot_SetOptionSelected(page.Depot(), child, i % 2, TSETOPTION_BY_USER);
        }
        child = option.nextSibling;
      }
    }
    TPageDepot_FindEventListenerByType(page.Depot(), target, TEVENTLISTENER_LABEL);
    TPageDepot_FindPageFrameByElement(page.Depot(), target->element);
    String_Delete(TPageOutline_CatTextChildren(page.Outline(), target->node, TOUTLINE_TEXT_TRIM));
    TPageEditor_FireEventAtElement(page.Editor(), target->element, TPAGEEVENT_CLICK);
  }
  return 0;
}
