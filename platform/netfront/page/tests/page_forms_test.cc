// A form page as the application reads it and acts on it: its targets in document order, labels,
// form-control nodes (radio groups, options), controls changed by clicks and options set, seen in
// the frame buffer, and a reset.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

// The targets this page makes, by index in document order: 0 the label "Name", 1 the text box, 2
// the label wrapping the check box, 3 the check box, 4 the label "(ok)", 5 to 8 the radios red,
// blue, size and the disabled grey, 9 the select, 10 the submit button, 11 the link, 12 the reset
// button outside the form. The hidden input makes no target, so there are 13.
constexpr char kFormPage[] =
    "<body style='margin:0'><form action='/send' name=f>"
    "<label for=name>Name</label> <input id=name name=name value='x' maxlength=3><br>"
    "<label><input type=checkbox name=ok id=ok> Agree</label> <label for=ok>(ok)</label><br>"
    "<input type=radio name=Color value=red checked><input type=radio name=color value=blue>"
    "<input type=radio name=size value=L><input type=radio name=color value=grey disabled><br>"
    "<select name=pick><optgroup label=G><option value=a>A<option disabled>B</optgroup>"
    "<option selected>C</select><input type=submit name=go value=Go>"
    "<input type=hidden name=h value=1></form><a href='next.html'>next</a>"
    "<input type=reset value=Outside></body>";

// Every test of this fixture starts from kFormPage freshly loaded, so clicks and typed text in one
// test never reach another.
struct FormPageTest : PageTest {
  void SetUp() override {
    PageTest::SetUp();
    page = Load(kFormPage);
  }
  // Index into the depot's targets in document order, as listed above kFormPage.
  const TEventTarget* At(int32_t index) { return TPageDepot_EventTargetAt(page->Depot(), index); }
  // The control window the editor gives an element; `node`, when passed, receives its form node,
  // which the tests expect to be the element itself for a control and 0 for anything else.
  TWnd* Control(TElement element, TFormNode* node = nullptr) {
    return TPageEditor_ElementAWSControl(page->Editor(), element, node);
  }
  // A form node's record; a call that does not return 1 is recorded as a test failure where it
  // happens.
  TFormNodeInfo Node(TFormNode node) {
    TFormNodeInfo info;
    EXPECT_EQ(TPageDepot_FormNodeInfo(page->Depot(), node, &info), 1);
    return info;
  }
  std::string Text(TElement node) {
    TString* text = TPageOutline_CatTextChildren(page->Outline(), node, TOUTLINE_TEXT_TRIM);
    std::string out = text != nullptr ? String_Lock(text) : "<none>";
    String_Delete(text);
    return out;
  }

  std::unique_ptr<Page> page;
};

