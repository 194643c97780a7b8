// Global atoms, modules loaded only for their resources, and version resources.
#include <gtest/gtest.h>

#include "tests/support/test_paths.h"
#include "win/global_atom.h"
#include "win/resource_module.h"
#include "win/version_info.h"

namespace {

TEST(GlobalAtom, OnlyTheInstanceThatAddedItDeletesIt) {
  const std::string name = "brisa test atom 0A1B2C3D4E5F 1.0.0.0";
  ASSERT_FALSE(win::TGlobalAtom::Exists(name));
  {
    win::TGlobalAtom first(name);
    EXPECT_TRUE(first.Owned());
    EXPECT_NE(first.Atom(), 0);
    {
      // A second instance finds it and leaves it alone when it ends.
      win::TGlobalAtom second(name);
      EXPECT_FALSE(second.Owned());
      EXPECT_EQ(second.Atom(), first.Atom());
    }
    EXPECT_TRUE(win::TGlobalAtom::Exists(name));
    first.Delete();
    EXPECT_FALSE(win::TGlobalAtom::Exists(name));
    // Deleting twice must not take a reference someone else holds.
    win::TGlobalAtom third(name);
    first.Delete();
    EXPECT_TRUE(win::TGlobalAtom::Exists(name));
  }
  EXPECT_FALSE(win::TGlobalAtom::Exists(name));

  win::TGlobalAtom empty("");
  EXPECT_EQ(empty.Atom(), 0);
  EXPECT_FALSE(empty.Owned());
}

TEST(ResourceModule, LoadsByFullPathOnlyAndReadsItsResources) {
  const std::string library = testsupport::BuildPath("program/Locarune.dll");
  win::TResourceModule module(library);
  ASSERT_TRUE(module.Loaded()) << library;
  std::optional<std::string> table = module.RCData("ZIPCODES");
  ASSERT_TRUE(table);
  EXPECT_GT(table->size(), 1000u);
  EXPECT_FALSE(module.RCData("NOSUCHPICTURE"));
  EXPECT_FALSE(module.String(12345));
  EXPECT_EQ(module.ResourceLanguage(MAKEINTRESOURCEW(10), "NOSUCHPICTURE"), 0);

  // A bare name would be looked for along the search path: refused.
  EXPECT_FALSE(win::TResourceModule("Locarune.dll").Loaded());
  EXPECT_FALSE(win::TResourceModule(testsupport::BuildPath("program/NoSuch.dll")).Loaded());
}

TEST(VersionInfo, FileAndModuleVersions) {
  std::optional<win::TVersionNumbers> v = win::FileVersion(testsupport::BuildPath("program/Locarune.dll"));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Major, 1);
  EXPECT_EQ(v->Minor, 0);
  EXPECT_EQ(v->Release, 0);
  EXPECT_EQ(v->Build, 0);
  // The test program carries no version resource.
  EXPECT_FALSE(win::ModuleVersion());
  EXPECT_FALSE(win::FileVersion(testsupport::BuildPath("program/Station.dat")));
  win::TResourceModule module(testsupport::BuildPath("program/Locarune.dll"));
  std::optional<win::TVersionNumbers> m = win::ModuleVersion(module.Handle());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Major, 1);
}

}  // namespace
