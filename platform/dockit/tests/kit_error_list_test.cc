/*
 * Checks that the kit's error list keeps the entries a host acts on, however many reader warnings
 * came before. After 5000 document warnings are drained, a rendering event and a password failure
 * must still be reported.
 */
#include "platform/dockit/mupdf/kit_error_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dockit/embed/error_codes.h"

namespace dockit {
namespace {

TEST(KitErrorList, ReaderWarningsNeverCrowdOutTheCodesAHostActsOn) {
  KitErrorList list;
  for (int i = 0; i < 5000; ++i) {
    list.AddWarning(embed::kErrorDocumentWarning, "cannot find object " + std::to_string(i));
  }
  list.TakeUnreported();
  list.AddWarning(embed::kErrorRenderingEvent, embed::kMissingImageDetails);
  list.AddFatal(embed::kErrorPasswordRequired, "");
  list.AddWarning(embed::kErrorDocumentWarning, "one more");

  // The later document warning is not among the entries taken, while the rendering event and the
  // fatal code are, in the order they were added, each as its W or F tag followed by the code.
  EXPECT_EQ(list.TakeUnreported(),
            (std::vector<std::string>{"W E_PDF_T3_RENDERING_EVENT 0, 1, 2",
                                      "F E_PDF_STD_SECURITY_PASSWORD"}));
  EXPECT_TRUE(list.hasFatalErrors());
  const char* last = list.getErrorString(list.length() - 1);
  EXPECT_STREQ(last, "F E_PDF_STD_SECURITY_PASSWORD");
  list.releaseErrorString(last);
}

}  // namespace
}  // namespace dockit