TEST_F(FormPageTest, TargetsComeInDocumentOrderWithTheirFlagsBoxesAndControls) {
  const struct {
    int32_t flags;
    const TWaveClass* controlClass;
    int32_t detail;  // a button's kind, a text box's maximum length
  } kTargets[] = {
      {TTARGET_FLAG_LABEL, nullptr, 0},
      {TTARGET_FLAG_CONTROL, TWave_TextBoxCompo_ClassHandle(), 3},
      {TTARGET_FLAG_LABEL, nullptr, 0},
      {TTARGET_FLAG_CONTROL, TWave_ButtonCompo_ClassHandle(), TBUTTONCOMPO_CHECK},
      {TTARGET_FLAG_LABEL, nullptr, 0},
      {TTARGET_FLAG_CONTROL, TWave_ButtonCompo_ClassHandle(), TBUTTONCOMPO_RADIO},
      {TTARGET_FLAG_CONTROL, TWave_ButtonCompo_ClassHandle(), TBUTTONCOMPO_RADIO},
      {TTARGET_FLAG_CONTROL, TWave_ButtonCompo_ClassHandle(), TBUTTONCOMPO_RADIO},
      {int32_t{TTARGET_FLAG_CONTROL} | TTARGET_FLAG_EXCLUDED, TWave_ButtonCompo_ClassHandle(),
       TBUTTONCOMPO_RADIO},  // disabled: the focus passes it over
      {TTARGET_FLAG_CONTROL, TWave_ChoiceCompo_ClassHandle(), 0},
      {TTARGET_FLAG_CONTROL, TWave_ButtonCompo_ClassHandle(), TBUTTONCOMPO_PUSH},
      {TTARGET_FLAG_LINK, nullptr, 0},
      {TTARGET_FLAG_CONTROL, TWave_ButtonCompo_ClassHandle(), TBUTTONCOMPO_PUSH},
  };
  // Thirteen targets: the hidden input is left out, and each label, link and visible control
  // counts once.
  const int32_t count = TPageDepot_EventTargetCount(page->Depot());
  ASSERT_EQ(count, static_cast<int32_t>(std::size(kTargets)));  // no hidden control
  // Each target's bottom must fall below the previous target's top, which lets targets on the same
  // line pass while any target out of order down the page fails.
  int32_t lastTop = -1;
  int regions = 0;
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const TEventTarget* target = At(i);
    EXPECT_EQ(target->kind, TEVENTTARGET_KIND_ELEMENT);
    EXPECT_EQ(target->flags, kTargets[i].flags);
    EXPECT_EQ(target->node, target->element);
    EXPECT_EQ(TPageDepot_FindEventTarget(page->Depot(), target->element), target);
    EXPECT_FALSE(TRect_IsEmpty(&target->rect));
    // Example: the radios 5 and 6 share a top, and 6's bottom still lies below 5's top, so it
    // passes.
    EXPECT_GT(target->rect.y + target->rect.height, lastTop);  // line by line down the page
    lastTop = target->rect.y;
    // The extended left and bottom edges equal the rectangle's own left and bottom edges.
    EXPECT_EQ(target->exLeft, target->rect.x);
    EXPECT_EQ(target->exBottom, target->rect.y + target->rect.height);
    // Its element's box is where the target is.
    const TLayoutBox* box = TPageEditor_ElementBoxPix(page->Editor(), target->element);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.x, target->rect.x);
    EXPECT_EQ(box->rect.y, target->rect.y);
    // Controls lay out as replaced boxes; labels and the link as inline boxes.
    EXPECT_EQ(box->kind, kTargets[i].controlClass != nullptr ? TBOX_REPLACED : TBOX_INLINE);

    // Preset to -1 so that a call writing nothing cannot pass for the 0 that non-controls must
    // report.
    TFormNode node = -1;
    TWnd* control = Control(target->element, &node);
    ASSERT_EQ(control != nullptr, kTargets[i].controlClass != nullptr);
    if (control == nullptr) {
      EXPECT_EQ(node, 0);
      continue;
    }
    EXPECT_EQ(node, target->element);
    EXPECT_EQ(TWnd_Class(control), kTargets[i].controlClass);
    EXPECT_EQ(TWnd_UserData(control), target->element);
    // A control is enabled exactly when its target is not flagged EXCLUDED, so only the disabled
    // radio is disabled.
    EXPECT_EQ(TWnd_IsEnabled(control), (target->flags & TTARGET_FLAG_EXCLUDED) == 0 ? 1 : 0);
    if (kTargets[i].controlClass == TWave_ButtonCompo_ClassHandle()) {
      EXPECT_EQ(TButtonCompo_Kind(control), kTargets[i].detail);
    } else if (kTargets[i].controlClass == TWave_TextBoxCompo_ClassHandle()) {
      EXPECT_EQ(TTextBoxAWSRestriction_MaxLengthX(TTextBoxCompo_FormatRestriction(control)),
                kTargets[i].detail);
      // The text box starts with its value attribute, "x".
      EXPECT_STREQ(String_Lock(const_cast<TString*>(TTextBoxCompo_TString(control))), "x");
    }
  }
  // Target 10 is the submit button; its title is its value.
  EXPECT_STREQ(TButtonCompo_Title(Control(At(10)->element)), "Go");
  // The marks of the check box and the radio buttons, side by side with their margins.
  for (int32_t i : {3, 5, 6, 7}) {
    EXPECT_EQ(At(i)->rect.width, 13);
    EXPECT_EQ(At(i)->rect.height, 13);
  }
  // Red begins its line after the <br>, so its x of 4 is its left margin on a body without
  // margins.
  EXPECT_EQ(At(5)->rect.x, 4);
  // Blue follows red's 13-pixel mark, a 3-pixel margin after it and its own 4-pixel margin before
  // it: 4 + 13 + 3 + 4 = 24.
  EXPECT_EQ(At(6)->rect.x, At(5)->rect.x + 13 + 3 + 4);
  EXPECT_EQ(At(6)->rect.y, At(5)->rect.y);
  // The link sits on a line of its own below the submit button.
  EXPECT_GE(At(11)->rect.y, At(10)->rect.y + At(10)->rect.height);  // the link below the form

  // The display items of kind 2 are the focusable targets, labels and the disabled radio button
  // left out.
  for (const TDisplayItem& item : page->DisplayItems()) {
    // Only region items are checked; other kinds of display items are skipped.
    if (item.kind != TDISPLAYITEM_REGION) continue;
    ++regions;
    const TEventTarget* target = TPageDepot_FindEventTarget(page->Depot(), item.element);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(item.flags & TTARGET_FOCUSABLE_MASK, 0);
    EXPECT_EQ(item.rect.y, target->rect.y);
  }
  // Of the 13 targets, the three labels and the disabled radio have no region, leaving 9.
  EXPECT_EQ(regions, count - 4);

  // A control's frame on the screen follows the page as it was painted.
  page->Paint(TRect{0, 0, kWidth, kHeight}, 10, 20, 0, 5);
  TRect frame;
  TWnd_FrameRectX(Control(At(1)->element), &frame);
  EXPECT_EQ(frame.x, At(1)->rect.x + 10);
  EXPECT_EQ(frame.y, At(1)->rect.y + 15);
  EXPECT_EQ(frame.width, At(1)->rect.width);
}

