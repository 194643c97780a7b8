#include "base/msg_box.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/msg_recorder.h"

namespace {

using base::WrapMsgText;

TEST(WrapMsgText, BreaksAtBlanksOrInsertsThem) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  } cases[] = {
      {"abc def ghi", 5, "abc def ghi "},  // the last blank is inserted
      {"abc def", 7, "abc def"},           // fits: unchanged
      {"abc def", 70, "abc def"},
      {"", 0, ""},                         // empty text, no width
      {"abcdefg hi", 3, "abc def g hi "},  // a piece without a blank keeps all of it
      {std::string(50, 'x'), 26, std::string(26, 'x') + " " + std::string(24, 'x') + " "},
      // Length a multiple of the width: the last piece is empty but still gets its blank.
      {std::string(52, 'x'), 26, std::string(26, 'x') + " " + std::string(26, 'x') + "  "},
      {"ab", 0, "a b  "},  // a width below 1 counts as 1
      {"ab", -7, "a b  "},
      // Widths count characters, not bytes: six two-byte letters fit into seven.
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 7, "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 3, "\xC3\xA4\xC3\xA4\xC3\xA4 \xC3\xA4\xC3\xA4\xC3\xA4  "},
      {"\xC3\xA4\xC3\xA4 \xC3\xA4\xC3\xA4\xC3\xA4", 3, "\xC3\xA4\xC3\xA4 \xC3\xA4\xC3\xA4\xC3\xA4 "},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapMsgText(c.text, c.width), c.expected) << '"' << c.text << "\" " << c.width;
}

// Whatever the text, wrapping loses no character and leaves no run of more than Width
// non-blank characters.
TEST(WrapMsgText, KeepsEveryCharacterAndBoundsEveryLine) {
  const std::string texts[] = {
      "The quick brown fox jumps over the lazy dog",
      "An error has occured obtaining Data from the Server.",
      "averyveryverylongword and some short ones x y z",
      "  leading and  double  blanks   ",
      "http://forecast.example/MapClick.php?lat=38.88&lon=-77.03&unit=0&lg=english&FcstType=dwml",
  };
  auto noBlanks = [](const std::string& s) {
    std::string r;
    for (char ch : s)
      if (ch != ' ') r += ch;
    return r;
  };
  for (const auto& text : texts) {
    for (int width = 1; width <= 30; ++width) {
      std::string wrapped = WrapMsgText(text, width);
      EXPECT_EQ(noBlanks(wrapped), noBlanks(text)) << text << " / " << width;
      if (static_cast<int>(text.size()) <= width) continue;
      int run = 0;
      for (char ch : wrapped) {
        run = ch == ' ' ? 0 : run + 1;
        ASSERT_LE(run, width) << text << " / " << width << " -> " << wrapped;
      }
    }
  }
}

TEST(MsgCharsPerLine, DividesTheLabelByOneCharacterAndAGap) {
  EXPECT_EQ(base::MsgCharsPerLine(260, 8), 26);
  EXPECT_EQ(base::MsgCharsPerLine(260, 0), 130);  // an empty text measures nothing
  EXPECT_EQ(base::MsgCharsPerLine(5, 8), 1);      // narrower than one character
  EXPECT_EQ(base::MsgCharsPerLine(0, 8), 1);
  EXPECT_EQ(base::MsgCharsPerLine(260, -2), 260);  // no division by zero
}

TEST(MsgIconInfo, KnownValuesChoosePictureAndSoundOthersCountAsNone) {
  struct Case {
    int icon, picture;
    base::TIconKind sound;
  } cases[] = {
      {0, 0, base::ikApplication},   {16, 3, base::ikError},
      {32, 1, base::ikQuestion},     {48, 4, base::ikWarning},
      {64, 2, base::ikInformation},  {1, 0, base::ikApplication},
      {-16, 0, base::ikApplication}, {0x7ffe1230, 0, base::ikApplication},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::MsgIconInfo(c.icon).Picture, c.picture) << c.icon;
    EXPECT_EQ(base::MsgIconInfo(c.icon).Sound, c.sound) << c.icon;
  }
}

