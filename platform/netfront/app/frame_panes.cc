// The frames of a page: each inline frame or frameset frame shows its own document in a pane of
// its own, made after each layout of the page (kept while the frame stays where it was and names
// the same address), loaded with the page and painted over it.
#include <strings.h>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/window.h"

namespace nfkit::app {
namespace {

// Frames within frames are shown this deep at the most: a page that frames itself ends there.
constexpr int32_t kMostFrameDepth = 4;
// Frames of one page shown at the most.
constexpr size_t kMostFrames = 64;

int32_t DepthOf(const TBrowserPaneImpl* pane) {
  int32_t depth = 0;
  for (const FrameChild* f = pane->frameChild; f != nullptr; f = f->owner->pane->frameChild) ++depth;
  return depth;
}

// The pane of the frame named `name` among the frames of `page` and theirs, or null.
TBrowserPaneImpl* FindNamedFrame(LoadedPage* page, const std::string& name, int32_t depth) {
  if (page == nullptr || depth > kMostFrameDepth) return nullptr;
  for (const auto& child : page->frames) {
    for (const page::Frame& frame : page->page->Frames()) {
      if (frame.element == child->element && frame.name == name) return child->pane.get();
    }
    if (TBrowserPaneImpl* found = FindNamedFrame(child->pane->current.get(), name, depth + 1))
      return found;
  }
  return nullptr;
}

}  // namespace

TBrowserPane* LoadedPage::FramePane(TElement frame) {
  for (const auto& child : frames) {
    if (child->element == frame) return child->pane->current ? &child->record : nullptr;
  }
  return nullptr;
}

void LoadedPage::SyncFrames() {
  const std::vector<page::Frame>& shown = page->Frames();
  std::vector<KitPtr<FrameChild>> kept;
  if (DepthOf(pane) < kMostFrameDepth) {
    try {
      for (size_t i = 0; i < shown.size() && i < kMostFrames; ++i) {
        const page::Frame& frame = shown[i];
        // The same frame of a document built again: the same place among the frames and the
        // same address.
        KitPtr<FrameChild> child;
        if (i < frames.size() && frames[i] && frames[i]->url == frame.url) child = std::move(frames[i]);
        if (!child) {
          child.reset(New<FrameChild>());
          if (!child) break;
          child->owner = this;
          child->url = frame.url;
          child->record.window = pane->window->id;
          child->pane.reset(New<TBrowserPaneImpl>(&child->record, pane->window, pane->lib));
          if (!child->pane) break;
          child->record.impl = child->pane.get();
          child->pane->frameChild = child.get();
          Navigation navigation;
          navigation.url = frame.url;
          navigation.cache = cache;
          child->pane->Navigate(std::move(navigation));
        }
        child->element = frame.element;
        child->rect = frame.rect;
        child->shown = frame.shown;
        child->pane->Resize(frame.rect.width, frame.rect.height);
        kept.push_back(std::move(child));
      }
    } catch (const std::bad_alloc&) {
      noMemory = true;
    }
  }
  frames = std::move(kept);
  MarkWorkPending(pane->lib);
}

bool LoadedPage::WorkFrames() {
  bool more = false;
  for (const auto& child : frames) more |= child->pane->Work();
  return more;
}

bool LoadedPage::FramesBusy() const {
  for (const auto& child : frames) {
    if (child->pane->Busy()) return true;
  }
  return false;
}

void LoadedPage::FramesSettingsChanged() {
  for (const auto& child : frames) child->pane->SettingsChanged();
}

void LoadedPage::PaintFrames(const TRect& area, int32_t originX, int32_t originY) {
  for (const auto& child : frames) {
    const TRect onScreen{originX + child->rect.x, originY + child->rect.y, child->rect.width,
                         child->rect.height};
    const TRect shown{originX + child->shown.x, originY + child->shown.y, child->shown.width,
                      child->shown.height};
    const TRect part = TRect_Intersect(&area, &shown);
    if (!TRect_IsEmpty(&part)) child->pane->Paint(part, onScreen);
  }
}

bool LoadedPage::NavigatesFrame(const page::NavigationRequest& request) {
  const std::string& target = request.target;
  TBrowserPaneImpl* to = nullptr;
  if (target.empty() || strcasecmp(target.c_str(), "_self") == 0) {
    to = pane;
  } else if (strcasecmp(target.c_str(), "_parent") == 0) {
    to = pane->frameChild->owner->pane;
  } else if (target[0] != '_') {
    to = FindNamedFrame(pane->window->pane->current.get(), target, 0);
  }
  if (to == nullptr || to->frameChild == nullptr) return false;  // the window's
  Navigation navigation;
  navigation.url = request.url;
  navigation.kind = request.kind;
  if (request.method == "POST") navigation.post = PostData{request.body, request.contentType};
  to->Navigate(std::move(navigation));
  return true;
}

}  // namespace nfkit::app