TEST_F(FormPageTest, LabelsAreBoundByForAndByWrapping) {
  const TEventTarget* textBox = At(1);
  const TEventTarget* checkBox = At(3);
  const struct {
    int32_t label;
    const char* forValue;
    TElement control;
    const char* text;
  } kLabels[] = {{0, "name", 0, "Name"}, {2, nullptr, checkBox->element, "Agree"},
                 {4, "ok", 0, "(ok)"}};
  for (const auto& expected : kLabels) {
    const TEventTarget* label = At(expected.label);
    const TEventListener* listener =
        TPageDepot_FindEventListenerByType(page->Depot(), label, TEVENTLISTENER_LABEL);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->kind, TEVENTLISTENER_LABEL);
    EXPECT_EQ(listener->label, label->element);
    if (expected.forValue == nullptr) {
      EXPECT_EQ(listener->forValue, nullptr);
    } else {
      EXPECT_STREQ(listener->forValue, expected.forValue);
    }
    EXPECT_EQ(listener->control, expected.control);
    EXPECT_EQ(Text(label->node), expected.text);
  }
  // Controls listen for nothing; a record of no target of the page finds nothing.
  EXPECT_EQ(TPageDepot_FindEventListenerByType(page->Depot(), textBox, TEVENTLISTENER_LABEL), nullptr);
  // A copy with the same contents but at another address is not a target of the page, so the
  // lookup fails.
  TEventTarget copy = *At(0);
  EXPECT_EQ(TPageDepot_FindEventListenerByType(page->Depot(), &copy, TEVENTLISTENER_LABEL), nullptr);
  // A listener type other than TEVENTLISTENER_LABEL finds nothing, even on a label.
  EXPECT_EQ(TPageDepot_FindEventListenerByType(page->Depot(), At(0), 4), nullptr);

  // A `for` finds its control through the name map.
  const TNamedMapEntry* entry = TPageDepot_FindNamedMapByElement(page->Depot(), textBox->element);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->key, "name");
  EXPECT_EQ(entry->element, textBox->element);
  EXPECT_EQ(TPageDepot_FindNamedMapByElement(page->Depot(), At(5)->element), nullptr);

  // A click on either label reaches the check box.
  TWnd* box = Control(checkBox->element);
  // The wrapping label and the `for` label both toggle the same check box: checked by the first
  // click, unchecked by the second.
  ASSERT_EQ(TPageEditor_FireEventAtElement(page->Editor(), At(2)->element, TPAGEEVENT_CLICK), 1);
  EXPECT_EQ(TButtonCompo_IsChecked(box), 1);
  TPageEditor_FireEventAtElement(page->Editor(), At(4)->element, TPAGEEVENT_CLICK);
  EXPECT_EQ(TButtonCompo_IsChecked(box), 0);
}

