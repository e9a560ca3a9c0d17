// The focus moved by the library's key procedures over pages from a loopback server: the smart
// handler in four directions, the direction chains, the axis bias deciding a move, the focus-move
// procedure after each move, page keys, Enter, tab index, and a focus that outlives no page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/focus/tests/rows_form.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_prefs.h"
#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// A page of links placed at the given rectangles, in that order; link i goes to "/to<i>".
std::string PlacedLinks(const std::vector<TRect>& rects, int32_t height = 800) {
  std::string html = "<body style='margin:0'><div style='height:" + std::to_string(height) +
                     "px'></div>";
  for (size_t i = 0; i < rects.size(); ++i) {
    const TRect& r = rects[i];
    html += "<a href='/to" + std::to_string(i) + "' style='position:absolute;display:block;left:" +
            std::to_string(r.x) + "px;top:" + std::to_string(r.y) +
            "px;width:" + std::to_string(r.width) + "px;height:" + std::to_string(r.height) +
            "px'>" + std::to_string(i) + "</a>";
  }
  return html + "</body>";
}

// A 3 x 3 grid of links, row by row.
std::vector<TRect> Grid() {
  std::vector<TRect> cells;
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      cells.push_back(TRect{100 + 150 * column, 100 + 100 * row, 80, 20});
    }
  }
  return cells;
}

class FocusMovesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    NetFrontTesting_ResetDevice();
    moves_ = 0;
    movedTo_.clear();
  }
  void TearDown() override {
    NetFrontTesting_ResetDevice();
    KitTest::TearDown();
  }

  void Serve(const std::string& path, const std::string& html) {
    server_.Route(path, [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
  }
  void Show(const std::string& html) {
    Serve("/page", html);
    Load(server_.Url("/page"));
    ASSERT_GT(TPageDepot_EventTargetCount(Active()->depot), 0);
  }
  void StartWatching() {
    Start();
    current_ = this;
    TBrowserLib_SetNotifyFocusMoveProc(lib_, OnFocusMove);
  }

  TBrowserPane* Active() { return TBrowserLib_WindowActiveBrowserPane(lib_, window_); }
  const TEventTarget* Target(int32_t index) {
    return TPageDepot_EventTargetAt(Active()->depot, index);
  }
  // The index of the focused target, or -1.
  int32_t Focused() {
    TFocusMoveInfo info{};
    EXPECT_EQ(TBrowser_FocusMoveInfo(browser_, window_, &info, 0, 0), 1);
    if (info.target == nullptr) return -1;
    for (int32_t i = 0; i < TPageDepot_EventTargetCount(Active()->depot); ++i) {
      if (Target(i) == info.target) return i;
    }
    return -2;
  }
  void FocusOn(int32_t index) {
    ASSERT_EQ(TBrowser_SetFocus(browser_, window_, Target(index)->element, 0, 0, 0), NF_OK);
    ASSERT_EQ(Focused(), index);
  }
  int32_t Press(int32_t code) {
    return lib_->keyPressProc(lib_, Active(), code, TKEY_NO_CHARACTER, 0);
  }

  static void OnFocusMove(TBrowserLib* lib, TBrowserWindow window) {
    EXPECT_EQ(lib, current_->lib_);
    EXPECT_EQ(window, current_->window_);
    ++current_->moves_;
    current_->movedTo_.push_back(current_->Focused());
  }

  HttpServer server_;
  int moves_ = 0;
  std::vector<int32_t> movedTo_;  // the focus each call of the focus-move procedure saw
  static inline FocusMovesTest* current_ = nullptr;
};

TEST_F(FocusMovesTest, TheSmartHandlerMovesToTheNearestTargetInEachDirection) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  Show(PlacedLinks(Grid()));
  const struct {
    int32_t from, key, to;
    int32_t used;
  } kMoves[] = {
      {4, TKEY_UP, 1, 1},    {4, TKEY_DOWN, 7, 1}, {4, TKEY_LEFT, 3, 1},
      {4, TKEY_RIGHT, 5, 1}, {0, TKEY_DOWN, 3, 1}, {2, TKEY_LEFT, 1, 1},
      {6, TKEY_UP, 3, 1},    {8, TKEY_RIGHT, 8, 0},  // nothing that way and nowhere to scroll
      {0, TKEY_UP, 0, 0},
  };
  for (const auto& m : kMoves) {
    SCOPED_TRACE(::testing::Message() << m.from << " key " << std::hex << m.key);
    FocusOn(m.from);
    const int before = moves_;
    EXPECT_EQ(Press(m.key), m.used);
    EXPECT_EQ(Focused(), m.to);
    // The focus-move procedure ran once for the move, and saw the new focus.
    EXPECT_EQ(moves_, before + m.used);
    if (m.used) {
      EXPECT_EQ(movedTo_.back(), m.to);
    }
  }
}

