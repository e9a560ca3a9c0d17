// Feeds bytes to a page as an HTML document in pieces whose sizes the input's first bytes choose,
// with the clock moved on between them as they choose (input: a byte for the piece size, a byte
// whose low bit turns images on and whose next three bits pick the clock's step, the document),
// answers its style sheet and image requests with slices of the input, then lays it out, paints
// areas of it, walks its display items through the kit's C functions and hit-tests it; then walks
// targets' boxes, form-control node, control and text, and clicks them (links followed, forms
// sent and reset, options selected: what the page asks its host for is encoded and dropped).
//
// Each input runs on a thread with the 1 MB stack of the device's Java threads, so that a walk
// deeper than the device can take overflows here too, at the size of page that makes it.
// The work after the load is bounded whatever the page holds: a fixed number of display items,
// hit tests and targets, spread over the whole page, so that a page of thousands of targets
// costs about what a page of a hundred does (asking every target's point, each a walk of the
// page, made a page of 1,500 links cost 35 s; it now costs 4 s, its layout).
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/include/nf_page.h"
#include "platform/netfront/include/nf_widgets.h"
#include "platform/netfront/page/page.h"
#include "platform/netfront/page/tests/fake_clock.h"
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

constexpr size_t kJavaThreadStack = 1 << 20;
constexpr size_t kMostDisplayItems = 256;
constexpr size_t kMostHitTests = 16;
constexpr size_t kMostTargets = 64;
constexpr size_t kMostControls = 8;

// The port's clock moves only between the harness's steps, by what the input chose: what a pass
// does, and when a growing document is built again, then depend on the input alone and not on
// how fast the machine runs it, so that a crash found once is found again from its input.
using nfkit::page::testing::FakeClock;
// Milliseconds between pieces: none (the whole document at once, as seeds have it), or enough for
// the page to build what it has so far.
constexpr int64_t kClockSteps[] = {0, 0, 0, 0, 10, 100, 500, 1000};

// Every `step`-th of `count` things, so that at most `most` are visited from first to last.
size_t Stride(size_t count, size_t most) { return count <= most ? 1 : (count + most - 1) / most; }

void LoadAndWalk(const uint8_t* data, size_t size) {
  const size_t piece = 1 + data[0] % 64 * 37;
  const bool images = data[1] & 1;
  const int64_t clockStep = kClockSteps[(data[1] >> 1) & 7];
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
    FakeClock::ms += clockStep;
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
    FakeClock::ms += clockStep;
  }
  for (int pass = 0; pass < 200 && page.Update(10); ++pass) {
  }

  page.Paint(TRect{0, 0, 320, 480}, 0, 0, 0, 0);
  page.Paint(TRect{7, 13, 100, 50}, 0, 0, 3, page.ContentHeight() / 2);
  const std::vector<TDisplayItem>& items = page.DisplayItems();
  for (size_t i = 0, step = Stride(items.size(), kMostDisplayItems); i < items.size(); i += step) {
    const TDisplayItem& item = items[i];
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
  // Hit tests at the middle of targets spread over the page: each is a walk of the page.
  const std::vector<nfkit::page::Target>& targets = page.Targets();
  for (size_t i = 0, step = Stride(targets.size(), kMostHitTests); i < targets.size(); i += step) {
    const TRect& rect = targets[i].rect;
    page.TargetAt(rect.x + rect.width / 2, rect.y + rect.height / 2);
  }
  // What the application reads of targets spread over the page, then a click at each (by index:
  // a click may change what the page shows, never its targets).
  const size_t count = targets.size();
  size_t controls = 0;
  for (size_t i = 0, step = Stride(count, kMostTargets); i < count; i += step) {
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
    // choosing, Enter last. The page is painted once they all had theirs.
    TWnd* control = controls < kMostControls
                        ? TPageEditor_ElementAWSControl(page.Editor(), target->element, nullptr)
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
      ++controls;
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
  // Beyond the screen's edges too: the area a host asks for is not always inside it.
  if (controls > 0) page.Paint(TRect{0, 0, 600, 800}, 0, 0, 0, 0);
}

struct Input {
  const uint8_t* data;
  size_t size;
};

void* RunInput(void* input) {
  const auto* in = static_cast<const Input*>(input);
  LoadAndWalk(in->data, in->size);
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakeClock clock;
  static bool started = nfkit::page::testing::StartGraphics(320, 480);
  (void)started;
  if (size < 2) return 0;
  Input input{data, size};
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, kJavaThreadStack) != 0 ||
      pthread_create(&thread, &attributes, &RunInput, &input) != 0) {
    __builtin_trap();
  }
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return 0;
}