TEST_F(FormPageTest, RadioButtonsOfAGroupShareTheirFormAndNameWhateverItsCase) {
  const TEventTarget* red = At(5);
  const TEventTarget* blue = At(6);
  const TEventTarget* size = At(7);
  // Red keeps the case of its name attribute, "Color", and is checked from the page.
  TFormNodeInfo info = Node(red->element);
  EXPECT_EQ(info.kind, TFORMNODE_INPUT);
  EXPECT_STREQ(info.name, "Color");
  EXPECT_EQ(info.flags, TFORMNODE_FLAG_CHECKED);
  // A form node's parent chain runs control, form, document.
  const TFormNodeInfo form = Node(info.parent);
  EXPECT_EQ(form.kind, TFORMNODE_FORM);
  EXPECT_STREQ(form.name, "f");
  EXPECT_EQ(Node(form.parent).kind, TFORMNODE_DOCUMENT);

  // The form's inputs as the application walks them to gather a group.
  struct Seen {
    std::string name;
    int32_t flags;
  };
  std::vector<Seen> inputs;
  // The form's children, walked through firstChild and nextSibling until 0; each next sibling must
  // point back through previousSibling.
  for (TFormNode child = form.firstChild; child != 0;) {
    const TFormNodeInfo node = Node(child);
    EXPECT_EQ(node.parent, info.parent);
    if (node.kind == TFORMNODE_INPUT) inputs.push_back({node.name, node.flags});
    if (node.nextSibling != 0) {
      EXPECT_EQ(Node(node.nextSibling).previousSibling, child);
    }
    child = node.nextSibling;
  }
  // Only inputs are gathered: the select is skipped. Text, check box, submit and hidden inputs are
  // flagged NOT_RADIO; the radios carry their checked and disabled state, and the hidden input is
  // a form node even though it makes no target.
  const std::vector<std::pair<std::string, int32_t>> kExpected = {
      {"name", TFORMNODE_FLAG_NOT_RADIO},
      {"ok", TFORMNODE_FLAG_NOT_RADIO},
      {"Color", TFORMNODE_FLAG_CHECKED},
      {"color", 0},
      {"size", 0},
      {"color", TFORMNODE_FLAG_DISABLED},
      {"go", TFORMNODE_FLAG_NOT_RADIO},
      {"h", TFORMNODE_FLAG_NOT_RADIO},
  };
  ASSERT_EQ(inputs.size(), kExpected.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(inputs[i].name, kExpected[i].first) << i;
    EXPECT_EQ(inputs[i].flags, kExpected[i].second) << i;
  }
  // A control outside every form belongs to the document.
  EXPECT_EQ(Node(Node(At(12)->element).parent).kind, TFORMNODE_DOCUMENT);

  // Choosing blue unchecks red (the same name but for its case), not the radio of another name.
  TPageEditor_FireEventAtElement(page->Editor(), size->element, TPAGEEVENT_CLICK);
  TPageEditor_FireEventAtElement(page->Editor(), blue->element, TPAGEEVENT_CLICK);
  EXPECT_EQ(Node(red->element).flags & TFORMNODE_FLAG_CHECKED, 0);
  EXPECT_NE(Node(blue->element).flags & TFORMNODE_FLAG_CHECKED, 0);
  EXPECT_NE(Node(size->element).flags & TFORMNODE_FLAG_CHECKED, 0);
}

// A nameless radio and radios with display:none or visibility:hidden are flagged NOT_RADIO; a
// disabled radio keeps DISABLED instead.
TEST_F(PageTest, RadioButtonsWithoutANameOrNotShownBelongToNoGroup) {
  auto page = Load(
      "<form><input type=radio name=a checked><input type=radio value=nameless>"
      "<input type=radio name=a style='display:none'><input type=radio name=a "
      "style='visibility:hidden'><input type=radio name=a disabled></form>");
  const int32_t kFlags[] = {TFORMNODE_FLAG_CHECKED, TFORMNODE_FLAG_NOT_RADIO,
                            TFORMNODE_FLAG_NOT_RADIO, TFORMNODE_FLAG_NOT_RADIO,
                            TFORMNODE_FLAG_DISABLED};
  TFormNodeInfo form;
  TFormNode first = 0;
  // The first target is the checked radio; the control call fills `first` with its form node, and
  // the form is found as that node's parent.
  TPageEditor_ElementAWSControl(page->Editor(), TPageDepot_EventTargetAt(page->Depot(), 0)->element,
                                &first);
  ASSERT_EQ(TPageDepot_FormNodeInfo(page->Depot(), first, &form), 1);
  ASSERT_EQ(TPageDepot_FormNodeInfo(page->Depot(), form.parent, &form), 1);
  size_t i = 0;
  // `i` counts the form's children and must reach the five flags exactly.
  for (TFormNode child = form.firstChild; child != 0; ++i) {
    TFormNodeInfo node;
    ASSERT_EQ(TPageDepot_FormNodeInfo(page->Depot(), child, &node), 1);
    ASSERT_LT(i, std::size(kFlags));
    EXPECT_EQ(node.flags, kFlags[i]) << i;
    child = node.nextSibling;
  }
  EXPECT_EQ(i, std::size(kFlags));
}

