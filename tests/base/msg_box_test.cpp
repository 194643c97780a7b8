/*
 * Tests the message-box helpers and the sink that stands in for a real box. The helpers covered
 * are WrapMsgText's line breaking, MsgCharsPerLine, MsgIconInfo's picture and sound choice, and
 * MsgButtonCaption. ShowMsg, ShowMsgDetail, ShowMsgDialog and ShowMsgBox each build a TMsgRequest
 * and hand it to the innermost live TMsgRecorder or TMsgSinkScope, which records it and returns
 * the next answer queued with Answer. With no answer queued, the request's time-out result comes
 * back. Scopes nest, and leaving one restores the sink before it.
 */
#include "base/msg_box.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/msg_recorder.h"

namespace {

using base::WrapMsgText;

// The box's labels break lines only at blanks and line breaks: a word longer than a line gets a
// line break where the line is full, and nothing else of the text changes (an address stays
// readable and copyable as it was given, never "KSGF.htm l.").
TEST(WrapMsgText, BreaksOnlyWordsLongerThanALineAndOnlyWithALineBreak) {
  const std::string address = "http://w1.weather.example/data/obhistory/KSGF.html";  // 50 characters
  // Two bytes but one character, so six of them fit width 7 unbroken, and at width 3 seven of them
  // break as 3 + 3 + 1 characters.
  const std::string ae = "\xC3\xA4";                                                 // a two-byte letter
  // what labels a failing case; width may be 0 or negative to check the clamp to 1.
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::string expected;
  } cases[] = {
      {"fits: unchanged", "abc def", 7, "abc def"},
      {"fits with room", "abc def", 70, "abc def"},
      {"empty text, no width", "", 0, ""},
      {"normal words are left to the label", "abc def ghi", 5, "abc def ghi"},
      {"a word filling the line up to a blank", "abcde fgh", 5, "abcde fgh"},
      {"address longer than the line", address, 26, "http://w1.weather.example/\ndata/obhistory/KSGF.html"},
      {"address longer than two lines, short last piece", address + ".", 24,
       "http://w1.weather.exampl\ne/data/obhistory/KSGF.ht\nml."},
      {"address after words starts its own line's count", "The history page could not be read from " + address + ".",
       26, "The history page could not be read from http://w1.weather.example/\ndata/obhistory/KSGF.html."},
      {"address at the line end that fits a line stays whole", "Read from http://x.example/a.html.", 24,
       "Read from http://x.example/a.html."},
      {"length a multiple of the width: no break at the end", std::string(52, 'x'), 26,
       std::string(26, 'x') + "\n" + std::string(26, 'x')},
      {"a line break of the text starts a new line", "abcd\nefghijkl", 4, "abcd\nefgh\nijkl"},
      {"a width below 1 counts as 1", "ab", 0, "a\nb"},
      {"a negative width too", "ab", -7, "a\nb"},
      {"widths count characters, not bytes", ae + ae + ae + ae + ae + ae, 7, ae + ae + ae + ae + ae + ae},
      {"multi-byte word split between characters", ae + ae + ae + ae + ae + ae + ae, 3,
       ae + ae + ae + "\n" + ae + ae + ae + "\n" + ae},
      {"multi-byte words at blanks", ae + ae + " " + ae + ae + ae, 3, ae + ae + " " + ae + ae + ae},
  };
  // Each failure is reported with its case's label, so one bad row does not hide the others.
  for (const auto& c : cases) EXPECT_EQ(WrapMsgText(c.text, c.width), c.expected) << c.what;
}

// Whatever the text, taking the inserted line breaks out gives the text back, no run of
// characters without a blank or line break is longer than Width, and no UTF-8 character is cut.
TEST(WrapMsgText, ChangesNothingButLineBreaksAndBoundsEveryLine) {
  // The last text mixes UTF-8 sequences of two, three and four bytes (lead bytes C3, E2, F0), so
  // breaks could land inside a character at many widths.
  const std::string texts[] = {
      "The quick brown fox jumps over the lazy dog",
      "An error has occured obtaining Data from the Server.",
      "averyveryverylongword and some short ones x y z",
      "  leading and  double  blanks   ",
      "http://forecast.example/MapClick.php?lat=38.88&lon=-77.03&unit=0&lg=english&FcstType=dwml",
      "Stra\xC3\x9F"
      "e M\xC3\xBCnchen\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xF0\x9F\x8C\xA7\xF0\x9F\x8C\xA7 K\xC3\xB6ln",
  };
  for (const auto& text : texts) {
    for (int width = 1; width <= 30; ++width) {
      const std::string wrapped = WrapMsgText(text, width);
      // No input text holds a newline, so removing every '\n' from the result must give the input
      // back exactly.
      std::string back;
      for (char ch : wrapped)
        if (ch != '\n') back += ch;
      EXPECT_EQ(back, text) << width;
      // run counts characters since the last blank or line break, the stretch the label itself
      // cannot break.
      int run = 0;
      for (size_t i = 0; i < wrapped.size(); ++i) {
        const auto ch = static_cast<unsigned char>(wrapped[i]);
        if (ch == '\n') {
          // A byte of the form 10xxxxxx right after an inserted break would mean a multi-byte
          // character was split; a break at the very end is allowed.
          ASSERT_TRUE(i + 1 == wrapped.size() || (static_cast<unsigned char>(wrapped[i + 1]) & 0xC0) != 0x80)
              << "a character cut at " << i << ": " << wrapped;
          run = 0;
        } else if (ch == ' ') {
          // A blank resets the count because the label may wrap there on its own.
          run = 0;
        } else if ((ch & 0xC0) != 0x80) {
          // Only lead bytes are counted, so run measures characters, not bytes.
          ASSERT_LE(++run, width) << text << " / " << width << " -> " << wrapped;
        }
      }
    }
  }
}

