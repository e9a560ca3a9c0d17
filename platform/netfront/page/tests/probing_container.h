// The page's container, with <probe> elements of its own that count what the engine asks of
// them: their layouts, and how often the lines of what they hold asked them for their width (the
// walk up the tree to the box that holds the floats). Tests count work with it, never time it.
#pragma once

#include <litehtml.h>

#include <memory>
#include <string>

#include "platform/netfront/page/container.h"
#include "platform/netfront/page/image_store.h"

namespace nfkit::page::testing {

class ProbingContainer : public PageContainer {
 public:
  struct Host : ContainerHost {
    std::string base = "http://pages.test/";
    const std::string& DocumentBase() const override { return base; }
    bool StyleSheet(const std::string&, int, std::string*) override { return false; }
    TWWWImage* RequestImage(const std::string&) override { return nullptr; }
    void DocumentTitle(const std::string&) override {}
    void DocumentBaseHref(const std::string&) override {}
    std::string Substitute(uint32_t) override { return {}; }
    void ElementsMade(litehtml::element*) override {}
  };

  ProbingContainer() : PageContainer(&host_, &images_) { SetViewport(600, 800, TPREF_MEDIA_SCREEN); }

  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t* tag, const litehtml::string_map& attributes,
      const std::shared_ptr<litehtml::document>& doc) override {
    if (tag != nullptr && std::string(tag) == "probe") return std::make_shared<Probe>(doc, this);
    return PageContainer::create_element(tag, attributes, doc);
  }

  int layouts = 0;
  long lineQueries = 0;

 private:
  class Probe : public litehtml::html_tag {
   public:
    Probe(const std::shared_ptr<litehtml::document>& doc, ProbingContainer* counts)
        : html_tag(doc), counts_(counts) {}
    int render(int x, int y, int max_width, bool second_pass) override {
      ++counts_->layouts;
      return html_tag::render(x, y, max_width, second_pass);
    }
    void get_line_left_right(int y, int def_right, int& ln_left, int& ln_right) override {
      ++counts_->lineQueries;
      html_tag::get_line_left_right(y, def_right, ln_left, ln_right);
    }

   private:
    ProbingContainer* counts_;
  };

  Host host_;
  ImageStore images_;
};

}  // namespace nfkit::page::testing