TEST_F(FocusMovesTest, WithoutTheSmartHandlerTheFocusFollowsTheDirectionChains) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 0);
  std::vector<TRect> cells = Grid();
  // A link of the middle row written last, and a disabled button the chains pass over.
  std::string html = PlacedLinks(cells);
  html.insert(html.find("<a href='/to5'"),
              "<input type=submit disabled style='position:absolute;left:330px;top:200px'>");
  Show(html);
  ASSERT_EQ(TPageDepot_EventTargetCount(Active()->depot), 10);
  ASSERT_NE(Target(5)->flags & TTARGET_FLAG_EXCLUDED, 0);
  // Target 5 is the button; link i > 4 is target i + 1.
  const struct {
    int32_t from, key, to;
  } kMoves[] = {
      {2, TKEY_RIGHT, 3},  // document order on to the next row
      {4, TKEY_RIGHT, 6},  // the disabled button passed over
      {3, TKEY_LEFT, 2},
      {1, TKEY_DOWN, 2},   // by top, then left: the next of the same row
      {2, TKEY_DOWN, 3},
      {3, TKEY_UP, 2},
  };
  for (const auto& m : kMoves) {
    SCOPED_TRACE(::testing::Message() << m.from << " key " << std::hex << m.key);
    FocusOn(m.from);
    EXPECT_EQ(Press(m.key), 1);
    EXPECT_EQ(Focused(), m.to);
  }
  // Without a focus the first target of the chain that shows takes it.
  ASSERT_EQ(TBrowserWindow_SetFocusX(window_, Active(), nullptr, 0, 0, 0), NF_OK);
  EXPECT_EQ(Focused(), -1);
  EXPECT_EQ(Press(TKEY_DOWN), 1);
  EXPECT_EQ(Focused(), 0);
}

TEST_F(FocusMovesTest, AFirstFocusIsTheTargetMetFirstFromTheEdge) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  Show(PlacedLinks(Grid()));
  TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib_, window_);
  const TRect lowerPart{0, 250, kWidth, kHeight - 250};
  const struct {
    int32_t direction;
    const TRect* frame;
    int32_t to;
  } kEdges[] = {
      {TFOCUS_DIRECTION_DOWN, nullptr, 0},  // from the top edge
      {TFOCUS_DIRECTION_UP, nullptr, 6},    // from the bottom edge: the lowest, leftmost
      {TFOCUS_DIRECTION_RIGHT, nullptr, 0}, // from the left edge
      {TFOCUS_DIRECTION_LEFT, nullptr, 2},  // from the right edge
      {TFOCUS_DIRECTION_DOWN, &lowerPart, 6},
  };
  for (const auto& e : kEdges) {
    SCOPED_TRACE(e.direction);
    ASSERT_EQ(TBrowserWindow_SetFocusX(window_, Active(), nullptr, 0, 0, 0), NF_OK);
    EXPECT_EQ(SmartFocusHandler_AutoSetFocus(handler, Active(), e.frame, e.direction), 1);
    EXPECT_EQ(Focused(), e.to);
  }
  // A frame that shows no target changes nothing; the vertical handler takes no sideways edge.
  const TRect empty{0, 500, kWidth, 100};
  EXPECT_EQ(SmartFocusHandler_AutoSetFocus(handler, Active(), &empty, TFOCUS_DIRECTION_DOWN), 0);
  EXPECT_EQ(SmartFocusHandler_AutoSetFocus(lib_->smartFocusHandlers[0].vertical, Active(),
                                           nullptr, TFOCUS_DIRECTION_RIGHT),
            0);
  EXPECT_EQ(Focused(), 6);
}

