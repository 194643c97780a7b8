#pragma once
// The providers' sections of the settings file: each provider keeps its settings in a section
// [Service<N>] whose Name key names the provider, and registers itself there on first start.
#include <functional>
#include <string>
#include <string_view>

#include "base/ini_file.h"

namespace service {

// "Service" followed by N in decimal.
std::string ServiceSectionName(int N);

// Writes the missing keys of a provider's new section [Service<N>]; false without a settings file.
using TWriteServiceSection = std::function<bool(base::TMemIniFile* IniFile, int N)>;

// True when a [Service<N>] section already names the provider Name (letter case counts);
// otherwise WriteSection gives the provider the smallest number N for which no [Service<N>]
// exists yet, and its result is the answer. False without a settings file.
bool EnsureServiceSection(base::TMemIniFile* IniFile, std::string_view Name, const TWriteServiceSection& WriteSection);

}  // namespace service