TEST_F(FormPageTest, OptionsComeWithTheirGroupsAndFlags) {
  const TEventTarget* select = At(9);
  TWnd* choice = Control(select->element);
  TFormNodeInfo info = Node(select->element);
  EXPECT_EQ(info.kind, TFORMNODE_SELECT);
  // No MULTIPLE flag: only one option can be chosen at a time.
  EXPECT_EQ(info.flags, 0);  // one option at a time
  EXPECT_STREQ(info.name, "pick");

  struct Seen {
    int32_t kind;
    int32_t depth;
    int32_t flags;
    std::string text;
  };
  std::vector<Seen> seen;
  std::vector<TFormNode> options;
  // Two levels are walked: the optgroup with its options at depth 2, then the options directly
  // under the select at depth 1. `options` collects A, B and C in that order.
  for (TFormNode child = info.firstChild; child != 0; child = Node(child).nextSibling) {
    const TFormNodeInfo node = Node(child);
    seen.push_back({node.kind, 1, node.flags, Text(node.element)});
    if (node.kind == TFORMNODE_OPTION) options.push_back(child);
    for (TFormNode inner = node.firstChild; inner != 0; inner = Node(inner).nextSibling) {
      const TFormNodeInfo option = Node(inner);
      EXPECT_EQ(option.parent, child);
      seen.push_back({option.kind, 2, option.flags, Text(option.element)});
      options.push_back(inner);
    }
  }
  // Four nodes: the optgroup, A, B (disabled) and C (selected).
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, TFORMNODE_OPTGROUP);
  EXPECT_EQ(seen[1].kind, TFORMNODE_OPTION);
  EXPECT_EQ(seen[1].depth, 2);
  EXPECT_EQ(seen[1].text, "A");
  EXPECT_EQ(seen[1].flags, 0);
  EXPECT_EQ(seen[2].flags, TFORMNODE_FLAG_OPTION_DISABLED);
  EXPECT_EQ(seen[3].kind, TFORMNODE_OPTION);
  EXPECT_EQ(seen[3].depth, 1);
  EXPECT_EQ(seen[3].flags, TFORMNODE_FLAG_SELECTED);
  // The choice control counts options only, with no entry for the group: A is 0, B is 1, C is 2.
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice), 2);
  EXPECT_STREQ(TChoiceCompo_ItemText(choice, 2), "C");
  // Options have no box: they are never laid out.
  EXPECT_EQ(TPageEditor_ElementBoxPix(page->Editor(), options[0]), nullptr);

  // Setting an option shows at once: the drop-down is painted with its new entry.
  PaintScreen(page.get());
  const int64_t before = DarkPixels(select->rect);
  host_.invalidated.clear();
  // Choosing A clears C's SELECTED flag, moves the control to index 0, and asks for a repaint of
  // the select's area.
  ASSERT_EQ(TPageDepot_SetOptionSelected(page->Depot(), options[0], 1, TSETOPTION_BY_USER), NF_OK);
  EXPECT_EQ(Node(options[0]).flags, TFORMNODE_FLAG_SELECTED);
  EXPECT_EQ(Node(options[2]).flags, 0);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice), 0);
  ASSERT_FALSE(host_.invalidated.empty());
  EXPECT_EQ(host_.invalidated.back().y, select->rect.y);
  PaintScreen(page.get());
  EXPECT_NE(DarkPixels(select->rect), before);
  // Not options: refused.
  EXPECT_EQ(TPageDepot_SetOptionSelected(page->Depot(), select->element, 1, TSETOPTION_BY_USER),
            NF_E_FAILED);
  // Node 0 is refused like a node that is not an option.
  EXPECT_EQ(TPageDepot_SetOptionSelected(page->Depot(), 0, 1, TSETOPTION_BY_USER), NF_E_FAILED);

  // A list of several options at a time says so.
  auto multiple = Load("<select multiple name=m><option selected>1<option selected>2</select>");
  // The list's only target is the select itself.
  const TEventTarget* list = TPageDepot_EventTargetAt(multiple->Depot(), 0);
  TFormNodeInfo listInfo;
  ASSERT_EQ(TPageDepot_FormNodeInfo(multiple->Depot(), list->element, &listInfo), 1);
  EXPECT_EQ(listInfo.flags, TFORMNODE_FLAG_MULTIPLE);
  // A select with `multiple` gets a list control rather than a drop-down.
  EXPECT_EQ(TWnd_Class(TPageEditor_ElementAWSControl(multiple->Editor(), list->element, nullptr)),
            TWave_ListCompo_ClassHandle());
}