TEST_F(FocusMovesTest, AWrappedLinkIsFocusedWholeWithItsFirstLineBeside) {
  Start();
  Show("<body style='margin:0;width:200px'>Some words first, then "
       "<a href='/a'>a link long enough to wrap over the line</a></body>");
  FocusOn(0);
  TFocusMoveInfo info{};
  TBrowser_FocusMoveInfo(browser_, window_, &info, 0, 0);
  ASSERT_NE(info.target, nullptr);
  EXPECT_EQ(info.candidate, info.target->element);
  EXPECT_GT(info.target->exLeft, info.rect.x);           // it starts within its first line
  EXPECT_LT(info.target->exBottom, info.rect.y + info.rect.height);  // and goes on below
  TRect rect{};
  EXPECT_EQ(TPageDepot_FocusTargetRectX(Active()->depot, info.target, &rect), 1);
  EXPECT_EQ(rect.height, info.rect.height);
  int32_t viewable = 0;
  EXPECT_EQ(TPageDepot_FindNeighborEventTargetX(Active()->depot, nullptr, TFOCUS_DIRECTION_RIGHT,
                                                0, 0, nullptr, &viewable, &rect),
            info.target);
  EXPECT_EQ(viewable, 1);
  // Placed below the view, it is found but not viewable.
  EXPECT_EQ(TPageDepot_FindNeighborEventTargetX(Active()->depot, nullptr, TFOCUS_DIRECTION_RIGHT,
                                                0, kHeight, nullptr, &viewable, &rect),
            info.target);
  EXPECT_EQ(viewable, 0);
}

TEST_F(FocusMovesTest, TheAxisBiasDecidesWhichTargetOfARowAnUpwardMoveReaches) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  // From 0, on the row above: 1 up and to the right, nearer (beside by 50, up by 80); 2 straight
  // up, 15 pixels farther. The bias says whether 1 lies up or aside.
  Show(PlacedLinks({{100, 400, 50, 20}, {200, 300, 50, 20}, {100, 285, 50, 20}}));
  const struct {
    int32_t num, den, to;
  } kBiases[] = {{7, 4, 2}, {4, 7, 1}};
  for (const auto& b : kBiases) {
    SCOPED_TRACE(b.num);
    NetFrontTesting_SetAxisBias(b.num, b.den);
    FocusOn(0);
    EXPECT_EQ(Press(TKEY_UP), 1);
    EXPECT_EQ(Focused(), b.to);
  }
}

// Down goes to the nearest link below, wherever the page's source puts it: the farther link is
// written first in each page, so that document order alone would pick it.
TEST_F(FocusMovesTest, DownReachesTheNearestLinkBelowWhateverTheSourceOrder) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  const TRect from{100, 100, 50, 20};
  const struct {
    const char* what;
    TRect farther, nearer;
  } kPages[] = {
      {"both straight below", {100, 400, 50, 20}, {100, 200, 50, 20}},
      // Beside by 20 and below by 80: within the axis bias, so it lies below as the straight
      // one does, and nearer.
      {"a diagonal nearer than a straight", {100, 300, 50, 20}, {170, 200, 50, 20}},
      // Far aside (beside by 150, below by 40: more across than down), but on the next row: the
      // straight one lies a row further down.
      {"a diagonal on the next row before a straight one two rows down", {100, 300, 50, 20},
       {300, 160, 50, 20}},
  };
  for (const auto& p : kPages) {
    SCOPED_TRACE(p.what);
    Show(PlacedLinks({from, p.farther, p.nearer}));
    FocusOn(0);
    EXPECT_EQ(Press(TKEY_DOWN), 1);
    EXPECT_EQ(Focused(), 2);
  }
}

