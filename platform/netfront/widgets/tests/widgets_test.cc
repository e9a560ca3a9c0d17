// The form controls on their own: text cut by characters, text boxes, the selection rules of
// list boxes and drop-downs, owners told of changes, and windows that are no live control
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::widgets {
namespace {

struct CountingOwner : ControlOwner {
  void ControlChanged(Control* control) override { changed.push_back(control); }
  std::vector<Control*> changed;
};

std::string Text(const TString* s) {
  return std::string(String_Lock(const_cast<TString*>(s)), static_cast<size_t>(String_Length(s)));
}

TEST(ChopStringTest, CutsWholeCharactersOnly) {
  // U+1F600 takes four bytes, U+20AC three.
  const std::string text = "a\xF0\x9F\x98\x80" "b\xE2\x82\xAC";
  const struct {
    int32_t characters;
    std::string expected;
  } kCases[] = {
      {0, ""},
      {1, "a"},
      {2, "a\xF0\x9F\x98\x80"},
      {3, "a\xF0\x9F\x98\x80" "b"},
      {4, text},
      {9, text},
      {-1, text},
  };
  TString* source = String_NewCS(text.c_str());
  for (const auto& c : kCases) {
    TString* cut = wave_aws_chop_string_by_character_length(source, c.characters, TCHARSET_UTF8);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(Text(cut), c.expected) << c.characters;
    String_Delete(cut);
  }
  EXPECT_EQ(Text(source), text);  // the source stays whole
  String_Delete(source);
  EXPECT_EQ(wave_aws_chop_string_by_character_length(nullptr, 1, TCHARSET_UTF8), nullptr);

  // A lone continuation byte and a sequence cut short each count as one character.
  EXPECT_EQ(FirstCharacters("\x80x", 1), "\x80");
  EXPECT_EQ(FirstCharacters("\xF0\x9F" "x", 1), "\xF0\x9F");
  EXPECT_EQ(CountCharacters("\xF0\x9F" "x\xE2\x82\xAC"), 3);
}

TEST(TextBoxTest, TextSelectionAndRestrictionThroughTheKitFunctions) {
  CountingOwner owner;
  KitPtr<TextBox> box = TextBox::Make(TTEXTBOXCOMPO_SINGLE_LINE, true);
  ASSERT_NE(box, nullptr);
  box->SetOwner(&owner, 42);
  box->restriction.maxLength = 3;
  TWnd* wnd = box.get();

  EXPECT_EQ(TWnd_Class(wnd), TWave_TextBoxCompo_ClassHandle());
  EXPECT_EQ(TTextBoxCompo_Type(wnd), TTEXTBOXCOMPO_SINGLE_LINE);
  EXPECT_EQ(TTextBoxCompo_IsPassword(wnd), 1);
  EXPECT_EQ(TWnd_UserData(wnd), 42);
  EXPECT_EQ(TWnd_Charset(wnd), TCHARSET_UTF8);
  EXPECT_EQ(TTextBoxAWSRestriction_MaxLengthX(TTextBoxCompo_FormatRestriction(wnd)), 3);

  // What the application does with a text: cut to the box's length, then set.
  TString* typed = String_NewCS("\xF0\x9F\x98\x80\xF0\x9F\x98\x81 and more");
  TString* cut = wave_aws_chop_string_by_character_length(
      typed, TTextBoxAWSRestriction_MaxLengthX(TTextBoxCompo_FormatRestriction(wnd)),
      TWnd_Charset(wnd));
  ASSERT_EQ(TTextBoxCompo_SetSS(wnd, cut), NF_OK);
  EXPECT_EQ(Text(TTextBoxCompo_TString(wnd)), "\xF0\x9F\x98\x80\xF0\x9F\x98\x81 ");
  EXPECT_EQ(owner.changed.size(), 1u);
  int32_t start = -1, end = -1, caret = -1;
  ASSERT_EQ(TTextBoxCompo_SelectedRange(wnd, &start, &end, &caret), NF_OK);
  EXPECT_EQ(caret, 3);  // after the text, counted in characters

  EXPECT_EQ(TTextBoxCompo_SetSelectedRange(wnd, 1, 9, 1), NF_OK);
  TTextBoxCompo_SelectedRange(wnd, &start, &end, &caret);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(caret, 3);
  TTextBoxCompo_SetSelectedRange(wnd, 0, 0, 0);
  TTextBoxCompo_SelectedRange(wnd, &start, &end, &caret);
  EXPECT_EQ(start + end + caret, 0);

  // Its own text given back to it.
  EXPECT_EQ(TTextBoxCompo_SetSS(wnd, TTextBoxCompo_TString(wnd)), NF_OK);
  EXPECT_EQ(Text(TTextBoxCompo_TString(wnd)), "\xF0\x9F\x98\x80\xF0\x9F\x98\x81 ");
  String_Delete(cut);
  String_Delete(typed);

  // Other functions see no control of theirs.
  EXPECT_EQ(TButtonCompo_Kind(wnd), -1);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(wnd), -1);
  EXPECT_EQ(TListCompo_IsSelecting(wnd), 0);
}

TEST(SelectTest, SelectionRulesOfEachKindOfSelect) {
  std::vector<Option> options(3);
  options[0] = {"One", "1", false, false, true};  // disabled
  options[1] = {"Two", "2", false, true, false};
  options[2] = {"Three", "3", false, true, false};

  // A drop-down of one entry: the last default counts; one always shows, the first enabled one.
  KitPtr<Select> choice = Select::Make(ControlClass::Choice, false);
  ASSERT_TRUE(choice->SetOptions(options));
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice.get()), 2);
  EXPECT_STREQ(TChoiceCompo_ItemText(choice.get(), 2), "Three");
  EXPECT_EQ(TChoiceCompo_ItemText(choice.get(), 3), nullptr);
  EXPECT_EQ(TChoiceCompo_ItemText(choice.get(), -1), nullptr);
  choice->SetSelected(0, true);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice.get()), 0);
  choice->SetSelected(0, false);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice.get()), 1);
  choice->ResetSelection();
  EXPECT_EQ(choice->FirstSelected(), 2);

  // A list box of one entry may show none; selecting one deselects the others.
  KitPtr<Select> list = Select::Make(ControlClass::List, false);
  ASSERT_TRUE(list->SetOptions(options));
  EXPECT_EQ(TWnd_Class(list.get()), TWave_ListCompo_ClassHandle());
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(list.get()), -1);  // not a drop-down
  list->SetSelected(1, true);
  EXPECT_FALSE(list->options()[2].selected);
  list->SetSelected(1, false);
  EXPECT_EQ(list->FirstSelected(), -1);
  TListCompo_SetSelecting(list.get(), 1);
  EXPECT_EQ(TListCompo_IsSelecting(list.get()), 1);

  // Several at a time: each entry on its own.
  KitPtr<Select> multiple = Select::Make(ControlClass::List, true);
  ASSERT_TRUE(multiple->SetOptions(options));
  EXPECT_TRUE(multiple->options()[1].selected && multiple->options()[2].selected);
  multiple->SetSelected(0, true);
  multiple->SetSelected(2, false);
  EXPECT_TRUE(multiple->options()[0].selected && multiple->options()[1].selected);
  EXPECT_FALSE(multiple->options()[2].selected);
}

