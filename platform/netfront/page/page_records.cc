// What a layout gives the kit besides its paint: the display items, the event targets, the ids of
// the elements they show, and the element queries and hit test behind the kit's C functions.
#include <stdlib.h>
#include <string.h>

#include <litehtml.h>
#include <litehtml/ranged_numbers.h>

#include <algorithm>

#include "platform/netfront/base/clamp.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/page/document_budget.h"
#include "platform/netfront/page/element_children.h"
#include "platform/netfront/page/element_kinds.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/frames.h"
#include "platform/netfront/page/html4_elements.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/text_shaping.h"

namespace nfkit::page {
namespace {

using litehtml::element;
using litehtml::position;

// The last id handed out. It is shared by every page in the process, and starts at zero, so the
// first id given is 1.
int32_t g_lastElementId = 0;

TElement NextElementId() {
  // Ids run from 1 to INT32_MAX - 1 and then wrap to 1. For example, after INT32_MAX - 1 comes 1.
  // Zero is never returned, which leaves 0 free to mean "no element".
  g_lastElementId = g_lastElementId >= INT32_MAX - 1 ? 1 : g_lastElementId + 1;
  return g_lastElementId;
}

bool Displayed(const element* el) {
  // An element counts as displayed only when neither it nor any ancestor up to the root has
  // display none.
  for (const element* e = el; e != nullptr; e = e->parent().get()) {
    if (e->get_display() == litehtml::display_none) return false;
  }
  return true;
}

bool HasOwnText(const element* el) {
  // Only direct children are checked: text inside a nested element does not count, and neither
  // does a run that is only white space.
  for (const element::ptr& child : ChildrenOf(el)) {
    if (IsTextRun(child.get()) && !child->is_white_space()) {
      return true;
    }
  }
  return false;
}

TRect ToRect(const position& p) { return TRect{p.x, p.y, p.width, p.height}; }

// An inline element's line fragments in document coordinates.
std::vector<TRect> Fragments(element* el) {
  std::vector<TRect> out;
  // For an inline element, each line box is shifted by the element's placement. Boxes with zero
  // width or height are dropped, so an empty inline gives no fragments, and addTarget and
  // ElementBox then skip it.
  if (el->get_display() == litehtml::display_inline) {
    litehtml::position::vector boxes;
    el->get_inline_boxes(boxes);
    const position origin = el->get_placement();
    for (position box : boxes) {
      box.x += origin.x;
      box.y += origin.y;
      if (box.width > 0 && box.height > 0) out.push_back(ToRect(box));
    }
    return out;
  }
  // Any other display gives one rectangle: the placement grown by paddings and borders.
  position box = el->get_placement();
  box += el->get_paddings();
  box += el->get_borders();
  out.push_back(ToRect(box));
  return out;
}

// An <area>'s rectangle inside its image's box.
bool AreaRect(const element* area, const TRect& image, TRect* out) {
  const char* shapeText = area->get_attr("shape");
  // A missing shape is taken as rect. The name is lowercased, so "CIRCLE" and "circle" match
  // alike.
  std::string shape = shapeText != nullptr ? shapeText : "rect";
  for (char& c : shape) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (shape == "default") {
    *out = image;
    return true;
  }
  std::vector<long> coords;
  const char* text = area->get_attr("coords");
  // Any character strtol cannot read is skipped one at a time, so "10, 20;30" gives 10, 20, 30. At
  // most 2000 numbers are kept, each clamped to ±100000, so the sums and differences below fit an
  // int32_t.
  while (text != nullptr && *text != '\0' && coords.size() < 2000) {
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (end == text) {
      ++text;
      continue;
    }
    coords.push_back(std::clamp(value, -100000L, 100000L));
    text = end;
  }
  long x0, y0, x1, y1;
  // A circle becomes its bounding square. For example, coords 50,40,10 give x0=40, y0=30, x1=60,
  // y1=50: a 20 by 20 rectangle at image + (40, 30).
  if ((shape == "circle" || shape == "circ") && coords.size() >= 3) {
    x0 = coords[0] - coords[2];
    y0 = coords[1] - coords[2];
    x1 = coords[0] + coords[2];
    y1 = coords[1] + coords[2];
  } else if ((shape == "poly" || shape == "polygon") && coords.size() >= 6) {
    // A polygon becomes the bounding box of its points. Because of the i + 1 < size test, an odd
    // trailing number is ignored.
    x0 = x1 = coords[0];
    y0 = y1 = coords[1];
    for (size_t i = 0; i + 1 < coords.size(); i += 2) {
      x0 = std::min(x0, coords[i]);
      x1 = std::max(x1, coords[i]);
      y0 = std::min(y0, coords[i + 1]);
      y1 = std::max(y1, coords[i + 1]);
    }
  } else if (coords.size() >= 4) {
    // A rect, or any other shape with four numbers or more, may name its corners in either order.
    // For example, "30,40,10,20" gives x0=10, y0=20, width 20, height 20.
    x0 = std::min(coords[0], coords[2]);
    y0 = std::min(coords[1], coords[3]);
    x1 = std::max(coords[0], coords[2]);
    y1 = std::max(coords[1], coords[3]);
  } else {
    // Too few numbers for the shape gives no rectangle, and the area gets no target.
    return false;
  }
  *out = TRect{image.x + static_cast<int32_t>(x0), image.y + static_cast<int32_t>(y0),
               static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
  // A rectangle that TRect_IsEmpty calls empty, such as a circle of radius 0, is reported as
  // false.
  return !TRect_IsEmpty(out);
}

// The tabindex attribute as a number; 0 when it has none or it is not one.
int32_t TabIndexOf(const element* el) {
  return litehtml::html_int(el->get_attr("tabindex"), 0, -32768, 32767);
}

// Each mask lets one comparison ask "this kind, and not excluded". For example, (flags &
// kExcludedArea) == TTARGET_FLAG_AREA holds only for an area without TTARGET_FLAG_EXCLUDED.
constexpr int32_t kExcludedArea = int32_t{TTARGET_FLAG_AREA} | TTARGET_FLAG_EXCLUDED;
constexpr int32_t kExcludedControl = int32_t{TTARGET_FLAG_CONTROL} | TTARGET_FLAG_EXCLUDED;

bool Contains(const TRect& r, int32_t x, int32_t y) {
  // The right and bottom edges are outside the rectangle: x=10 with width 5 contains x from 10 to
  // 14.
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

int32_t Page::Impl::RootItemFlags() const {
  // While the document has not all come, or the page is about to be replaced, what the layout
  // shows does not stand.
  return builtFinished && !leaving ? 0 : TDISPLAYITEM_FLAG_PENDING;
}

void Page::SetLeaving(bool leaving) {
  Impl& p = *impl_;
  p.leaving = leaving;
  // Only the root item's flags depend on `leaving`. BuildRecords puts that item first, so it is
  // updated in place without rebuilding the records.
  if (!p.items.empty() && p.items.front().isRoot) p.items.front().flags = p.RootItemFlags();
}

void Page::ForgetAnswers() { impl_->ForgetAnswers(); }

// Drops everything keyed by element pointers. idOf and elementOf are cleared together so they stay
// each other's inverse.
void Page::Impl::ForgetElements() {
  ClearRecords();
  forms.Clear();
  byId.clear();
  indexHold.Resize(0);
  idOf.clear();
  elementOf.clear();
}

void Page::Impl::ClearRecords() {
  // Empties all that BuildRecords fills and releases its budget hold. The cached answers go too,
  // since they were drawn from these records.
  items.clear();
  targets.clear();
  downChain.clear();
  downRank.clear();
  labels.clear();
  frames.clear();
  framesetRects.clear();
  recordsHold.Resize(0);
  ForgetAnswers();
}

void Page::Impl::ForgetAnswers() {
  // With queriesHold back at zero bytes, the next HoldMore counts as the first again and tells the
  // host once more.
  boxes.clear();
  boxOf.clear();
  runText.clear();
  siblingCursors.fill(SiblingCursor{});
  named.clear();
  queriesHold.Resize(0);
}

bool Page::Impl::HoldMore(int64_t bytes) {
  // Answers are the page shown growing, as its layouts and images are: under the same ceiling, so
  // that the room the next page needs to arrive stays free whatever the application asked. They
  // go at the host's next pass: the room is there again for the next questions.
  HeapCeiling ceiling(ShownPageCeiling(Heap::Kit().Limit()));
  // The host hears AnswersKept only on the first growth since the last ForgetAnswers, and only if
  // that growth was granted. The ceiling object lasts until the function returns.
  const bool first = queriesHold.Bytes() == 0;
  if (!queriesHold.Resize(queriesHold.Bytes() + bytes)) return false;
  if (first) host->AnswersKept();
  return true;
}

TElement Page::Impl::IdOf(element* el) {
  // Ids are given lazily, on first request, and stay the same for an element until ForgetElements.
  // After a wrap, ids still held in elementOf are skipped, so two elements never share one. Null
  // maps to 0.
  if (el == nullptr) return 0;
  auto found = idOf.find(el);
  if (found != idOf.end()) return found->second;
  TElement id = NextElementId();
  while (elementOf.count(id) != 0) id = NextElementId();
  idOf.emplace(el, id);
  elementOf.emplace(id, el);
  return id;
}

element* Page::Impl::ElementOf(TElement id) const {
  auto found = elementOf.find(id);
  // An unknown id, or 0, gives nullptr.
  return found != elementOf.end() ? found->second : nullptr;
}

bool Page::Impl::ElementBox(element* el, TRect* rect) const {
  *rect = TRect{};
  if (el == nullptr) return false;
  // A frameset frame answers with the rectangle LayFrameset gave it, not its layout box. It is
  // checked before the display test.
  if (auto frame = framesetRects.find(el); frame != framesetRects.end()) {
    *rect = frame->second;
    return true;
  }
  if (!Displayed(el)) return false;
  if (!el->have_parent()) {  // the root: the whole document
    *rect = TRect{0, 0, contentWidth, contentHeight};
    return true;
  }
  // Inline fragments are joined into one box. For example, (0,0,50,10) and (0,12,30,10) give
  // (0,0,50,22).
  std::vector<TRect> fragments = Fragments(el);
  if (fragments.empty()) return false;
  TRect box = fragments[0];
  for (const TRect& fragment : fragments) box = TRect_Union(&box, &fragment);
  *rect = box;
  return true;
}

TWWWImage* Page::Impl::ImageOfImg(const element* el, TRect* contentBox) const {
  // Only KitImage elements have one. The content box is the bare placement, without padding or
  // border, unlike Fragments. The src is looked up as written, with an empty base.
  if (dynamic_cast<const KitImage*>(el) == nullptr) return nullptr;
  if (contentBox != nullptr) *contentBox = ToRect(el->get_placement());
  const char* src = el->get_attr("src");
  return src != nullptr ? const_cast<PageContainer&>(container).FindImage(src, "") : nullptr;
}

TWWWImage* Page::Impl::ImageOf(element* el) const {
  if (el == nullptr) return nullptr;
  if (dynamic_cast<const KitImage*>(el) != nullptr) return ImageOfImg(el, nullptr);
  // The root shows the canvas's background, which may be the body's.
  const litehtml::background* background = el->get_background(el->have_parent());
  // An element with no background image has no image.
  if (background == nullptr || background->m_image.empty()) return nullptr;
  return const_cast<PageContainer&>(container).FindImage(background->m_image, background->m_baseurl);
}

Frame Page::Impl::MakeFrame(element* el, const TRect& rect) {
  Frame frame;
  frame.element = IdOf(el);
  // `shown` starts as the whole frame and is cut by the box of each ancestor whose overflow clips.
  // For example, a 300 by 200 frame inside a clipping 200 by 100 box at the same origin shows 200
  // by 100.
  frame.rect = frame.shown = rect;
  for (element* up = el->parent().get(); up != nullptr; up = up->parent().get()) {
    TRect box;
    if (up->get_overflow() > litehtml::overflow_visible && ElementBox(up, &box)) {
      frame.shown = TRect_Intersect(&frame.shown, &box);
    }
  }
  const char* src = el->get_attr("src");
  const std::string written = src != nullptr ? TrimSpaces(src) : std::string();
  // A missing or blank src, or one that does not resolve against the base, gives about:blank.
  frame.url = written.empty() ? "about:blank" : url::Resolve(baseUrl, written).value_or("about:blank");
  if (const char* name = el->get_attr("name")) frame.name = name;
  return frame;
}

const std::vector<Frame>& Page::Frames() const { return impl_->frames; }

void Page::Impl::BuildRecords() {
  // Records are rebuilt from nothing each time. The root's content item goes first, which
  // SetLeaving relies on.
  ClearRecords();
  if (!document || !document->root()) return;
  element::ptr root = document->root();

  // Image maps by name, for the images that use them: looked for once the first such image comes.
  std::unordered_map<std::string, element*> maps;
  bool mapsFound = false;
  // Walks the whole tree once. A map is filed under both its name and its id; emplace keeps the
  // first map for a given key.
  auto findMaps = [&maps, &mapsFound, &root] {
    mapsFound = true;
    std::vector<element*> stack{root.get()};
    while (!stack.empty()) {
      element* el = stack.back();
      stack.pop_back();
      if (IsTag(el, "map")) {
        for (const char* key : {"name", "id"}) {
          if (const char* name = el->get_attr(key)) maps.emplace(name, el);
        }
      }
      PushChildren(&stack, el);
    }
  };

  // Whether a box that clips what overflows it (an ancestor of `el`) leaves nothing of `whole`.
  auto clippedAway = [this](const element* el, const TRect& whole) {
    for (element* up = el->parent().get(); up != nullptr; up = up->parent().get()) {
      TRect clip;
      // The root is never taken as a clipper. Only an ancestor that both clips and misses `whole`
      // entirely hides the target.
      if (up->get_overflow() > litehtml::overflow_visible && up->have_parent() &&
          ElementBox(up, &clip) && !TRect_Intersects(&whole, &clip)) {
        return true;
      }
    }
    return false;
  };
  // `shownBy` is the element whose visibility decides whether the target shows (an area's image).
  // A disabled control comes with TTARGET_FLAG_EXCLUDED: it is a target but no region.
  auto addTarget = [this, &clippedAway](element* el, int32_t flags,
                                        std::vector<TRect> fragments, std::string href,
                                        const element* shownBy) -> Target* {
    // With no fragments there is no target and nullptr is returned. Callers use this to skip frame
    // records and label bindings.
    if (fragments.empty()) return nullptr;
    Target target{};
    target.kind = TEVENTTARGET_KIND_ELEMENT;
    target.element = target.node = IdOf(el);
    target.flags = flags;
    target.rect = fragments[0];
    target.exLeft = fragments[0].x;
    // exLeft is the first fragment's left edge. exBottom ends as the smallest bottom of all
    // fragments: bottoms 20 and 42 give 20. The sum is taken in 64 bits and clamped.
    target.exBottom = Clamp32(int64_t{fragments[0].y} + fragments[0].height);
    TRect whole = fragments[0];
    for (const TRect& fragment : fragments) {
      target.exBottom = std::min(target.exBottom, Clamp32(int64_t{fragment.y} + fragment.height));
      whole = TRect_Union(&whole, &fragment);
    }
    target.tabIndex = TabIndexOf(el);
    // The region is pushed before the visibility test below. A target excluded only for showing
    // nothing therefore keeps its region.
    if ((flags & TTARGET_FLAG_EXCLUDED) == 0 &&
        ((flags & TTARGET_FOCUSABLE_MASK) != 0 || (flags & TTARGET_FLAG_FRAME) != 0)) {
      items.push_back(
          TDisplayItem{TDISPLAYITEM_REGION, flags, target.rect, target.element, nullptr, 0});
    }
    // The focus passes over a target that shows nothing.
    if (shownBy->get_visibility() != litehtml::visibility_visible || TRect_IsEmpty(&whole) ||
        clippedAway(el, whole)) {
      target.flags |= TTARGET_FLAG_EXCLUDED;
    }
    target.fragments = std::move(fragments);
    target.href = std::move(href);
    targets.push_back(std::move(target));
    // The pointer is good only until the next push_back into targets, so callers use it at once.
    return &targets.back();
  };
  const url::Resolver base(baseUrl);
  auto resolved = [&base](const char* href) {
    std::string absolute = base.Resolve(href).value_or("");
    // An href that does not resolve is kept as it was written.
    return absolute.empty() ? std::string(href) : absolute;
  };

  // A frameset stands for the body: its frames share the viewport, and the page shows nothing
  // else.
  element* frameset = DocumentFrameset(root.get());
  if (frameset != nullptr) {
    // A frameset's content takes the viewport's size, so its frames share the viewport.
    contentWidth = settings.viewportWidth;
    contentHeight = settings.viewportHeight;
  }
  items.push_back(TDisplayItem{TDISPLAYITEM_CONTENT, RootItemFlags(),
                               TRect{0, 0, contentWidth, contentHeight}, IdOf(root.get()),
                               ImageOf(root.get()), 1});
  for (const auto& [frame, rect] : LayFrameset(frameset, TRect{0, 0, contentWidth, contentHeight})) {
    // Each frame's rectangle is filed first, so ElementBox answers with it from then on.
    framesetRects.emplace(frame, rect);
    if (addTarget(frame, TTARGET_FLAG_FRAME, {rect}, std::string(), frame) != nullptr) {
      frames.push_back(MakeFrame(frame, rect));
    }
  }

  // Document order, depth first; a subtree that is not displayed is passed over.
  std::vector<element*> walk;
  PushChildren(&walk, root.get());
  while (!walk.empty()) {
    element* el = walk.back();
    walk.pop_back();
    // Text runs and undisplayed elements are skipped before PushChildren, so their subtrees are
    // never walked.
    if (IsTextRun(el)) continue;
    if (el->get_display() == litehtml::display_none) continue;
    // Visibility decides only the content items. Targets are still made, and addTarget marks the
    // hidden ones excluded.
    const bool visible = el->get_visibility() == litehtml::visibility_visible;
    const ControlState* control = ControlStateOf(el);
    TRect imageBox{};
    TWWWImage* ownImage = ImageOfImg(el, &imageBox);
    if (visible) {
      if (dynamic_cast<KitImage*>(el) != nullptr) {
        items.push_back(TDisplayItem{TDISPLAYITEM_CONTENT, 0, imageBox, IdOf(el), ownImage, 0});
      } else {
        const litehtml::background* background = el->get_background(true);
        const litehtml::margins borders = el->get_borders();
        // A non-image element gets a content item only when it paints something: a control, its
        // own text, a background with some colour alpha or an image, or any border.
        const bool paints = control != nullptr || HasOwnText(el) ||
                            (background != nullptr && (background->m_color.alpha != 0 ||
                                                       !background->m_image.empty())) ||
                            borders.left + borders.right + borders.top + borders.bottom > 0;
        TRect box;
        if (paints && ElementBox(el, &box)) {
          items.push_back(TDisplayItem{TDISPLAYITEM_CONTENT, 0, box, IdOf(el), ImageOf(el), 0});
        }
      }
    }
    // A target that is not visible keeps its place: its box says it is hidden.
    const char* href = IsTag(el, "a") ? el->get_attr("href") : nullptr;
    if (href != nullptr) {
      addTarget(el, TTARGET_FLAG_LINK, Fragments(el), resolved(href), el);
    } else if (control != nullptr && control->kind == ControlKind::IFrame) {
      // A hidden frame keeps its place as a target; nothing of it is shown.
      if (addTarget(el, TTARGET_FLAG_FRAME, Fragments(el), std::string(), el) != nullptr &&
          visible) {
        frames.push_back(MakeFrame(el, ToRect(el->get_placement())));
      }
    } else if (control != nullptr && control->kind != ControlKind::Hidden) {
      addTarget(el, TTARGET_FLAG_CONTROL | (control->disabled ? TTARGET_FLAG_EXCLUDED : 0),
                control->kind == ControlKind::Image ? std::vector<TRect>{imageBox} : Fragments(el),
                std::string(), el);
    } else if (IsTag(el, "label")) {
      if (Target* label = addTarget(el, TTARGET_FLAG_LABEL, Fragments(el), std::string(), el)) {
        // The listener is the label's index in labels. Without a for attribute, the control is the
        // first labelable element inside, or 0 when there is none.
        label->listener = static_cast<int32_t>(labels.size());
        LabelBinding binding{};
        binding.listener.kind = TEVENTLISTENER_LABEL;
        binding.listener.label = label->element;
        if (const char* forValue = el->get_attr("for")) {
          binding.hasFor = true;
          binding.forValue = forValue;
        } else {
          binding.listener.control = IdOf(FirstLabelableInside(el));
        }
        labels.push_back(std::move(binding));
      }
    }
    const char* usemap = dynamic_cast<KitImage*>(el) != nullptr ? el->get_attr("usemap") : nullptr;
    if (usemap != nullptr) {
      if (!mapsFound) findMaps();
      // Only images look for a map. A leading '#' is dropped, so "#nav" and "nav" both find the
      // map named nav.
      auto map = maps.find(usemap[0] == '#' ? usemap + 1 : usemap);
      if (map != maps.end()) {
        std::vector<element*> areas{map->second};
        // Breadth first over the map's whole subtree, so an area anywhere under it counts. The
        // list stops growing at 10000 nodes. The image's visibility decides whether each area
        // shows, and area->image lets HitTest check it.
        for (size_t at = 0; at < areas.size() && areas.size() < 10000; ++at) {
          element* node = areas[at];
          for (size_t i = 0; i < node->get_children_count(); ++i) {
            areas.push_back(node->get_child(static_cast<int>(i)).get());
          }
          const char* areaHref = IsTag(node, "area") ? node->get_attr("href") : nullptr;
          TRect rect;
          if (areaHref != nullptr && AreaRect(node, imageBox, &rect)) {
            if (Target* area = addTarget(node, TTARGET_FLAG_AREA, {rect}, resolved(areaHref), el)) {
              area->image = IdOf(el);
            }
          }
        }
      }
    }
    // Children are pushed even under a hidden element, since each child's own visibility is tested
    // when it comes.
    PushChildren(&walk, el);
  }

  // The chains index into targets, so they are built once every target is in place.
  BuildDirectionChains();
  // The listeners point at their texts only now that the list stands.
  for (LabelBinding& binding : labels) {
    binding.listener.forValue = binding.hasFor ? binding.forValue.c_str() : nullptr;
  }
  // The hold is an estimate from capacities. downChain is counted twice, once for downRank, and
  // each id is counted at 64 bytes. If the hold is refused, every record goes, the root item
  // included.
  int64_t bytes = static_cast<int64_t>(items.capacity() * sizeof(TDisplayItem) +
                                       targets.capacity() * sizeof(Target) +
                                       2 * downChain.capacity() * sizeof(uint32_t) +
                                       labels.capacity() * sizeof(LabelBinding) +
                                       idOf.size() * 64);
  for (const Target& target : targets) {
    bytes += static_cast<int64_t>(target.fragments.capacity() * sizeof(TRect) + target.href.capacity());
  }
  for (const LabelBinding& binding : labels) bytes += static_cast<int64_t>(binding.forValue.size());
  for (const Frame& frame : frames) {
    bytes += static_cast<int64_t>(sizeof(Frame) + frame.url.capacity() + frame.name.capacity() + 64);
  }
  if (!recordsHold.Resize(bytes)) {
    refusedBytes += bytes;
    ClearRecords();
    NoMemory();
  }
}

TElement Page::Impl::HitTest(int32_t x, int32_t y) {
  if (!document || !document->root()) return 0;
  // Image-map areas lie over their image: they come first. What is not visible is never hit.
  for (const Target& target : targets) {
    // Areas come first, in target order, and the first whose rectangle holds the point wins,
    // provided its image is visible.
    if ((target.flags & kExcludedArea) == TTARGET_FLAG_AREA && Contains(target.rect, x, y)) {
      element* image = ElementOf(target.image);
      if (image != nullptr && image->get_visibility() == litehtml::visibility_visible) {
        return target.element;
      }
    }
  }
  element::ptr hit = document->root()->get_element_by_point(x, y, x, y);
  // From the element under the point, the search walks outward. Invisible elements are passed
  // over, and so are elements never given an id, since addTarget gives every target one. The first
  // target that is not a disabled control wins.
  for (element* el = hit.get(); el != nullptr; el = el->parent().get()) {
    if (el->get_visibility() != litehtml::visibility_visible) continue;
    auto id = idOf.find(el);
    if (id == idOf.end()) continue;
    const Target* target = FindTarget(id->second);
    // A disabled control takes no click: what holds it may.
    if (target != nullptr && (target->flags & kExcludedControl) != kExcludedControl) {
      return target->element;
    }
  }
  return 0;
}

void Page::Impl::BuildDirectionChains() {
  downChain.resize(targets.size());
  downRank.resize(targets.size());
  for (uint32_t i = 0; i < downChain.size(); ++i) downChain[i] = i;
  // Targets are sorted top to bottom, then left to right, with the index breaking ties so the
  // order is fixed. downRank inverts the chain. For example, t0 at y=50, t1 at (20,10) and t2 at
  // (5,10) give the chain [2,1,0] and ranks [2,1,0].
  std::sort(downChain.begin(), downChain.end(), [this](uint32_t a, uint32_t b) {
    const TRect& ra = targets[a].rect;
    const TRect& rb = targets[b].rect;
    if (ra.y != rb.y) return ra.y < rb.y;
    if (ra.x != rb.x) return ra.x < rb.x;
    return a < b;
  });
  for (uint32_t rank = 0; rank < downChain.size(); ++rank) downRank[downChain[rank]] = rank;
}

const Target* Page::Impl::FindTarget(TElement id) const {
  if (id == 0) return nullptr;
  // A linear search: the first target for the element wins, and id 0 never matches.
  for (const Target& target : targets) {
    if (target.element == id) return &target;
  }
  return nullptr;
}

// ---------------------------------------------------------------- element queries
int32_t Page::ElementBindType(TElement id) const {
  element* el = impl_->ElementOf(id);
  // Unknown or undisplayed elements bind to nothing. KitImage elements bind as images, all others
  // as boxes.
  if (el == nullptr || !Displayed(el)) return TELEMENT_BIND_NONE;
  return dynamic_cast<KitImage*>(el) != nullptr ? TELEMENT_BIND_IMAGE : TELEMENT_BIND_BOX;
}

int32_t Page::ElementFlags(TElement id) const {
  element* el = impl_->ElementOf(id);
  if (el == nullptr) return 0;
  int32_t flags = 0;
  // The flags combine freely. For example, a hidden control with no background image is at once
  // hidden, without an image and text only.
  if (!Displayed(el) || el->get_visibility() != litehtml::visibility_visible) flags |= TELEMENT_FLAG_HIDDEN;
  TWWWImage* image = impl_->ImageOf(el);
  if (image == nullptr || image->state == TWWWImage::State::Failed) flags |= TELEMENT_FLAG_NO_IMAGE;
  if (HasOwnText(el) || ControlStateOf(el) != nullptr) flags |= TELEMENT_FLAG_TEXT_ONLY;
  return flags;
}

bool Page::ElementRect(TElement id, TRect* rect) const {
  element* el = impl_->ElementOf(id);
  // An image's box is the one its pixels fill.
  if (el != nullptr && dynamic_cast<KitImage*>(el) != nullptr && Displayed(el)) {
    impl_->ImageOfImg(el, rect);
    return true;
  }
  return impl_->ElementBox(el, rect);
}

TWWWImage* Page::ElementImage(TElement id) const { return impl_->ImageOf(impl_->ElementOf(id)); }

TElement Page::TargetAt(int32_t x, int32_t y) const { return impl_->HitTest(x, y); }

}  // namespace nfkit::page
