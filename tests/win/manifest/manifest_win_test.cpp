// A program with the suite's manifest: it declares common controls 6, the supported Windows
// versions and DPI awareness, and gets the themed common controls it asks for.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "win/win32.h"
#include "win/windows_version.h"

namespace {

std::string OwnManifest() {
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!res) return {};
  HGLOBAL data = LoadResource(nullptr, res);
  const char* text = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  return text ? std::string(text, SizeofResource(nullptr, res)) : std::string();
}

TEST(Manifest, TheProgramCarriesTheManifestWithItsThreeDeclarations) {
  std::string manifest = OwnManifest();
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);  // Windows 10
  EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
}

TEST(Manifest, CommonControlsSixAreLoadedFromTheSideBySideStore) {
  // Version 6 lives beside the older one in the side-by-side store; version 5 in the system folder.
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(comctl, path, MAX_PATH);
  std::wstring lower(path);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(lower.find(L"common-controls"), std::wstring::npos);
}

TEST(Manifest, TheVersionReadIsTheSystemsWhateverTheManifestSays) {
  base::TWindowsVersion version = ReadSystemWindowsVersion();
  EXPECT_EQ(version.Platform, base::TPlatformId::WindowsNT);
  EXPECT_GE(version.Major, 6);
}

}  // namespace
