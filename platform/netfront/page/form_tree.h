// The page's forms as a tree of form-control nodes, built once for each document: the document
// node holds the forms and the controls outside every form, a form its controls, a select its
// options and option groups, an option group its options; all in document order.
#pragma once

#include <litehtml.h>

#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_page.h"

namespace nfkit::page {

struct FormNode {
  int32_t kind = TFORMNODE_DOCUMENT;  // TFORMNODE_*
  litehtml::element* element = nullptr;
  FormNode* parent = nullptr;
  std::vector<FormNode*> children;
  size_t index = 0;                   // among its parent's children
  size_t optionIndex = 0;             // an option's entry in its select's control
  FormNode* select = nullptr;         // an option's or option group's select
};

class FormTree {
 public:
  // The tree of the document under `root`; false when the kit heap cannot hold it (the tree is
  // then empty). Without `formsOrControls` in it, the tree is the document alone, found without a
  // walk.
  bool Build(litehtml::element* root, bool formsOrControls = true);
  void Clear();
  // What it holds against the kit heap.
  int64_t bytes() const { return hold_.Bytes(); }

  FormNode* Find(const litehtml::element* element) const;
  // The controls of the document in document order.
  const std::vector<FormNode*>& controls() const { return controls_; }

 private:
  FormNode* Add(int32_t kind, litehtml::element* element, FormNode* parent);
  void AddOptions(FormNode* select);

  std::deque<FormNode> nodes_;
  std::unordered_map<const litehtml::element*, FormNode*> byElement_;
  std::vector<FormNode*> controls_;
  Reservation hold_;
};

}  // namespace nfkit::page
