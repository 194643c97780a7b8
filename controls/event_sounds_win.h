#pragma once
// The user's sound scheme from the registry, and playing through the system.
#include <optional>
#include <string>
#include <string_view>

namespace controls {

// Where the scheme of the default application lives below HKEY_CURRENT_USER.
inline constexpr std::string_view SchemeRoot = "AppEvents\\Schemes\\Apps\\.Default\\";

// The default value of HKEY_CURRENT_USER\<root><eventKey>, environment variables expanded;
// nullopt when the key cannot be opened, empty when it has no readable default value.
std::optional<std::string> ReadSchemeSound(std::string_view root, std::string_view eventKey);

// At program start, before any window: fills base::EventSounds from the user's scheme and, unless
// a player is installed already (tests), plays through the system from then on.
void LoadEventSounds();

// Plays a sound file asynchronously without stopping one that is already playing.
void PlaySystemSound(const std::string& file);

}  // namespace controls
