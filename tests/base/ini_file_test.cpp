#include "base/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/utf8_path.h"
#include "base/strings.h"
#include "tests/support/test_paths.h"

namespace {

// UTF-16 bytes written out by hand, so the test does not lean on the converter it checks.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

}  // namespace

using base::TMemIniFile;
using namespace std::string_view_literals;
using base::TStringList;

TEST(MemIniFile, ReadsSectionsAndKeysWithoutCaseInFileOrder) {
  TMemIniFile ini;
  ini.SetText(
      "[Wx]\r\nScale=1\r\n\r\n[Service0]\nName = NWS \nLatitude=\n; a comment\n[services]\nService0=From NWS\n");
  EXPECT_EQ(ini.ReadString("wx", "SCALE", "x"), "1");
  EXPECT_EQ(ini.ReadString("SERVICE0", "name", ""), "NWS");
  EXPECT_TRUE(ini.ValueExists("Service0", "Latitude"));
  EXPECT_EQ(ini.ReadString("Service0", "Latitude", "kept"), "");  // an empty value reads back empty
  EXPECT_EQ(ini.ReadString("Service0", "Missing", "dflt"), "dflt");
  EXPECT_TRUE(ini.SectionExists("SERVICES"));
  EXPECT_FALSE(ini.SectionExists("Options"));
  TStringList sections;
  ini.ReadSections(sections);
  ASSERT_EQ(sections.Count(), 3);
  EXPECT_EQ(sections[0], "Wx");
  EXPECT_EQ(sections[1], "Service0");
  EXPECT_EQ(sections[2], "services");
}

TEST(MemIniFile, IntegerReadFallsBackWhenTheTextIsNotANumber) {
  TMemIniFile ini;
  ini.SetText("[A]\nGood=42\nNeg=-7\nHex=$1F\nBad=12abc\nEmpty=\nHuge=99999999999\n");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"Good", 42}, {"Neg", -7}, {"Hex", 31}, {"Bad", 5}, {"Empty", 5}, {"Huge", 5}, {"None", 5}};
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("A", c.key, 5), c.expected) << c.key;
  EXPECT_TRUE(ini.ReadBool("A", "Good", false));
  EXPECT_FALSE(ini.ReadBool("A", "Missing", false));
}

TEST(MemIniFile, WritesKeepOrderAndReplaceInPlace) {
  TMemIniFile ini;
  ini.WriteString("S", "b", "1");
  ini.WriteString("S", "a", "2");
  ini.WriteString("s", "B", "3");
  ini.WriteInteger("T", "n", -4);
  EXPECT_EQ(ini.Text(), "[S]\r\nb=3\r\na=2\r\n\r\n[T]\r\nn=-4\r\n");
  ini.DeleteKey("S", "B");
  ini.EraseSection("t");
  EXPECT_EQ(ini.Text(), "[S]\r\na=2\r\n");
}

TEST(MemIniFile, RefusesLineBreaksThatWouldInjectKeys) {
  TMemIniFile ini;
  EXPECT_FALSE(ini.WriteString("Service0", "Location", "KSGF\r\n[Options]\r\nURL=http://evil"));
  EXPECT_FALSE(ini.SectionExists("Options"));
  EXPECT_EQ(ini.ReadString("Service0", "Location", ""), "KSGF[Options]URL=http://evil");
  EXPECT_FALSE(ini.WriteString("Wx]\n[Evil", "K=ey", "v"));
  EXPECT_EQ(ini.ReadString("Wx[Evil", "Key", ""), "v");
  TMemIniFile reread;
  reread.SetText(ini.Text());
  EXPECT_FALSE(reread.SectionExists("Options"));
  EXPECT_TRUE(ini.WriteString("Service0", "Name", "NWS"));
}

