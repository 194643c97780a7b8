#include "base/ui_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using base::TUIText;
using base::UIText;

struct UITextsTest : ::testing::Test {
  ~UITextsTest() override { base::ResetUITexts(); }

  // A language list of `lines` lines holding `values`.
  static void Fill(int lines, const std::map<std::string, std::string>& values) {
    base::TStringList texts;
    for (const auto& [key, text] : values) texts.Add(key + "=" + text);
    while (texts.Count() < lines) texts.Add("MOON_FULL=" + std::to_string(texts.Count()));
    base::FillUITexts(texts);
  }
};

TEST_F(UITextsTest, TableHasTheSeventyTwoKeysWithTheirIdentifiers) {
  EXPECT_EQ(base::UITextCount, 72u);
  std::set<std::string_view> keys;
  std::set<int> ids;
  int nextText = 2181;  // the forty text keys are numbered in table order
  for (size_t i = 0; i < base::UITextCount; ++i) {
    const auto& info = base::UITextInfo(static_cast<TUIText>(i));
    keys.insert(info.Key);
    ids.insert(info.Id);
    EXPECT_FALSE(info.Default.empty()) << info.Key;
    if (info.Id >= 2000) {
      EXPECT_EQ(info.Id, nextText++) << info.Key;
      // The message box's three follow the progress texts 2221 and 2222; the settings and help
      // messages have their own block.
      if (nextText == 2221) nextText = 2223;
      // The update's two follow the setup caption UseGoogle (2226) and three kept free; the texts
      // that name what went wrong start at 2400.
      if (nextText == 2226) nextText = 2230;
      if (nextText == 2232) nextText = 2302;
      if (nextText == 2307) nextText = 2328;
      if (nextText == 2329) nextText = 2400;
    }
  }
  EXPECT_EQ(nextText, 2419);
  EXPECT_EQ(keys.size(), 72u);
  EXPECT_EQ(ids.size(), 72u);
  EXPECT_EQ(base::UITextInfo(TUIText::WxForm).Id, 1024);
  EXPECT_EQ(base::UITextInfo(TUIText::glSettings).Id, 1094);
  EXPECT_EQ(base::UITextInfo(TUIText::SETUP_SITE_QUERY).Id, 2220);
  EXPECT_EQ(base::UITextInfo(TUIText::DONT_ASK_AGAIN).Id, 2225);
}

TEST_F(UITextsTest, StartWithTheEnglishDefaults) {
  EXPECT_EQ(UIText(TUIText::WxForm), "Brisa");
  EXPECT_EQ(UIText(TUIText::BTN_NO_THANK), "No Thanks!");
  EXPECT_EQ(UIText(TUIText::FCC_HINT_HDR), "Forecast for ");
  EXPECT_EQ(UIText(TUIText::SETUP_IMAGE_QUERY),
            "This is available on the Weather <Tab>, \"Imagery\" options. Choose one now?");
  EXPECT_EQ(UIText("SERVICE_METHOD"), "Load Service");
  EXPECT_EQ(UIText("service_method"), std::nullopt);
  EXPECT_EQ(UIText("glLatitude"), std::nullopt);
}

TEST_F(UITextsTest, FillReplacesOnlyNonEmptyValuesOfALoadedLanguage) {
  Fill(20, {{"BTN_YES", "Ja"}, {"BTN_NO", "Nein"}});  // too short for a language list
  EXPECT_EQ(UIText(TUIText::BTN_NO), "No");

  Fill(30, {{"BTN_YES", ""}, {"BTN_NO", "Nein"}, {"WxForm", "Wolkenbrunnen!"}});
  EXPECT_EQ(UIText(TUIText::BTN_YES), "Yes");
  EXPECT_EQ(UIText(TUIText::BTN_NO), "Nein");
  EXPECT_EQ(UIText(TUIText::WxForm), "Wolkenbrunnen!");

  Fill(25, {{"BTN_NO", "Non"}});  // a later language replaces again
  EXPECT_EQ(UIText("BTN_NO"), "Non");
  EXPECT_EQ(UIText(TUIText::WxForm), "Wolkenbrunnen!");
}

}  // namespace
