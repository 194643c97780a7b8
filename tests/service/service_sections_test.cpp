// Registering a provider's section in the settings file.
#include "service/service_sections.h"

#include <gtest/gtest.h>

#include <vector>

namespace service {
namespace {

TEST(ServiceSections, ANewProviderTakesTheSmallestFreeNumber) {
  const struct {
    const char* text;  // the settings file before
    int written;       // the number given to "Mine", -1 when it was found
  } cases[] = {
      {"", 0},
      {"[Services]\nService0=Other\n[Service0]\nName=NWS\n", 1},
      // A gap is filled: counting the sections would give 1, another provider's section.
      {"[Service1]\nName=Acu\n", 0},
      {"[Service0]\nName=NWS\n[Service2]\nName=Acu\n", 1},
      // "Service" and "Services" are no provider sections; the name's letter case counts.
      {"[Service]\nName=Mine\n[Services]\nName=Mine\n[Service0]\nName=mine\n", 1},
      {"[Service0]\nName=NWS\n[Service7]\nName=Mine\n", -1},
      {"[MyService3]\nName=Mine\n", -1},
  };
  for (const auto& c : cases) {
    base::TMemIniFile ini;
    ini.SetText(c.text);
    std::vector<int> calls;
    const bool ok = EnsureServiceSection(&ini, "Mine", [&](base::TMemIniFile* file, int n) {
      calls.push_back(n);
      file->WriteString(ServiceSectionName(n), "Name", "Mine");
      return true;
    });
    EXPECT_TRUE(ok) << c.text;
    if (c.written < 0) {
      EXPECT_TRUE(calls.empty()) << c.text;
    } else {
      EXPECT_EQ(calls, std::vector<int>{c.written}) << c.text;
    }
  }
}

TEST(ServiceSections, TheWritersAnswerIsTheResult) {
  base::TMemIniFile ini;
  EXPECT_FALSE(EnsureServiceSection(&ini, "Mine", [](base::TMemIniFile*, int) { return false; }));
  EXPECT_FALSE(EnsureServiceSection(&ini, "Mine", nullptr));
  EXPECT_FALSE(EnsureServiceSection(nullptr, "Mine", [](base::TMemIniFile*, int) { return true; }));
  EXPECT_EQ(ServiceSectionName(12), "Service12");
}

}  // namespace
}  // namespace service
