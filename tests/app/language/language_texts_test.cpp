#include <gtest/gtest.h>

#include <map>

#include "app/language/language_texts.h"
#include "base/files.h"
#include "base/ui_texts.h"
#include "service/data_module.h"
#include "tests/support/test_paths.h"

namespace app {
namespace {

// A language file as a table of strings; the opener serves the files this test wrote.
class FakeFile final : public TLanguageFile {
public:
  explicit FakeFile(std::map<int, std::string> Strings) : strings_(std::move(Strings)) {}
  std::optional<std::string> Text(int Id) const override {
    auto it = strings_.find(Id);
    if (it == strings_.end()) return std::nullopt;
    return it->second;
  }

private:
  std::map<int, std::string> strings_;
};

class LanguageTexts : public ::testing::Test {
protected:
  void SetUp() override {
    SetLanguageOpener([this](const std::string& FileName) -> std::unique_ptr<TLanguageFile> {
      ++opened;
      auto it = files.find(base::ExtractFileName(FileName));
      if (it == files.end()) return nullptr;
      return std::make_unique<FakeFile>(it->second);
    });
  }
  void TearDown() override {
    SetLanguageOpener(nullptr);
    base::ResetUITexts();
  }
  // A language file that exists on disk (the opener only looks at files that exist).
  void AddFile(const std::string& Code, std::map<int, std::string> Strings) {
    testsupport::WriteFileBytes(dir.File("Data." + Code), "x");
    files["Data." + Code] = std::move(Strings);
  }
  std::string Base() const { return dir.File("Data"); }