TEST(MemIniFile, UpdateFileWritesAWholeFileAndReadsBack) {
  testsupport::ScratchDir dir;
  std::string path = dir.File("Brisa.ini");
  {
    TMemIniFile ini(path);
    ini.WriteString("Wx", "Scale", "1");
    ini.WriteString("Service0", "CityName", "Zürich");
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError();
    ini.WriteString("Wx", "Scale", "0");
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError();  // replaces an existing file
  }
  TMemIniFile again(path);
  EXPECT_EQ(again.ReadString("Wx", "Scale", ""), "0");
  EXPECT_EQ(again.ReadString("Service0", "CityName", ""), "Zürich");
  // Nothing but the file itself is left in the folder.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(base::Utf8Path(dir.Path()))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(MemIniFile, FailedUpdateKeepsTheOldFile) {
  testsupport::ScratchDir dir;
  TMemIniFile ini(dir.File("missing-folder") + std::string(1, base::kPathDelim) + "x.ini");
  ini.WriteString("A", "b", "c");
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_FALSE(ini.LastError().empty());
  TMemIniFile unnamed;
  EXPECT_FALSE(unnamed.UpdateFile());
}

TEST(MemIniFile, SnapshotRestoresEverything) {
  TMemIniFile ini;
  ini.SetText("[Wx]\nScale=1\n[Service0]\nName=NWS\n");
  TStringList snapshot;
  ini.GetStrings(snapshot);
  ini.WriteString("Wx", "Scale", "0");
  ini.WriteString("New", "k", "v");
  ini.SetStrings(snapshot);
  EXPECT_EQ(ini.ReadString("Wx", "Scale", ""), "1");
  EXPECT_FALSE(ini.SectionExists("New"));
}

TEST(MemIniFile, ValuesKeepOnlyWhatTheSavedFileGivesBack) {
  TMemIniFile ini;
  const struct {
    const char* value;
    bool clean;
    const char* kept;
  } cases[] = {
      {"Springfield, MO", true, "Springfield, MO"},
      {"inner  blanks", true, "inner  blanks"},
      {" Springfield", false, "Springfield"},
      {"LSZH\x0e", false, "LSZH"},
      {"\t x \x01", false, "x"},
      {"   ", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.WriteString("Service1", "Location", c.value), c.clean) << c.value;
    EXPECT_EQ(ini.ReadString("Service1", "Location", "-"), c.kept) << c.value;
    TMemIniFile reread;
    reread.SetText(ini.Text());
    EXPECT_EQ(reread.ReadString("Service1", "Location", "-"), c.kept) << c.value;
  }
}

TEST(MemIniFile, ANulInANameOrValueIsLeftOutSoTheSavedFileStaysReadable) {
  using namespace std::string_literals;
  const struct {
    std::string section, ident, value;
  } cases[] = {
      {"Serv\0t\0"s + "1", "Site", "LSZH"},
      {"Service1", "Lo\0cation"s, "LSZH"},
      {"Service1", "Location", "LS\0ZH"s},
  };
  for (const auto& c : cases) {
    TMemIniFile ini;
    ini.WriteString("Options", "Language", "DEU");
    EXPECT_FALSE(ini.WriteString(c.section, c.ident, c.value)) << c.ident;
    EXPECT_EQ(ini.Text().find('\0'), std::string::npos) << c.ident;
    TMemIniFile reread;
    reread.SetText(ini.Text());
    EXPECT_EQ(reread.ReadString("Options", "Language", "-"), "DEU") << c.ident;
  }
}

// A name that loses a "]" or "=" is kept as the saved file will give it back: what the removal
// bared at either end goes on the reload, so left in, the name would read back as another section
// or key (and hide one set under that name) or as a comment.
TEST(MemIniFile, ANameCleanedOfABracketOrEqualsSignIsKeptAsItReadsBack) {
  const struct {
    const char *section, *ident;
    const char *keptSection, *keptIdent;  // nullptr: nothing can be kept
  } cases[] = {
      {"]\x01Z", "Site", "Z", "Site"},
      {"Wx ]", "Scale", "Wx", "Scale"},
      {"Service1", "=\tLocation", "Service1", "Location"},
      {"Service1", "Location =", "Service1", "Location"},
      {"Locations", "= ;Hidden", nullptr, nullptr},
      {"Locations", "=\x02[Options]", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.section) + "/" + c.ident));
    TMemIniFile ini;
    EXPECT_FALSE(ini.WriteString(c.section, c.ident, "old"));
    if (!c.keptSection) {
      EXPECT_EQ(ini.Text(), "");
      continue;
    }
    EXPECT_EQ(ini.ReadString(c.keptSection, c.keptIdent, "-"), "old");
    // Set again under the name it was kept as, the setting has one place, in memory and on reload.
    EXPECT_TRUE(ini.WriteString(c.keptSection, c.keptIdent, "new"));
    TMemIniFile reread;
    reread.SetText(ini.Text());
    EXPECT_EQ(reread.ReadString(c.keptSection, c.keptIdent, "-"), "new");
    EXPECT_EQ(reread.Text(), ini.Text());
  }
}

