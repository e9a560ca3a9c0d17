// Inflation bombs against the kit: a page, an image and a download whose few compressed bytes
// would inflate to 256 MB each end as content too big, once what they are for cannot hold more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/net/tests/gzip_bomb.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

constexpr uint64_t kInflated = uint64_t{256} << 20;

using Response = HttpServer::Response;

class InflationLoadTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>start</title><p>Before");
    });
  }

  HttpServer server_;
};

TEST_F(InflationLoadTest, APageOrImageBombEndsAsTooBigWithoutBeingReadToItsEnd) {
  const std::string page = GzipBomb("<title>Bomb</title><p>", ' ', kInflated);
  const std::string zeros = GzipBomb("", '\0', kInflated);
  // A real picture's first bytes, then more than any picture of its size needs.
  const std::string picture = GzipBomb(GreyPng(4, 4, 0).substr(0, 33), '\0', kInflated);
  server_.Route("/bomb.html", [&](const HttpServer::Request&) {
    return Response::Gzipped(page, "text/html");
  });
  server_.Route("/zeros.png", [&](const HttpServer::Request&) {
    return Response::Gzipped(zeros, "image/png");
  });
  server_.Route("/picture.png", [&](const HttpServer::Request&) {
    return Response::Gzipped(picture, "image/png");
  });
  for (const char* image : {"/zeros.png", "/picture.png"}) {
    server_.Route(std::string("/with") + image, [image](const HttpServer::Request&) {
      return HttpServer::Response::Html(std::string("<title>Pictures</title><img src=\"") +
                                        image + "\" width=20 height=20><p>Words");
    });
  }
  // Fed whole, a bomb would take a pass for each 64 KB it inflates to; fed up to the heap limit,
  // a pass for each 64 KB of that. An image the page gave up on is dropped sooner.
  constexpr int32_t kHeap = 32 << 20;
  constexpr int kPassesWhole = static_cast<int>(kInflated / (64 * 1024));
  constexpr int kPassesToHeapLimit = kHeap / (64 * 1024);
  const struct {
    const char* what;
    const char* load;
    const char* bomb;
    int32_t role;
    int fewerPassesThan;
    const char* title;  // of the page shown afterwards
  } cases[] = {
      // A page is cut where the heap holds no more of it and shown from its beginning; its
      // decoded length was never told, so the load also ends with "no memory".
      {"page", "/bomb.html", nullptr, TCONTENT_ROLE_DOCUMENT, kPassesWhole / 4, "Bomb"},
      {"image of zeros", "/with/zeros.png", "/zeros.png", TCONTENT_ROLE_IMAGE, kPassesToHeapLimit,
       "Pictures"},
      {"image with a picture's head", "/with/picture.png", "/picture.png", TCONTENT_ROLE_IMAGE,
       kPassesToHeapLimit, "Pictures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kHeap);
    Load(server_.Url("/"));
    journal_.clear();
    Navigate(server_.Url(c.load));
    EXPECT_LT(Settle(), c.fewerPassesThan);
    if (c.bomb != nullptr) {
      const std::string tooBig = "content error -600 " + std::to_string(c.role) + " " +
                                 server_.Url(c.bomb);
      EXPECT_EQ(std::count(journal_.begin(), journal_.end(), tooBig), 1)
          << ::testing::PrintToString(journal_);
    } else {
      EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "error 0 " + server_.Url(c.load)), 1)
          << ::testing::PrintToString(journal_);
      EXPECT_EQ(std::count(journal_.begin(), journal_.end(),
                           "content error -6 " + std::to_string(c.role) + " " +
                               server_.Url(c.load)),
                1)
          << ::testing::PrintToString(journal_);
    }
    ExpectLoadEndedLast();
    EXPECT_EQ(LastTitle(), c.title);
    EXPECT_EQ(RootUrl(), server_.Url(c.load));
    EXPECT_GT(Pane()->contentHeight, 0);
    Stop();
  }
}

TEST_F(InflationLoadTest, ADownloadBombEndsAsTooBigPastTheFreeSpace) {
  // The file system of the downloads has 1 MB left.
  port_testing::SetFreeSpace([](const char*, struct statvfs* info) {
    *info = {};
    info->f_frsize = 4096;
    info->f_bavail = 256;
    return 0;
  });
  const std::string book = GzipBomb("", 'b', kInflated);
  server_.Route("/book.prc", [&](const HttpServer::Request&) {
    return Response::Gzipped(book, "application/octet-stream",
                   "Content-Disposition: attachment; filename=\"book.prc\"\r\n");
  });
  static int64_t received;
  static int32_t success;
  received = 0;
  success = -1;
  Start();
  callBacks_.procs[TBROWSERLIB_SLOT_HELPER] = [](TBrowserLib*, void*) { return 0; };
  callBacks_.procs[TBROWSERLIB_SLOT_HELPER_DATA] = [](TBrowserLib* lib, void* record) {
    auto* piece = static_cast<HelperDataRequest*>(record);
    received += piece->length;
    return TBrowserLib_ReplyHelperData(lib, piece->id, piece->length);
  };
  callBacks_.procs[TBROWSERLIB_SLOT_HELPER_DONE] = [](TBrowserLib* lib, void* record) {
    auto* end = static_cast<HelperDoneRequest*>(record);
    success = end->success;
    return TBrowserLib_ReplyHelperDone(lib, end->id);
  };
  Load(server_.Url("/"));
  Load(server_.Url("/book.prc"));
  ASSERT_EQ(TBrowserLib_ReplyHelper(lib_, 1), 0);
  journal_.clear();
  EXPECT_LT(Settle(), static_cast<int>(kInflated / (64 * 1024) / 4));
  EXPECT_EQ(success, 0);
  EXPECT_LE(received, 1 << 20);
  EXPECT_GT(received, (1 << 20) - 64 * 1024);
  EXPECT_EQ(journal_, (Journal{"content error -600 0 " + server_.Url("/book.prc")}));
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  port_testing::RestoreSystemCalls();
}

}  // namespace
}  // namespace nfkit::testing