TEST(ButtonTest, ChecksAndTellsItsOwnerOnlyOfChanges) {
  CountingOwner owner;
  KitPtr<Button> radio = Button::Make(TBUTTONCOMPO_RADIO);
  radio->SetOwner(&owner, 7);
  radio->SetChecked(true);
  radio->SetChecked(true);
  EXPECT_EQ(TButtonCompo_IsChecked(radio.get()), 1);
  EXPECT_EQ(owner.changed.size(), 1u);
  EXPECT_EQ(TButtonCompo_Kind(radio.get()), TBUTTONCOMPO_RADIO);

  KitPtr<Button> push = Button::Make(TBUTTONCOMPO_PUSH);
  EXPECT_EQ(TButtonCompo_Title(push.get()), nullptr);
  push->title = "Send";
  EXPECT_STREQ(TButtonCompo_Title(push.get()), "Send");
  push->SetChecked(true);  // a push button is never checked
  EXPECT_EQ(TButtonCompo_IsChecked(push.get()), 0);
  push->enabled = false;
  EXPECT_EQ(TWnd_IsEnabled(push.get()), 0);

  // A control that is gone is no control: its old pointer is refused.
  TWnd* gone = push.get();
  push.reset();
  EXPECT_EQ(TWnd_Class(gone), nullptr);
  EXPECT_EQ(TButtonCompo_Title(gone), nullptr);
  EXPECT_EQ(TWnd_UserData(gone), 0);
  EXPECT_EQ(TWnd_IsEnabled(nullptr), 0);
}

}  // namespace
}  // namespace nfkit::widgets