  testsupport::ScratchDir dir;
  std::map<std::string, std::map<int, std::string>> files;
  int opened = 0;
  TData tables{""};
};

TEST_F(LanguageTexts, CodesAndFileNames) {
  EXPECT_EQ(LanguageIndex("DEU"), 0);
  EXPECT_EQ(LanguageIndex("FRA"), 3);
  EXPECT_EQ(LanguageIndex("enu"), -1);
  EXPECT_EQ(LanguageFileName("C:\\Brisa\\Lang\\Data", "ESN"), "C:\\Brisa\\Lang\\Data.ESN");
  const struct {
    int id;
    TTextKind kind;
  } kinds[] = {{999, TTextKind::None},  {1000, TTextKind::Caption}, {1999, TTextKind::Caption},
               {2000, TTextKind::Text}, {2999, TTextKind::Text},    {3000, TTextKind::Hint},
               {3999, TTextKind::Hint}, {4000, TTextKind::None},    {-1, TTextKind::None}};
  for (const auto& k : kinds) EXPECT_EQ(TextKindOf(k.id), k.kind) << k.id;
}

TEST_F(LanguageTexts, TheListGetsEveryRowAndTheStringsOfTheFile) {
  base::TClientDataSet& set = tables.ResourceSet;
  // The last row of the table must be in the file for the load to count.
  AddFile("DEU", {{2181, "Ja"}, {2182, ""}, {3157, "Wetterbild"}});
  base::TStringList texts;
  std::string last;
  LoadLanguageTexts(last, set.FieldByName("Name"), set.FieldByName("ID"), Base(), "DEU", texts);
  EXPECT_EQ(texts.Count(), set.RecordCount());
  EXPECT_EQ(texts.Values("BTN_YES"), "Ja");
  EXPECT_EQ(texts.Values("BTN_NO"), "");
  // An identifier the file lacks becomes an empty text, never the number.
  EXPECT_EQ(texts.IndexOfName("BTN_NO_THANK") >= 0 ? texts.ValueFromIndex(texts.IndexOfName("BTN_NO_THANK")) : "?", "");
  EXPECT_EQ(texts.Names(0), "WxForm");
  EXPECT_EQ(last, "Wetterbild");

  // A file without the last row's identifier gives no last text, whatever else it holds.
  AddFile("FRA", {{2181, "Oui"}, {1050, "Actuel"}});
  base::TStringList partial;
  LoadLanguageTexts(last, set.FieldByName("Name"), set.FieldByName("ID"), Base(), "FRA", partial);
  EXPECT_EQ(partial.Values("BTN_YES"), "Oui");
  EXPECT_EQ(last, "");

  // Without the file the list keeps the identifiers and nothing was read.
  base::TStringList ids;
  LoadLanguageTexts(last, set.FieldByName("Name"), set.FieldByName("ID"), Base(), "ESN", ids);
  EXPECT_EQ(last, "");
  EXPECT_EQ(ids.Values("BTN_YES"), "2181");

  // A value that is not a number stays.
  base::TStringList mixed;
  mixed.Add("Custom=hello");
  mixed.Add("BTN_YES=2181");
  LoadLanguageTexts(last, set.FieldByName("Name"), set.FieldByName("ID"), Base(), "DEU", mixed);
  EXPECT_EQ(mixed.Values("Custom"), "hello");
  EXPECT_EQ(mixed.Values("BTN_YES"), "Ja");
}

// At start the program-wide texts come straight from the file, by their identifiers (the window
// that loads the whole list comes later); what the file lacks stays, and no file changes nothing.
TEST_F(LanguageTexts, TheProgramWideTextsComeFromTheFileByTheirIdentifiers) {
  AddFile("DEU", {{2181, "Ja"},
                  {2182, ""},
                  {2302, "Ihre Einstellungen konnten nicht in %s gespeichert werden."},
                  {2416, "Wetter"}});
  LoadUITexts(Base(), "ESN");
  EXPECT_EQ(base::UIText(base::TUIText::APPLICATION_TITLE), "Weather");
  LoadUITexts(Base(), "DEU");
  EXPECT_EQ(base::UIText(base::TUIText::APPLICATION_TITLE), "Wetter");
  EXPECT_EQ(base::UIText(base::TUIText::BTN_YES), "Ja");
  EXPECT_EQ(base::UIText(base::TUIText::BTN_NO), "No");
  EXPECT_EQ(base::UITextWith(base::TUIText::SETTINGS_NOT_SAVED, "C:\\x.ini"),
            "Ihre Einstellungen konnten nicht in C:\\x.ini gespeichert werden.");
  EXPECT_EQ(base::UIText(base::TUIText::LICENSE_CAPTION), "License Agreement");
}

TEST_F(LanguageTexts, FormTranslationsByNameAndRange) {
  base::TClientDataSet& set = tables.ResourceSet;
  AddFile("FRA", {{1024, "Nuage"},   // WxForm: the form's caption
                  {1050, "Actuel"},  // CurrentTab
                  {1028, ""},        // glService: empty, keeps its caption
                  {3028, "Le service/nm\xC3\xA9t\xC3\xA9o"},
                  {2135, "adresse@exemple"},  // email: a text
                  {3150, "Actualiser"}});
  std::vector<TTranslation> t =
      FormTranslations(set.FieldByName("Name"), set.FieldByName("ID"), Base(), "FRA", "wxform",
                       {"CurrentTab", "glService", "email", "iBtnRefresh", "currenttab"});
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].Name, "wxform");
  EXPECT_EQ(t[0].Kind, TTextKind::Caption);
  EXPECT_EQ(t[0].Value, "Nuage");
  EXPECT_EQ(t[1].Name, "CurrentTab");
  EXPECT_EQ(t[1].Value, "Actuel");
  EXPECT_EQ(t[2].Name, "glService");
  EXPECT_EQ(t[2].Kind, TTextKind::Hint);
  EXPECT_EQ(t[2].Value, "Le service\nm\xC3\xA9t\xC3\xA9o");
  EXPECT_EQ(t[3].Name, "email");
  EXPECT_EQ(t[3].Kind, TTextKind::Text);
  EXPECT_EQ(t[4].Name, "iBtnRefresh");
  EXPECT_EQ(t[4].Kind, TTextKind::Hint);

  EXPECT_TRUE(FormTranslations(set.FieldByName("Name"), set.FieldByName("ID"), Base(), "DEU", "WxForm", {"CurrentTab"})
                  .empty());
}

TEST(LanguageDialogTexts, ChosenByTheItemText) {
  const struct {
    std::string_view item;
    const char* code;
    const char* caption;
  } cases[] = {{LanguageItems[0], "DEU", "Sprache"},
               {LanguageItems[1], "ENU", "Language"},
               {LanguageItems[2], "ESN", "Lengua"},
               {LanguageItems[3], "FRA", "Langue"}};
  for (const auto& c : cases) {
    std::optional<TLanguageDlgTexts> t = LanguageDlgTextsFor(c.item);
    ASSERT_TRUE(t) << c.item;
    EXPECT_EQ(t->Code, c.code);
    EXPECT_EQ(t->Caption, c.caption);
  }
  EXPECT_EQ(LanguageDlgTextsFor("Deutsch")->Prompt, "W\xC3\xA4hlen Sie bitte eine Sprache. . .");
  EXPECT_FALSE(LanguageDlgTextsFor("Italiano"));
}

}  // namespace
}  // namespace app
