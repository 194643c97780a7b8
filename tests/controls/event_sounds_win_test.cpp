/*
 * Tests reading each event's sound path from a registry sound scheme, and loading the table of
 * event sounds. A fixture writes a private scheme under HKEY_CURRENT_USER and deletes it both
 * before and after each test. It also clears the environment variable that the values expand.
 */
#include "controls/event_sounds_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/event_sounds.h"

namespace {

constexpr wchar_t kRoot[] = L"Software\\BrisaTests\\Scheme";

// A private scheme below HKEY_CURRENT_USER, removed again at the end.
struct SchemeSoundTest : ::testing::Test {
  // Deleting the tree before the test too means keys left behind by an interrupted run cannot
  // change the result.
  SchemeSoundTest() { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
  ~SchemeSoundTest() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    SetEnvironmentVariableW(L"BRISA_SOUNDS", nullptr);
  }
  // Creates the key for event below kRoot. If value is given, it is written as the key's default
  // value with the given type, and the byte count includes the terminating null. A null value
  // leaves an empty key.
  static void Put(const std::wstring& event, const std::wstring* value, DWORD type) {
    HKEY key = nullptr;
    std::wstring path = std::wstring(kRoot) + L"\\" + event;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value)
      RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value->c_str()),
                     static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
};

TEST_F(SchemeSoundTest, ReadsAndExpandsTheDefaultValue) {
  SetEnvironmentVariableW(L"BRISA_SOUNDS", L"C:\\Media");
  std::wstring expandable = L"%BRISA_SOUNDS%\\Hand.wav";
  std::wstring plain = L"C:\\Plain\\Ding.wav";
  Put(L"SystemHand\\.Current", &expandable, REG_EXPAND_SZ);
  Put(L"SystemAsterisk\\.Current", &plain, REG_SZ);
  Put(L"SystemQuestion\\.Current", nullptr, REG_SZ);  // a key without a sound

  const std::string root = "Software\\BrisaTests\\Scheme\\";
  EXPECT_EQ(controls::ReadSchemeSound(root, "SystemHand\\.Current"), "C:\\Media\\Hand.wav");
  EXPECT_EQ(controls::ReadSchemeSound(root, "SystemAsterisk\\.Current"), "C:\\Plain\\Ding.wav");
  EXPECT_EQ(controls::ReadSchemeSound(root, "SystemQuestion\\.Current"), "");
  // A missing key gives nullopt, while a key without a value gives an empty string, so callers can
  // tell the two apart.
  EXPECT_EQ(controls::ReadSchemeSound(root, "SystemExclamation\\.Current"), std::nullopt);
}

// A path that expands beyond any fixed buffer comes back whole.
TEST_F(SchemeSoundTest, ExpandsPathsLongerThanAnyFixedBuffer) {
  std::wstring longFolder(5000, L'a');
  SetEnvironmentVariableW(L"BRISA_SOUNDS", longFolder.c_str());
  std::wstring value = L"%BRISA_SOUNDS%\\x.wav";
  Put(L"SystemHand\\.Current", &value, REG_EXPAND_SZ);
  auto sound = controls::ReadSchemeSound("Software\\BrisaTests\\Scheme\\", "SystemHand\\.Current");
  ASSERT_TRUE(sound.has_value());
  // The result must be the whole expanded path: the 5000 folder characters followed by the file
  // name.
  EXPECT_EQ(*sound, std::string(5000, 'a') + "\\x.wav");
}

TEST(EventSoundsStartUp, KeepsATestPlayerAndFillsEveryKind) {
  std::vector<std::string> played;
  base::TSoundPlayerScope player([&](const std::string& f) { played.push_back(f); });
  // Every entry is first set to a marker, so the loop below proves that LoadEventSounds wrote each
  // kind.
  base::EventSounds.fill("stale");
  controls::LoadEventSounds();
  for (const auto& s : base::EventSounds) EXPECT_NE(s, "stale");
  base::EventSounds[base::ikQuestion] = "q.wav";
  // The scoped test player must still be in place after LoadEventSounds, so the sound is collected
  // rather than heard.
  base::PlayEventSound(base::ikQuestion);
  EXPECT_EQ(played, std::vector<std::string>{"q.wav"});
  // Clears the global table so later tests start empty.
  base::EventSounds = {};
}

}  // namespace
