/*
 * Pins how the program's identity strings are built: the UUID text, the machine identifier taken
 * from it, which UUID status codes pass, and the application identifier made of machine identifier
 * and file version.
 */
#include <gtest/gtest.h>

#include "app/program/app_identity.h"

namespace app {
namespace {

TEST(AppIdentity, MachineIDIsTheNodePartOfTheUuid) {
  TUuid uuid{0x0123ABCD, 0x4567, 0x89EF, {0x0A, 0x1B, 0x00, 0x16, 0x3e, 0x7f, 0xA0, 0x05}};
  EXPECT_EQ(UuidToString(uuid), "{0123ABCD-4567-89EF-0A1B-00163E7FA005}");
  // The machine identifier is the last six bytes of the UUID written as twelve upper-case hex
  // digits.
  EXPECT_EQ(MachineIDFromUuid(uuid), "00163E7FA005");
  EXPECT_EQ(MachineIDFromUuid(TUuid{}), EmptyMachineID);
}

TEST(AppIdentity, LocalOnlyUuidsCountAsSuccess) {
  const struct {
    long status;
    bool ok;
  } cases[] = {{0, true}, {1824, true}, {1739, false}, {-1, false}, {5, false}};
  for (const auto& c : cases) EXPECT_EQ(UuidStatusSucceeded(c.status), c.ok) << c.status;
}

TEST(AppIdentity, ApplicationIDNeedsBothParts) {
  const TFileVersion version{1, 2, 30, 400};
  EXPECT_EQ(FormatVersion(version), "1.2.30.400");
  EXPECT_EQ(MakeApplicationID("00163E7FA005", version), "00163E7FA005 1.2.30.400");
  // A machine whose UUID call failed keeps the zeros and still gets an identifier.
  EXPECT_EQ(MakeApplicationID(EmptyMachineID, version), "000000000000 1.2.30.400");
  // An empty machine identifier or a missing version gives an empty identifier, never a partial
  // one.
  EXPECT_EQ(MakeApplicationID("", version), "");
  EXPECT_EQ(MakeApplicationID("00163E7FA005", std::nullopt), "");
}

}  // namespace
}  // namespace app