// The expected values fit width / (charWidth + 2), at least 1: 260 / 10 = 26 and 260 / 2 = 130; at
// -2 the divisor would be 0, and the whole width comes back.
TEST(MsgCharsPerLine, DividesTheLabelByOneCharacterAndAGap) {
  EXPECT_EQ(base::MsgCharsPerLine(260, 8), 26);
  EXPECT_EQ(base::MsgCharsPerLine(260, 0), 130);  // an empty text measures nothing
  EXPECT_EQ(base::MsgCharsPerLine(5, 8), 1);      // narrower than one character
  EXPECT_EQ(base::MsgCharsPerLine(0, 8), 1);
  EXPECT_EQ(base::MsgCharsPerLine(260, -2), 260);  // no division by zero
}

// Only 16, 32, 48 and 64 choose a picture, in the order 3, 1, 4, 2; 0, 1, negatives and large
// values all give picture 0 and the application sound.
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

// A request with Icon 48 and no picture of its own still sounds as a warning.
TEST(MsgIconInfo, ACallersPictureSoundsAsCustom) {
  base::TMsgRequest r;
  r.Icon = 48;
  EXPECT_EQ(base::MsgIconInfo(r).Sound, base::ikWarning);
  // Any nonzero caller picture turns the built-in picture off (-1) and the sound to custom,
  // whatever Icon says.
  r.Picture = 1.5;  // any picture of the window layer
  EXPECT_EQ(base::MsgIconInfo(r).Picture, -1);
  EXPECT_EQ(base::MsgIconInfo(r).Sound, base::ikCustom);
}

// An empty caption keeps the default, the exact text "btnHidden" removes the button, and any other
// text is used as given.
TEST(MsgButtonCaption, EmptyKeepsTheDefaultHiddenHides) {
  EXPECT_EQ(base::MsgButtonCaption("", "&Ok"), "&Ok");
  EXPECT_EQ(base::MsgButtonCaption("btnHidden", "&Cancel"), std::nullopt);
  EXPECT_EQ(base::MsgButtonCaption("No Thanks!", "&Cancel"), "No Thanks!");
}

TEST(MsgSink, RecordsTheRequestAndReturnsTheAnswer) {
  testsupport::TMsgRecorder boxes;
  // Queues one reply: MsgCancel with the check box ticked.
  boxes.Answer(base::MsgCancel, true);
  base::TComponent owner(nullptr);
  bool dontAsk = true;
  // The texts carry trailing blanks to show the request keeps them unchanged.
  int result = base::ShowMsgDialog(&owner, "There is a newer version available. ", "Download?", "Version Update ",
                                   "Yes", "No Thanks!", 64, dontAsk);
  EXPECT_EQ(result, base::MsgCancel);
  // The tick queued by the recorder is written back to dontAsk.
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

// Queued answers are taken in order: the first reply goes to ShowMsg, the second to ShowMsgDetail.
TEST(MsgSink, ShortFormsNeverShowTheCheckBoxNorReportIt) {
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgOk, true);  // a sink that claims a tick it could not have shown
  boxes.Answer(base::MsgCancel, true);
  EXPECT_EQ(base::ShowMsg(nullptr, "m", "c", "", "btnHidden", 16), base::MsgOk);
  EXPECT_EQ(base::ShowMsgDetail(nullptr, "m", "d", "c", "", "", 48), base::MsgCancel);
  ASSERT_EQ(boxes.Shown.size(), 2u);
  // The short forms set ShowDontAsk false, so the ticks queued with their replies never reach a
  // caller.
  EXPECT_FALSE(boxes.Shown[0].ShowDontAsk);
  EXPECT_EQ(boxes.Shown[0].Detail, "");
  EXPECT_EQ(boxes.Shown[1].Detail, "d");

  // With dontAsk false the dialog hides its check box, so the queued tick must not switch it on.
  bool dontAsk = false;  // the check box is hidden: a tick cannot come back
  boxes.Answer(base::MsgOk, true);
  base::ShowMsgDialog(nullptr, "m", "", "c", "", "", 0, dontAsk);
  EXPECT_FALSE(dontAsk);
}

TEST(MsgSink, UnansweredBoxesAnswerAsTheirTimeOut) {
  testsupport::TMsgRecorder boxes;
  // Nothing is queued, so ShowMsg returns its time-out answer, MsgOk.
  EXPECT_EQ(base::ShowMsg(nullptr, "m", "c", "", "", 32), base::MsgOk);
  base::TMsgRequest r;
  r.AutoCloseResult = base::MsgCancel;
  // ShowMsgBox answers with the request's own AutoCloseResult when no reply is queued.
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
  // A default-constructed TMsgSink installs no sink at all, so the request falls back to its
  // time-out answer.
  base::TMsgSinkScope none{base::TMsgSink()};
  base::TMsgRequest r;
  r.Caption = "Test";
  r.Message = "unattended message (expected on stderr)";
  r.AutoCloseResult = base::MsgCancel;
  EXPECT_EQ(base::ShowMsgBox(r).ModalResult, base::MsgCancel);
}

}  // namespace