// A form of one control a row, with a row of two radio buttons and one of two buttons: down from
// the top and up from the bottom each reach every row, a row of two at its first control (the
// second is the next to the right). Before, down went from the second radio button straight to
// the select, passing the check box that lies more aside than below, and from the text box to
// the second radio button, nearer its middle.
TEST_F(FocusMovesTest, DownAloneAndUpAloneReachEveryRowOfAForm) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  Show(kRowsForm);
  ASSERT_EQ(TPageDepot_EventTargetCount(Active()->depot), 8);
  const struct {
    int32_t key;
    std::vector<int32_t> visits;
  } kWalks[] = {
      {TKEY_DOWN, {0, 1, 3, 4, 5, 6}},
      {TKEY_UP, {6, 5, 4, 3, 1, 0}},
  };
  for (const auto& walk : kWalks) {
    SCOPED_TRACE(walk.key);
    ASSERT_EQ(TBrowserWindow_SetFocusX(window_, Active(), nullptr, 0, 0, 0), NF_OK);
    std::vector<int32_t> seen;
    // From no focus the first press takes the edge's; then on until a press is not used.
    for (int32_t press = 0; press < 20 && Press(walk.key) == 1; ++press) {
      if (seen.empty() || seen.back() != Focused()) seen.push_back(Focused());
    }
    EXPECT_EQ(seen, walk.visits);
  }
  // The second of a row is the next to the right of the first.
  for (int32_t first : {1, 6}) {
    FocusOn(first);
    EXPECT_EQ(Press(TKEY_RIGHT), 1);
    EXPECT_EQ(Focused(), first + 1);
  }
}

TEST_F(FocusMovesTest, TheDisplayListScanRatesSideStraightDiagonalAndAside) {
  Start();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  const TRect from{100, 200, 50, 20};
  const struct {
    TRect candidate;
    int32_t rating;
  } kCases[] = {
      {{200, 205, 50, 20}, 7},  // overlapping vertically
      {{300, 120, 50, 20}, 6},  // 7 x 150 across > 4 x 60 up
      {{170, 0, 50, 20}, 4},    // 7 x 20 across <= 4 x 180 up
      {{120, 260, 50, 20}, 0},  // not to the right
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.candidate.x);
    Show(PlacedLinks({from, c.candidate}));
    TFocusMoveInfo info{}, best{};
    ASSERT_EQ(TBrowser_FocusMoveInfoByTarget(browser_, Active(), Target(0), &info), 1);
    EXPECT_EQ(info.rect.x, from.x);
    EXPECT_EQ(info.rect.y, from.y);
    TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib_, window_);
    EXPECT_EQ(TSmartStandardFocusHandler_ScanDisplayList(handler, Active(), &info,
                                                         TFOCUS_DIRECTION_RIGHT, &best),
              c.rating);
    EXPECT_EQ(best.target, c.rating > 0 ? Target(1) : nullptr);
  }
  // The vertical handler moves up and down only.
  TFocusMoveInfo info{}, best{};
  TBrowser_FocusMoveInfoByTarget(browser_, Active(), Target(0), &info);
  EXPECT_EQ(TSmartStandardFocusHandler_ScanDisplayList(lib_->smartFocusHandlers[0].vertical,
                                                       Active(), &info, TFOCUS_DIRECTION_RIGHT,
                                                       &best),
            0);
}

TEST_F(FocusMovesTest, PageKeysScrollAScreenAndMovementKindFourTakesTheFocusAlong) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  std::vector<TRect> links;
  for (int32_t i = 0; i < 10; ++i) links.push_back(TRect{100, 100 + 400 * i, 80, 20});
  Show(PlacedLinks(links, 4200));
  TBrowserPane* pane = Active();
  FocusOn(0);
  EXPECT_EQ(Press(TKEY_PAGE_DOWN), 1);
  EXPECT_EQ(pane->scrollY, kHeight);
  EXPECT_EQ(Focused(), 0);  // a plain page key leaves the focus

  TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib_, window_);
  handler->movementKind = TFOCUS_MOVEMENT_PAGE;
  EXPECT_EQ(Press(TKEY_PAGE_DOWN), 1);
  EXPECT_EQ(pane->scrollY, 2 * kHeight);
  EXPECT_EQ(Focused(), 4);  // the first showing: 1700 in 1600 .. 2400
  ASSERT_EQ(TBrowserLib_WindowSetProperty(lib_, window_, TBROWSERLIB_PROP_PAGE_SCROLL_Y, 300),
            NF_OK);
  EXPECT_EQ(Press(TKEY_PAGE_UP), 1);
  EXPECT_EQ(pane->scrollY, 2 * kHeight - 300);
  EXPECT_EQ(Focused(), 3);  // 1300 in 1300 .. 2100
  handler->movementKind = TFOCUS_MOVEMENT_NORMAL;
}

