/*
 * Tests that LoadEventSounds fills the shared base::EventSounds table from a key lookup callback,
 * and that PlayEventSound hands a kind's file to the player installed by a TSoundPlayerScope. The
 * fixture empties the table after each test, so sounds set by one test never reach another.
 */
#include "base/event_sounds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct EventSoundsTest : ::testing::Test {
  ~EventSoundsTest() override { base::EventSounds = {}; }
};

TEST_F(EventSoundsTest, ReadsEachSchemeEventAndLeavesMissingOnesEmpty) {
  std::map<std::string, std::string> scheme = {
      {"SystemHand\\.Current", "C:\\Windows\\Media\\hand.wav"},
      {"SystemAsterisk\\.Current", "C:\\Windows\\Media\\asterisk.wav"},
      {"SystemNotification\\.Current", ""},  // the key exists, the scheme has no sound
  };
  std::vector<std::string> asked;
  base::LoadEventSounds([&](std::string_view key) -> std::optional<std::string> {
    asked.emplace_back(key);
    auto it = scheme.find(std::string(key));
    if (it == scheme.end()) return std::nullopt;
    return it->second;
  });
  // The exact order of lookups is checked, repeats included.
  EXPECT_EQ(asked, (std::vector<std::string>{"SystemNotification\\.Current", "SystemNotification\\.Current",
                                             "SystemNotification\\.Current", "SystemHand\\.Current",
                                             "SystemAsterisk\\.Current", "SystemQuestion\\.Current",
                                             "SystemExclamation\\.Current"}));
  EXPECT_EQ(base::EventSounds[base::ikError], "C:\\Windows\\Media\\hand.wav");
  EXPECT_EQ(base::EventSounds[base::ikInformation], "C:\\Windows\\Media\\asterisk.wav");
  // An empty value and a missing key both leave a kind empty.
  EXPECT_EQ(base::EventSounds[base::ikApplication], "");
  EXPECT_EQ(base::EventSounds[base::ikQuestion], "");
  EXPECT_EQ(base::EventSounds[base::ikWarning], "");
}

TEST_F(EventSoundsTest, PlaysTheKindsFileThroughTheInstalledPlayer) {
  base::EventSounds[base::ikWarning] = "warn.wav";
  std::vector<std::string> played;
  {
    base::TSoundPlayerScope player([&](const std::string& f) { played.push_back(f); });
    base::PlayEventSound(base::ikWarning);
    base::PlayEventSound(base::ikError);  // no sound in the scheme: silent
    // A kind outside the known ones plays nothing and does not fail.
    base::PlayEventSound(static_cast<base::TIconKind>(99));
  }
  // Once the scope has ended no player is installed, so this call adds nothing to played.
  base::PlayEventSound(base::ikWarning);  // the player is gone again
  EXPECT_EQ(played, std::vector<std::string>{"warn.wav"});
}

}  // namespace