TEST(MemIniFile, RefusesKeysThatWouldReadBackAsCommentsOrSections) {
  TMemIniFile ini;
  for (const char* key : {";Hidden", "[Options]", "[Options", " ;Hidden"}) {
    EXPECT_FALSE(ini.WriteString("Locations", key, "v")) << key;
    EXPECT_FALSE(ini.ValueExists("Locations", key)) << key;
  }
  EXPECT_TRUE(ini.WriteString("Locations", "Home;Work [old]", "v"));
  TMemIniFile reread;
  reread.SetText(ini.Text());
  EXPECT_EQ(reread.ReadString("Locations", "Home;Work [old]", ""), "v");
  EXPECT_FALSE(reread.SectionExists("Options"));
}

TEST(MemIniFile, LookupsFollowRemovals) {
  TMemIniFile ini;
  ini.SetText("[A]\nk1=1\nk2=2\nk3=3\n[B]\nx=b\n[C]\nx=c\n[a]\nk1=dup\n");
  EXPECT_EQ(ini.ReadString("a", "K1", ""), "1");  // a repeated section or key: the first one wins
  ini.DeleteKey("A", "k1");
  EXPECT_EQ(ini.ReadString("A", "k3", ""), "3");
  EXPECT_FALSE(ini.ValueExists("A", "k1"));
  ini.EraseSection("b");
  EXPECT_EQ(ini.ReadString("C", "x", ""), "c");
  ini.WriteString("C", "y", "new");
  ini.WriteString("B", "x", "again");
  EXPECT_EQ(ini.Text(), "[A]\r\nk2=2\r\nk3=3\r\n\r\n[C]\r\nx=c\r\ny=new\r\n\r\n[B]\r\nx=again\r\n");
}

TEST(MemIniFile, Utf16FilesAreReadAndWrittenBackInTheirOwnEncoding) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    testsupport::ScratchDir dir;
    const std::string path = dir.File("Brisa.ini");
    ASSERT_TRUE(base::WriteFileAtomic(
        path, Utf16Bytes(u"[Wx]\r\nScale=1\r\n[Service0]\r\nCityName=Z\u00FCrich \U0001F300\r\n", big)));
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Wx", "Scale", ""), "1");
    EXPECT_EQ(ini.ReadString("Service0", "CityName", ""), "Z\u00FCrich \U0001F300");
    ini.WriteString("Wx", "Scale", "0");
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError();
    EXPECT_EQ(testsupport::ReadFileBytes(path),
              Utf16Bytes(u"[Wx]\r\nScale=0\r\n\r\n[Service0]\r\nCityName=Z\u00FCrich \U0001F300\r\n", big));
  }
}

TEST(MemIniFile, AFileThatCannotBeDecodedIsNeverOverwritten) {
  const std::string broken[] = {
      Utf16Bytes(u"[Wx]\r\nScale=1\r\n", false) + "x",  // an odd last byte
      Utf16Bytes(u"[Wx]\r\nName=\xD83C\r\n", false),    // a high surrogate alone
      Utf16Bytes(u"[Wx]\r\nName=\xDF00\r\n", true),     // a low surrogate alone
  };
  for (const std::string& bytes : broken) {
    testsupport::ScratchDir dir;
    const std::string path = dir.File("Brisa.ini");
    ASSERT_TRUE(base::WriteFileAtomic(path, bytes));
    TMemIniFile ini(path);
    ini.WriteString("Wx", "Scale", "0");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_NE(ini.LastError().find("Brisa.ini"), std::string::npos) << ini.LastError();
    EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
    // Saved under another name, the settings are written.
    ini.SetFileName(dir.File("Copy.ini"));
    EXPECT_TRUE(ini.UpdateFile()) << ini.LastError();
  }
}

