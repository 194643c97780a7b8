#pragma once
// The user's system event sounds, by the kind of icon that a message box, balloon or pop-up shows.
//
// The table is read once at start-up from the user's sound scheme (the registry reader lives in
// the window layer, win/event_sounds_win.cpp); playing goes through a replaceable player, because
// tests have no sound device and check which sound was chosen instead.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Kind of an icon and of its event sound.
enum TIconKind { ikCustom, ikNone, ikApplication, ikError, ikInformation, ikQuestion, ikWarning };
inline constexpr size_t IconKindCount = 7;

// The scheme event of each kind, below "AppEvents\Schemes\Apps\.Default\".
std::string_view EventSoundName(TIconKind kind);

// The sound file of each kind in the user's current scheme, environment variables expanded;
// empty when the scheme has none. Filled by LoadEventSounds, lives for the program's lifetime.
extern std::array<std::string, IconKindCount> EventSounds;

// Reads the default value of one scheme event key ("SystemHand\.Current"), expanded; nullopt when
// the key cannot be opened.
using TSchemeReader = std::function<std::optional<std::string>(std::string_view eventKey)>;

// Fills EventSounds from the reader, every kind in order.
void LoadEventSounds(const TSchemeReader& reader);

// Plays one sound file without waiting and without cutting off a sound that is already playing.
using TSoundPlayer = std::function<void(const std::string& file)>;

// Installs the player; returns the one it replaces. Without a player nothing is played.
TSoundPlayer SetSoundPlayer(TSoundPlayer player);
bool HasSoundPlayer();

// Plays the scheme's sound of the kind; an empty entry plays nothing.
void PlayEventSound(TIconKind kind);
// Plays one file (or system sound alias) through the installed player; nothing without one.
void PlaySoundFile(const std::string& file);

// Swaps in a player for one scope (tests) and puts the previous one back.
class TSoundPlayerScope {
public:
  explicit TSoundPlayerScope(TSoundPlayer player) : previous_(SetSoundPlayer(std::move(player))) {}
  ~TSoundPlayerScope() { SetSoundPlayer(std::move(previous_)); }
  TSoundPlayerScope(const TSoundPlayerScope&) = delete;
  TSoundPlayerScope& operator=(const TSoundPlayerScope&) = delete;

private:
  TSoundPlayer previous_;
};

}  // namespace base