// Links every 45 pixels, 30 high, so that the edge of a screen cuts one. The focus that follows
// a page key, or the first focus after the view moved, is the first link showing whole, given
// where it stands: every step is a whole screen until the last, which stops at the bottom, and
// at the bottom a page key moves nothing, the focus neither. Before, the focus went to the link
// cut at the top and scrolled the view back to show it: steps of 785 pixels, and a press at the
// bottom moved the view down and back up again, used, for ever.
TEST_F(FocusMovesTest, PageStepsAreWholeScreensAndThePageEndUsesNoKey) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  TFocusHandler_SetAdjustScrollAmount(TBrowserLib_WindowFocusHandler(lib_, window_), 1, 0, 0);
  std::vector<TRect> links;
  for (int32_t i = 0; i < 50; ++i) links.push_back(TRect{100, 10 + 45 * i, 80, 30});
  Show(PlacedLinks(links, 3000));
  TBrowserPane* pane = Active();
  const int32_t bottom = pane->contentHeight - kHeight;
  ASSERT_GT(bottom, 2 * kHeight);
  ASSERT_LT(bottom, 3 * kHeight);
  TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib_, window_);
  handler->movementKind = TFOCUS_MOVEMENT_PAGE;
  FocusOn(0);
  std::vector<int32_t> steps;
  for (int32_t press = 0; press < 10; ++press) {
    const int32_t top = pane->scrollY;
    const int before = moves_;
    const int32_t used = Press(TKEY_PAGE_DOWN);
    if (used == 0) {
      EXPECT_EQ(pane->scrollY, top);
      EXPECT_EQ(moves_, before) << "the focus stays";
      break;
    }
    steps.push_back(pane->scrollY - top);
    // The first link wholly in view has the focus.
    const int32_t first = (pane->scrollY - 10 + 44) / 45;
    EXPECT_EQ(Focused(), first) << "at " << pane->scrollY;
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{kHeight, kHeight, bottom - 2 * kHeight}));
  EXPECT_EQ(pane->scrollY, bottom);
  handler->movementKind = TFOCUS_MOVEMENT_NORMAL;

  // The bridge's first focus after it moved the view: the same rule, and a focus already there
  // is not given again.
  TBrowserLib_PaneScrollTo(lib_, pane, 0, 970);
  ASSERT_EQ(pane->scrollY, 970);
  const int before = moves_;
  TPageDepot_AutoSetFocus(pane->depot);
  EXPECT_EQ(pane->scrollY, 970);
  EXPECT_EQ(Focused(), 22);  // 970 cuts link 21 (955 .. 985)
  EXPECT_EQ(moves_, before + 1);
  TPageDepot_AutoSetFocus(pane->depot);
  EXPECT_EQ(moves_, before + 1);
}

TEST_F(FocusMovesTest, AnArrowScrollsALineWhenTheNextTargetLiesBeyondIt) {
  StartWatching();
  TBrowserLib_EnableSmartFocusHandler(lib_, 1);
  Show(PlacedLinks({{100, 100, 80, 20}, {100, 1100, 80, 20}}, 1600));
  TBrowserPane* pane = Active();
  FocusOn(0);
  const int before = moves_;
  EXPECT_EQ(Press(TKEY_DOWN), 1);
  EXPECT_EQ(pane->scrollY, kHeight / 10);  // a line: no property set
  EXPECT_EQ(Focused(), 0);
  EXPECT_EQ(moves_, before);
  // A longer line reaches the link: the focus moves and the pane scrolls to show it.
  ASSERT_EQ(TBrowserLib_WindowSetProperty(lib_, window_, TBROWSERLIB_PROP_LINE_SCROLL_Y, 400),
            NF_OK);
  EXPECT_EQ(Press(TKEY_DOWN), 1);
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(moves_, before + 1);
  EXPECT_GE(pane->scrollY + kHeight, 1120);
  EXPECT_LE(pane->scrollY, 1100);
}