// UTF-16 text whose byte-order mark is missing (or hidden behind a UTF-8 one) is told by its zero
// bytes and read as what it is; it goes back to disk as UTF-16 with its mark. Text holding NULs that
// fit no such order is neither read nor ever written over.
TEST(MemIniFile, Utf16WithoutItsMarkIsReadAndOtherNulsAreRefused) {
  const std::u16string settings = u"[Options]\r\nLanguage=DEU\r\n[Service0]\r\nCityName=Z\u00FCrich\r\n";
  const auto bare = [&](bool big) { return Utf16Bytes(settings, big).substr(2); };
  struct Readable {
    const char* name;
    std::string bytes;
    bool big;
  } readable[] = {
      {"little-endian without a mark", bare(false), false},
      {"big-endian without a mark", bare(true), true},
      {"little-endian behind a UTF-8 mark", "\xEF\xBB\xBF" + bare(false), false},
      {"big-endian behind a UTF-8 mark", "\xEF\xBB\xBF" + bare(true), true},
      {"marked little-endian behind a UTF-8 mark", "\xEF\xBB\xBF" + Utf16Bytes(settings, false), false},
  };
  for (const Readable& c : readable) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    const std::string path = dir.File("Brisa.ini");
    ASSERT_TRUE(base::WriteFileAtomic(path, c.bytes));
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Options", "Language", ""), "DEU");
    EXPECT_EQ(ini.ReadString("Service0", "CityName", ""), "Z\u00FCrich");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Text(), "Options\r\nService0\r\n");
    ini.WriteString("Options", "Update", "1");
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError();
    EXPECT_EQ(
        testsupport::ReadFileBytes(path),
        Utf16Bytes(u"[Options]\r\nLanguage=DEU\r\nUpdate=1\r\n\r\n[Service0]\r\nCityName=Z\u00FCrich\r\n", c.big));
  }

  const std::string unreadable[] = {
      std::string("[Opt\0ions]\r\nLanguage=DEU\r\n", 26),                   // a NUL inside a section's name
      std::string("[Options]\r\nLanguage=DEU\r\n\0", 26),                   // a NUL after the text
      bare(false) + std::string(1, '\0'),                                   // UTF-16 of odd length
      Utf16Bytes(u"[Options]\r\nLanguage=D\0EU\r\n"sv, false),              // UTF-16 holding a NUL
      "\xEF\xBB\xBF" + std::string("[Options]\r\nLanguage\0=DEU\r\n", 26),  // UTF-8 holding a NUL
  };
  for (const std::string& bytes : unreadable) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    testsupport::ScratchDir dir;
    const std::string path = dir.File("Brisa.ini");
    ASSERT_TRUE(base::WriteFileAtomic(path, bytes));
    TMemIniFile ini(path);
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0) << "nothing is read from it";
    ini.WriteString("Options", "Language", "ENU");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_NE(ini.LastError().find(path), std::string::npos) << ini.LastError();
    EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
  }
}

