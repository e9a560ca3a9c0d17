// A host for the benchmarks of the browser kit's page that answers nothing and asks for nothing:
// the page is measured on its own. Header only.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/page/page.h"

namespace tessar::bench {

struct QuietPageHost : nfkit::page::PageHost {
  void RequestResource(nfkit::page::ResourceId, const std::string&, nfkit::page::ResourceKind) override {}
  void InvalidateDocument(const TRect&) override {}
  void LayoutChanged() override {}
  void TitleChanged(const std::string&) override {}
  void MetaRefresh(const std::string&, int32_t) override {}
  std::string SubstituteCharacter(uint32_t) override { return {}; }
};

}  // namespace tessar::bench