TEST_F(FocusMovesTest, EnterFollowsTheFocusedLinkAndClicksAFocusedCheckBox) {
  StartWatching();
  Serve("/to1", "<body>arrived</body>");
  Show("<body><input type=checkbox name=c><a href='/to1'>go</a></body>");
  // A control takes the keyboard focus with the focus; a link leaves none.
  FocusOn(0);
  TWnd* box = TPageEditor_ElementAWSControl(Active()->editor, Target(0)->element, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(app_.focusedWindow, box);
  EXPECT_EQ(lib_->keyCharProc(lib_, Active(), TKEY_ENTER, 10, 0), 1);
  TFormNodeInfo info{};
  ASSERT_EQ(TPageDepot_FormNodeInfo(Active()->depot, Target(0)->element, &info), 1);
  EXPECT_NE(info.flags & TFORMNODE_FLAG_CHECKED, 0);
  // Enter typed (a line feed as a character) acts as Enter; another character does nothing.
  EXPECT_EQ(lib_->keyCharProc(lib_, Active(), TKEY_CHARACTER, 'a', 0), 0);
  EXPECT_EQ(lib_->keyCharProc(lib_, Active(), TKEY_CHARACTER, '\n', 0), 1);
  ASSERT_EQ(TPageDepot_FormNodeInfo(Active()->depot, Target(0)->element, &info), 1);
  EXPECT_EQ(info.flags & TFORMNODE_FLAG_CHECKED, 0);

  FocusOn(1);
  EXPECT_EQ(app_.focusedWindow, nullptr);
  EXPECT_EQ(lib_->keyCharProc(lib_, Active(), TKEY_ENTER, 10, 0), 1);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/to1"));
  // The new page left no focus behind.
  EXPECT_EQ(Active()->focusTarget, 0);
  EXPECT_EQ(Active()->previousFocusTarget, 0);
  EXPECT_EQ(Focused(), -1);
  EXPECT_EQ(lib_->keyCharProc(lib_, Active(), TKEY_ENTER, 10, 0), 0);
}

TEST_F(FocusMovesTest, EnterStartsEditingSelectingOrOpeningAFocusedControlAndPressesAButton) {
  StartWatching();
  Serve("/sent", "<body>sent</body>");
  Show("<body><form action='/sent'><input name=t><select name=l size=3><option>a<option>b"
       "</select><select name=d><option>x<option>y</select><input type=submit value=Go>"
       "</form></body>");
  auto control = [&](int32_t index) {
    return TPageEditor_ElementAWSControl(Active()->editor, Target(index)->element, nullptr);
  };
  auto enter = [&](int32_t index) {
    FocusOn(index);
    EXPECT_EQ(app_.focusedWindow, control(index));
    return lib_->keyCharProc(lib_, Active(), TKEY_ENTER, 10, 0);
  };
  EXPECT_EQ(TTextBoxCompo_IsEditing(control(0)), 0);
  EXPECT_EQ(enter(0), 1);
  EXPECT_EQ(TTextBoxCompo_IsEditing(control(0)), 1);
  EXPECT_EQ(enter(1), 1);
  EXPECT_EQ(TTextBoxCompo_IsEditing(control(0)), 0);  // the focus left it: its editing ended
  EXPECT_EQ(TListCompo_IsSelecting(control(1)), 1);
  EXPECT_EQ(enter(2), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(control(2)), 1);
  // The focus leaving a drop-down closes its list.
  FocusOn(3);
  EXPECT_EQ(TChoiceCompo_IsOpen(control(2)), 0);
  EXPECT_EQ(enter(3), 1);
  Settle();
  EXPECT_EQ(RootUrl().rfind(server_.Url("/sent"), 0), 0u) << RootUrl();
}

TEST_F(FocusMovesTest, TabIndexNavigationStartsAtTheLowestTabIndex) {
  Start();
  Show("<body><a href='/a' tabindex=3>a</a> <a href='/b' tabindex=1>b</a> "
       "<a href='/c'>c</a> <a href='/d' tabindex=2>d</a></body>");
  TPageDepot* depot = Active()->depot;
  EXPECT_EQ(Target(0)->tabIndex, 3);
  EXPECT_EQ(Target(2)->tabIndex, 0);
  EXPECT_EQ(TPageDepot_FindLowestTabIndex(depot), Target(1));

  EXPECT_EQ(TPageDepot_TabIndexNavigation(depot), 0);
  TPageDepot_AutoSetFocus(depot);
  EXPECT_EQ(Focused(), 0);  // document order

  TBrowserLib_SetTabIndexNavigation(lib_, 1);
  EXPECT_EQ(TPageDepot_TabIndexNavigation(depot), 1);
  ASSERT_EQ(TBrowserWindow_SetFocusX(window_, Active(), nullptr, 0, 0, 0), NF_OK);
  Active()->previousFocusTarget = 0;
  TPageDepot_AutoSetFocus(depot);
  EXPECT_EQ(Focused(), 1);
  // From a focus with a tab index on to its neighbour that has one.
  FocusOn(0);
  TPageDepot_AutoSetFocus(depot);
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(Active()->previousFocusTarget, Target(0)->element);
}

TEST_F(FocusMovesTest, AFocusOutlivesARelayoutByItsElementAndNotAPageBuiltAgain) {
  StartWatching();
  Show("<body><p>Words before the link, enough of them to wrap <a href='/a'>a link</a></p>"
       "<p><input name=t></p></body>");
  FocusOn(0);
  TFocusMoveInfo before{};
  TBrowser_FocusMoveInfo(browser_, window_, &before, 0, 0);
  const TElement element = before.target->element;
  // Laid out again narrower: the same element keeps the focus, at its new place.
  const TRect narrow{0, 0, 200, kHeight};
  TBrowserCompo_Reshape(compo_, &narrow);
  Settle();
  TFocusMoveInfo after{};
  TBrowser_FocusMoveInfo(browser_, window_, &after, 0, 0);
  ASSERT_NE(after.target, nullptr);
  EXPECT_EQ(after.target->element, element);
  EXPECT_GT(after.rect.y, before.rect.y);

  // The text box's control has the keyboard focus until its page is built again.
  FocusOn(1);
  ASSERT_NE(app_.focusedWindow, nullptr);
  const TElement box = Target(1)->element;
  // Another text size builds the document again: its elements are new.
  ASSERT_EQ(TBrowserLib_WindowSetFontZoom(lib_, window_, 200, 1), NF_OK);
  Settle();
  TFocusMoveInfo rebuilt{};
  TBrowser_FocusMoveInfo(browser_, window_, &rebuilt, 0, 0);
  EXPECT_EQ(rebuilt.target, nullptr);
  EXPECT_EQ(Active()->focusTarget, 0);
  EXPECT_EQ(app_.focusedWindow, nullptr);

  // A control that goes leaves no keyboard focus behind, even before the kit looks again.
  nfkit::KitPtr<nfkit::widgets::TextBox> gone =
      nfkit::widgets::TextBox::Make(TTEXTBOXCOMPO_SINGLE_LINE, false);
  ASSERT_NE(gone, nullptr);
  app_.focusedWindow = gone.get();
  gone.reset();
  EXPECT_EQ(app_.focusedWindow, nullptr);
  EXPECT_EQ(Active()->previousFocusTarget, box);
  // The old target is refused.
  EXPECT_EQ(TBrowser_SetFocus(browser_, window_, box, 0, 0, 0), NF_E_NOTFOUND);
}

}  // namespace
}  // namespace nfkit::testing
