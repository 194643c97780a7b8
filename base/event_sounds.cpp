/*
 * Keeps one sound file per icon kind in EventSounds, filled by LoadEventSounds from a scheme
 * reader, and plays entries through one shared player held in a function-local static. Until
 * LoadEventSounds runs, or while no player is installed, PlayEventSound plays nothing.
 */
#include "base/event_sounds.h"

namespace base {
namespace {
// Custom pictures, "no icon" and the application icon all sound like a plain notification.
constexpr std::array<std::string_view, IconKindCount> kEventNames = {
    "SystemNotification\\.Current", "SystemNotification\\.Current", "SystemNotification\\.Current",
    "SystemHand\\.Current",         "SystemAsterisk\\.Current",     "SystemQuestion\\.Current",
    "SystemExclamation\\.Current",
};

// Created on first use, so setting or playing from other static initialisers finds it constructed.
TSoundPlayer& Player() {
  static TSoundPlayer player;
  return player;
}
}  // namespace

std::array<std::string, IconKindCount> EventSounds;

std::string_view EventSoundName(TIconKind kind) {
  auto i = static_cast<size_t>(kind);
  // A kind past the table, say 9, gets entry 0.
  return i < kEventNames.size() ? kEventNames[i] : kEventNames[0];
}

void LoadEventSounds(const TSchemeReader& reader) {
  for (size_t i = 0; i < IconKindCount; ++i) {
    std::optional<std::string> file;
    if (reader) file = reader(kEventNames[i]);
    EventSounds[i] = file.value_or(std::string());
  }
}

TSoundPlayer SetSoundPlayer(TSoundPlayer player) {
  TSoundPlayer previous = std::move(Player());
  Player() = std::move(player);
  return previous;
}

bool HasSoundPlayer() { return static_cast<bool>(Player()); }

void PlaySoundFile(const std::string& file) {
  if (!file.empty() && Player()) Player()(file);
}

void PlayEventSound(TIconKind kind) {
  auto i = static_cast<size_t>(kind);
  if (i >= IconKindCount || EventSounds[i].empty() || !Player()) return;
  Player()(EventSounds[i]);
}

}  // namespace base