// Sections and keys found through the index match what a plain search finds: through growth past
// the index's threshold, removals that move positions, and names that differ only in case.
TEST(MemIniFile, LargeFilesFindWhatAPlainSearchFinds) {
  using TKeys = std::vector<std::pair<std::string, std::string>>;
  std::vector<std::pair<std::string, TKeys>> model;
  const auto find = [](auto& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return base::SameText(e.first, name); });
  };
  TMemIniFile ini;
  std::mt19937 random(11);
  const auto name = [&](const char* prefix, unsigned range) {
    const std::string n = prefix + std::to_string(random() % range);
    return random() % 3 == 0 ? base::UpperCase(n) : n;
  };
  for (int step = 0; step < 6000; ++step) {
    // Halfway the file is read back from its own text: later writes then change names and
    // values that still refer into the text that was read.
    if (step == 3000) ini.SetText(ini.Text());
    // Values of up to 80 bytes: what is overwritten or removed adds up to enough unused text for
    // the written names and values to be packed several times.
    const std::string section = name("Sec", 40), key = name("k", 60),
                      value = std::string(random() % 80, 'v') + std::to_string(step);
    const unsigned what = random() % 10;
    auto s = find(model, section);
    if (what == 0) {
      ini.EraseSection(section);
      if (s != model.end()) model.erase(s);
    } else if (what == 1) {
      ini.DeleteKey(section, key);
      if (s != model.end())
        if (auto k = find(s->second, key); k != s->second.end()) s->second.erase(k);
    } else {
      ASSERT_TRUE(ini.WriteString(section, key, value));
      if (s == model.end()) s = model.insert(model.end(), {section, {}});
      if (auto k = find(s->second, key); k != s->second.end())
        k->second = value;
      else
        s->second.emplace_back(key, value);
    }
    if (step % 500 != 0 && step != 5999) continue;
    // Every name, in another case than it was written in.
    for (unsigned i = 0; i < 40; ++i) {
      const std::string sname = "SEC" + std::to_string(i);
      const auto ms = find(model, sname);
      ASSERT_EQ(ini.SectionExists(base::LowerCase(sname)), ms != model.end()) << sname;
      for (unsigned j = 0; j < 60; ++j) {
        const std::string kname = "K" + std::to_string(j);
        std::string expected = "none";
        if (ms != model.end())
          if (auto k = find(ms->second, kname); k != ms->second.end()) expected = k->second;
        ASSERT_EQ(ini.ReadString(sname, kname, "none"), expected) << sname << " " << kname;
      }
    }
  }
  // The text keeps the model's order, and reads back the same.
  std::string text;
  for (const auto& [sname, keys] : model) {
    if (!text.empty()) text += "\r\n";
    text += "[" + sname + "]\r\n";
    for (const auto& [kname, value] : keys) text += kname + "=" + value + "\r\n";
  }
  EXPECT_EQ(ini.Text(), text);
  TMemIniFile reread;
  reread.SetText(text);
  EXPECT_EQ(reread.Text(), text);
}

// Values worked out from the settings are kept while the version stays: every kind of change
// gives a new one, a read or a refused write none, and no two files share one.
TEST(MemIniFile, EveryChangeGivesANewVersionAndReadsKeepIt) {
  TMemIniFile ini;
  ini.WriteString("S", "K", "v");
  ini.WriteString("S", "Gone", "x");
  struct Case {
    const char* what;
    std::function<void(TMemIniFile&)> act;
    bool changes;
  } cases[] = {
      {"read", [](TMemIniFile& f) { (void)(f.ReadString("S", "K", "") + f.ReadString("T", "K", "")); }, false},
      {"look", [](TMemIniFile& f) { (void)(f.SectionExists("S") && f.ValueExists("S", "K")); }, false},
      {"refused write", [](TMemIniFile& f) { (void)f.WriteString("S", ";comment", "v"); }, false},
      {"delete of no key", [](TMemIniFile& f) { f.DeleteKey("S", "none"); }, false},
      {"write", [](TMemIniFile& f) { (void)f.WriteString("S", "K", "w"); }, true},
      {"integer", [](TMemIniFile& f) { (void)f.WriteInteger("S", "N", 3); }, true},
      {"delete", [](TMemIniFile& f) { f.DeleteKey("S", "Gone"); }, true},
      {"erase", [](TMemIniFile& f) { f.EraseSection("S"); }, true},
      {"text", [](TMemIniFile& f) { f.SetText("[S]\r\nK=t\r\n"); }, true},
      {"lines",
       [](TMemIniFile& f) {
         TStringList lines;
         lines.Add("[S]");
         f.SetStrings(lines);
       },
       true},
      {"clear", [](TMemIniFile& f) { f.Clear(); }, true},
  };
  for (const Case& c : cases) {
    const uint64_t before = ini.Version();
    c.act(ini);
    EXPECT_EQ(ini.Version() != before, c.changes) << c.what;
  }
  TMemIniFile other;
  EXPECT_NE(other.Version(), ini.Version());
  EXPECT_NE(other.Version(), 0u);
}