TEST_F(FormPageTest, ClicksToggleACheckBoxAndChooseARadioButtonOnTheScreen) {
  const TEventTarget* check = At(3);
  const TEventTarget* red = At(5);
  const TEventTarget* blue = At(6);
  PaintScreen(page.get());
  // Dark-pixel counts taken before any click; the checked red must be darker than the unchecked
  // blue.
  const int64_t emptyBox = DarkPixels(check->rect);
  const int64_t redOn = DarkPixels(red->rect);
  const int64_t blueOff = DarkPixels(blue->rect);
  EXPECT_GT(redOn, blueOff);

  host_.invalidated.clear();
  ASSERT_EQ(TPageEditor_FireEventAtElement(page->Editor(), check->element, TPAGEEVENT_CLICK), 1);
  ASSERT_EQ(TPageEditor_FireEventAtElement(page->Editor(), blue->element, TPAGEEVENT_CLICK), 1);
  // Each changed control asks to be painted again where it stands.
  ASSERT_EQ(host_.invalidated.size(), 3u);
  EXPECT_EQ(host_.invalidated[0].y, check->rect.y);
  PaintScreen(page.get());
  EXPECT_GT(DarkPixels(check->rect), emptyBox);
  // After the click, red looks as blue did and blue looks as red did.
  EXPECT_EQ(DarkPixels(red->rect), blueOff);
  EXPECT_EQ(DarkPixels(blue->rect), redOn);
  // No click here starts a navigation.
  EXPECT_TRUE(host_.navigations.empty());

  // A second click empties the box again; a disabled radio button does not take the click.
  TPageEditor_FireEventAtElement(page->Editor(), check->element, TPAGEEVENT_CLICK);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels(check->rect), emptyBox);
  // An unknown event type reaches no control and returns 0.
  EXPECT_EQ(TPageEditor_FireEventAtElement(page->Editor(), check->element, 99), 0);
}