TEST(MsgIconInfo, ACallersPictureSoundsAsCustom) {
  base::TMsgRequest r;
  r.Icon = 48;
  EXPECT_EQ(base::MsgIconInfo(r).Sound, base::ikWarning);
  r.Picture = 1.5;  // any picture of the window layer
  EXPECT_EQ(base::MsgIconInfo(r).Picture, -1);
  EXPECT_EQ(base::MsgIconInfo(r).Sound, base::ikCustom);
}

TEST(MsgButtonCaption, EmptyKeepsTheDefaultHiddenHides) {
  EXPECT_EQ(base::MsgButtonCaption("", "&Ok"), "&Ok");
  EXPECT_EQ(base::MsgButtonCaption("btnHidden", "&Cancel"), std::nullopt);
  EXPECT_EQ(base::MsgButtonCaption("No Thanks!", "&Cancel"), "No Thanks!");
}

TEST(MsgSink, RecordsTheRequestAndReturnsTheAnswer) {
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgCancel, true);
  base::TComponent owner(nullptr);
  bool dontAsk = true;
  int result = base::ShowMsgDialog(&owner, "There is a newer version available. ", "Download?", "Version Update ",
                                   "Yes", "No Thanks!", 64, dontAsk);
  EXPECT_EQ(result, base::MsgCancel);
  EXPECT_TRUE(dontAsk);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  const base::TMsgRequest& r = boxes.Shown[0];
  EXPECT_EQ(r.Message, "There is a newer version available. ");
  EXPECT_EQ(r.Detail, "Download?");
  EXPECT_EQ(r.Caption, "Version Update ");
  EXPECT_EQ(r.Button1, "Yes");
  EXPECT_EQ(r.Button2, "No Thanks!");
  EXPECT_EQ(r.Icon, 64);
  EXPECT_TRUE(r.ShowDontAsk);
  EXPECT_EQ(r.Owner, &owner);
}

TEST(MsgSink, ShortFormsNeverShowTheCheckBoxNorReportIt) {
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgOk, true);  // a sink that claims a tick it could not have shown
  boxes.Answer(base::MsgCancel, true);
  EXPECT_EQ(base::ShowMsg(nullptr, "m", "c", "", "btnHidden", 16), base::MsgOk);
  EXPECT_EQ(base::ShowMsgDetail(nullptr, "m", "d", "c", "", "", 48), base::MsgCancel);
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_FALSE(boxes.Shown[0].ShowDontAsk);
  EXPECT_EQ(boxes.Shown[0].Detail, "");
  EXPECT_EQ(boxes.Shown[1].Detail, "d");

  bool dontAsk = false;  // the check box is hidden: a tick cannot come back
  boxes.Answer(base::MsgOk, true);
  base::ShowMsgDialog(nullptr, "m", "", "c", "", "", 0, dontAsk);
  EXPECT_FALSE(dontAsk);
}

TEST(MsgSink, UnansweredBoxesAnswerAsTheirTimeOut) {
  testsupport::TMsgRecorder boxes;
  EXPECT_EQ(base::ShowMsg(nullptr, "m", "c", "", "", 32), base::MsgOk);
  base::TMsgRequest r;
  r.AutoCloseResult = base::MsgCancel;
  EXPECT_EQ(base::ShowMsgBox(r).ModalResult, base::MsgCancel);
}

TEST(MsgSink, ScopesNestAndRestore) {
  testsupport::TMsgRecorder outer;
  {
    testsupport::TMsgRecorder inner;
    base::ShowMsg(nullptr, "inner", "", "", "", 0);
    EXPECT_EQ(inner.Shown.size(), 1u);
  }
  base::ShowMsg(nullptr, "outer", "", "", "", 0);
  ASSERT_EQ(outer.Shown.size(), 1u);
  EXPECT_EQ(outer.Shown[0].Message, "outer");
}

TEST(MsgSink, WithoutASinkTheTimeOutAnswers) {
  base::TMsgSinkScope none{base::TMsgSink()};
  base::TMsgRequest r;
  r.Caption = "Test";
  r.Message = "unattended message (expected on stderr)";
  r.AutoCloseResult = base::MsgCancel;
  EXPECT_EQ(base::ShowMsgBox(r).ModalResult, base::MsgCancel);
}

}  // namespace
