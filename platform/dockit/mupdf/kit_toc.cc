/*
 * Builds the table of contents. NewTOCRoot walks the document outline once with OutlineReader into
 * a tree of TocNode owned by a shared_ptr, reports any errors, and returns a KitTOCItem for the
 * root. Each item holds a node pointer plus a share of the whole tree, so child items stay valid
 * after the root is released. The result is null when the document is not loaded, the outline
 * cannot be read, or it has no entries.
 */
#include "platform/dockit/mupdf/kit_toc.h"

#include <string>
#include <vector>

#include "platform/dockit/mupdf/fz_attempt.h"
#include "platform/dockit/mupdf/kit_location.h"

namespace dockit {
namespace {

// A damaged outline can be deep, long or circular: the walk stops at these bounds.
constexpr int kMaxDepth = 32;
// Counted across the whole tree, not per level.
constexpr int kMaxEntries = 10000;

struct TocNode {
  std::string title;
  int page = -1;  // -1: the entry points nowhere in the document
  std::vector<TocNode> children;
};

// Reads the outline through MuPDF's iterator into our own tree. Each MuPDF call runs on its own;
// a call that fails ends the walk of its level.
class OutlineReader {
 public:
  OutlineReader(fz_context* ctx, fz_document* doc, int page_count)
      : ctx_(ctx), doc_(doc), page_count_(page_count) {}

  // Returns false only when no iterator can be made. A walk that stops early still returns true
  // with the nodes read so far.
  bool Read(TocNode* root) {
    fz_outline_iterator* iterator = nullptr;
    if (!FzAttempt(ctx_, [&] { iterator = fz_new_outline_iterator(ctx_, doc_); })) return false;
    if (iterator == nullptr) return false;
    iterator_ = iterator;
    ReadLevel(root, 0);
    fz_drop_outline_iterator(ctx_, iterator_);
    return true;
  }

 private:
  // Reads the siblings at the iterator's current level. For each one it copies the title and
  // resolves the page before the iterator moves, then tries to descend. A result of 0 from down is
  // read as a child level entered, and any non-negative result as a move that must be undone with
  // up.
  void ReadLevel(TocNode* parent, int depth) {
    while (entries_ < kMaxEntries) {
      const char* title = nullptr;
      const char* uri = nullptr;
      bool has_item = false;
      if (!FzAttempt(ctx_, [&] {
            fz_outline_item* item = fz_outline_iterator_item(ctx_, iterator_);
            if (item == nullptr) return;
            has_item = true;
            title = item->title;
            uri = item->uri;
          })) {
        return;
      }
      if (!has_item) return;
      ++entries_;
      TocNode node;
      if (title != nullptr) node.title = title;
      node.page = PageOf(uri);  // the item's texts are valid only until the iterator moves
      parent->children.push_back(std::move(node));
      // At the depth limit children are skipped, but the walk still continues through siblings.
      if (depth + 1 < kMaxDepth) {
        int moved = -1;
        FzAttempt(ctx_, [&] { moved = fz_outline_iterator_down(ctx_, iterator_); });
        if (moved >= 0) {
          if (moved == 0) ReadLevel(&parent->children.back(), depth + 1);
          int up = -1;
          FzAttempt(ctx_, [&] { up = fz_outline_iterator_up(ctx_, iterator_); });
          // If up fails, the iterator's place is unknown, so this level ends.
          if (up < 0) return;
        }
      }
      int next = -1;
      FzAttempt(ctx_, [&] { next = fz_outline_iterator_next(ctx_, iterator_); });
      // Any nonzero result from next, whether the end or a failure, ends this level.
      if (next != 0) return;
    }
  }

  int PageOf(const char* uri) {
    if (uri == nullptr) return -1;
    int page = -1;
    if (!FzAttempt(ctx_, [&] {
          float x = 0, y = 0;
          fz_location target = fz_resolve_link(ctx_, doc_, uri, &x, &y);
          page = fz_page_number_from_location(ctx_, doc_, target);
        })) {
      return -1;
    }
    // Pages outside the document become -1, so getLocation returns null for them.
    return page >= 0 && page < page_count_ ? page : -1;
  }

  fz_context* ctx_;
  fz_document* doc_;
  int page_count_;
  fz_outline_iterator* iterator_ = nullptr;
  int entries_ = 0;
};

class KitTOCItem : public embed::TOCItem {
 public:
  KitTOCItem(std::shared_ptr<const TocNode> tree, const TocNode* node)
      : tree_(std::move(tree)), node_(node) {}

  void release() override { delete this; }
  const char* getTitle() const override { return node_->title.c_str(); }
  int getChildCount() const override { return static_cast<int>(node_->children.size()); }

  embed::TOCItem* getChild(int index) const override {
    if (index < 0 || index >= getChildCount()) return nullptr;
    // The child shares tree_. Its node pointer stays valid because the tree is never changed after
    // it is built.
    return new KitTOCItem(tree_, &node_->children[index]);
  }

  embed::Location* getLocation() const override {
    if (node_->page < 0) return nullptr;
    return new KitLocation(TextPosition{node_->page, 0});
  }

 private:
  ~KitTOCItem() override = default;

  std::shared_ptr<const TocNode> tree_;  // every item keeps the whole tree
  const TocNode* node_;
};

}  // namespace

embed::TOCItem* NewTOCRoot(const std::shared_ptr<DocumentCore>& core) {
  if (!core->loaded()) return nullptr;
  auto root = std::make_shared<TocNode>();
  OutlineReader reader(core->ctx(), core->document(), core->page_count());
  bool read = reader.Read(root.get());
  // Runs after reading so that warnings from the outline walk reach the host.
  core->ReportErrors();
  if (!read || root->children.empty()) return nullptr;
  // The root pointer is taken before root is moved into the item.
  const TocNode* top = root.get();
  return new KitTOCItem(std::move(root), top);
}

}  // namespace dockit