TEST_F(FormPageTest, AResetButtonGivesEveryControlOfItsFormItsFirstValue) {
  // Targets of this page: 0 the text input, 1 the textarea, 2 the check box, 3 the select, 4 the
  // reset button.
  auto form = Load(
      "<form><input name=t value=first><textarea name=a>one\ntwo</textarea>"
      "<input type=checkbox name=c checked><select name=s><option>1<option selected>2</select>"
      "<input type=reset></form>");
  auto control = [&](int32_t index) {
    return TPageEditor_ElementAWSControl(
        form->Editor(), TPageDepot_EventTargetAt(form->Depot(), index)->element, nullptr);
  };
  auto text = [&](int32_t index) {
    return std::string(String_Lock(const_cast<TString*>(TTextBoxCompo_TString(control(index)))));
  };
  const TRect field = TPageDepot_EventTargetAt(form->Depot(), 0)->rect;
  PaintScreen(form.get());
  const int64_t first = DarkPixels(field);
  // One string is set into both the text input and the textarea and only deleted after both calls.
  TString* typed = String_NewCS("changed");
  TTextBoxCompo_SetSS(control(0), typed);
  PaintScreen(form.get());
  EXPECT_NE(DarkPixels(field), first);  // the box shows its new text
  TTextBoxCompo_SetSS(control(1), typed);
  String_Delete(typed);
  const TElement check = TPageDepot_EventTargetAt(form->Depot(), 2)->element;
  TPageEditor_FireEventAtElement(form->Editor(), check, TPAGEEVENT_CLICK);
  TFormNodeInfo select;
  TPageDepot_FormNodeInfo(form->Depot(), TPageDepot_EventTargetAt(form->Depot(), 3)->element,
                          &select);
  // select.firstChild is option "1", which turns the choice from index 1 to index 0.
  TPageDepot_SetOptionSelected(form->Depot(), select.firstChild, 1, TSETOPTION_BY_USER);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(control(3)), 0);

  TWnd* reset = control(4);
  // The click is passed with the reset control's user data, its element; a return of 1 means it
  // was handled.
  ASSERT_EQ(TBrowser_PageInputNotifyClickWithParam(nullptr, form->Depot(), TWnd_UserData(reset), 0,
                                                   0, 0, 0, 0, 0),
            1);
  // Each control goes back to the value the page gave it: the value attribute, the textarea's
  // text, the checked attribute and the selected option.
  EXPECT_EQ(text(0), "first");
  PaintScreen(form.get());
  EXPECT_EQ(DarkPixels(field), first);
  EXPECT_EQ(text(1), "one\ntwo");
  EXPECT_EQ(TButtonCompo_IsChecked(control(2)), 1);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(control(3)), 1);
  EXPECT_TRUE(host_.navigations.empty());
  // Element 0 is no control, and the call returns 0.
  EXPECT_EQ(TBrowser_PageInputNotifyClickWithParam(nullptr, form->Depot(), 0, 0, 0, 0, 0, 0, 0), 0);

  // A reset button outside every form resets nothing.
  TString* other = String_NewCS("other");
  TTextBoxCompo_SetSS(Control(At(1)->element), other);
  String_Delete(other);
  // Target 12 of kFormPage is the reset button outside every form; it takes the click but the text
  // box keeps "other".
  TWnd* outside = Control(At(12)->element);
  EXPECT_EQ(TBrowser_PageInputNotifyClickWithParam(nullptr, page->Depot(), TWnd_UserData(outside),
                                                   0, 0, 0, 0, 0, 0),
            1);
  EXPECT_STREQ(String_Lock(const_cast<TString*>(TTextBoxCompo_TString(Control(At(1)->element)))),
               "other");
}

TEST_F(FormPageTest, WhatTheUserChangedOutlivesANewBuildWhileOldIdsAreRefused) {
  const TElement oldBox = At(1)->element;
  TString* typed = String_NewCS("kept");
  TTextBoxCompo_SetSS(Control(oldBox), typed);
  String_Delete(typed);
  TPageEditor_FireEventAtElement(page->Editor(), At(6)->element, TPAGEEVENT_CLICK);

  PageSettings larger;
  // A different font zoom makes the page build again, with new element ids.
  larger.fontZoom = 150;
  page->SetSettings(larger);
  Settle(page.get());
  // The old element id is now unknown everywhere: no control, no form node (with the record
  // zeroed), no event and no box.
  EXPECT_EQ(Control(oldBox), nullptr);
  TFormNodeInfo info;
  EXPECT_EQ(TPageDepot_FormNodeInfo(page->Depot(), oldBox, &info), 0);
  EXPECT_EQ(info.kind, 0);
  EXPECT_EQ(TPageEditor_FireEventAtElement(page->Editor(), oldBox, TPAGEEVENT_CLICK), 0);
  EXPECT_EQ(TPageEditor_ElementBoxPix(page->Editor(), oldBox), nullptr);

  // The new text box at target 1 still holds the text typed before the build.
  EXPECT_STREQ(String_Lock(const_cast<TString*>(TTextBoxCompo_TString(Control(At(1)->element)))),
               "kept");
  // Blue, clicked before the build, is still checked and red is not.
  EXPECT_NE(Node(At(6)->element).flags & TFORMNODE_FLAG_CHECKED, 0);
  EXPECT_EQ(Node(At(5)->element).flags & TFORMNODE_FLAG_CHECKED, 0);
}

}  // namespace
}  // namespace nfkit::page::testing
