#include "platform/dockit/mupdf/kit_toc.h"

#include "platform/dockit/mupdf/fz_attempt.h"
#include "platform/dockit/mupdf/kit_location.h"

namespace dockit {
namespace {

// Owns the loaded outline; every item holds it, and it holds the document.
struct Outline {
  std::shared_ptr<DocumentCore> core;
  fz_outline* root = nullptr;
  ~Outline() { fz_drop_outline(core->ctx(), root); }
};

class KitTOCItem : public embed::TOCItem {
 public:
  // `node` null stands for the root, whose children are the top-level entries.
  KitTOCItem(std::shared_ptr<Outline> outline, fz_outline* node)
      : outline_(std::move(outline)), node_(node) {}

  void release() override { delete this; }

  const char* getTitle() const override {
    return node_ != nullptr && node_->title != nullptr ? node_->title : "";
  }

  int getChildCount() const override {
    int count = 0;
    for (fz_outline* child = FirstChild(); child != nullptr; child = child->next) ++count;
    return count;
  }

  embed::TOCItem* getChild(int index) const override {
    if (index < 0) return nullptr;
    fz_outline* child = FirstChild();
    for (; child != nullptr && index > 0; child = child->next) --index;
    return child != nullptr ? new KitTOCItem(outline_, child) : nullptr;
  }

  embed::Location* getLocation() const override {
    if (node_ == nullptr) return nullptr;
    DocumentCore& core = *outline_->core;
    int page = -1;
    fz_location target = node_->page;
    if (!FzAttempt(core.ctx(), [&] {
          page = fz_page_number_from_location(core.ctx(), core.document(), target);
        })) {
      return nullptr;
    }
    if (page < 0 || page >= core.page_count()) return nullptr;
    return new KitLocation(TextPosition{page, 0});
  }

 private:
  ~KitTOCItem() override = default;
  fz_outline* FirstChild() const { return node_ == nullptr ? outline_->root : node_->down; }

  std::shared_ptr<Outline> outline_;
  fz_outline* node_;
};

}  // namespace

embed::TOCItem* NewTOCRoot(const std::shared_ptr<DocumentCore>& core) {
  if (!core->loaded()) return nullptr;
  auto outline = std::make_shared<Outline>();
  outline->core = core;
  fz_outline* root = nullptr;
  fz_document* doc = core->document();
  if (!FzAttempt(core->ctx(), [&] { root = fz_load_outline(core->ctx(), doc); })) {
    core->ReportErrors();
    return nullptr;
  }
  outline->root = root;
  if (root == nullptr) return nullptr;
  return new KitTOCItem(std::move(outline), nullptr);
}

}  // namespace dockit
