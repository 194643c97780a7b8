// When the progress dialog comes up, and its message.
#include "app/wx_form/progress_rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Each case needs both a read and an active window to show the dialog. Among those, a maximum
// above the threshold (430081, 48001) or below 80 (79, 0) shows it, while 80, or a maximum equal
// to the threshold, does not.
TEST(ProgressRules, OnlyReadsOfAnActiveWindowThatAreLargeOrCountsShowTheDialog) {
  const struct {
    bool read, active;
    int64_t max, threshold;
    bool shown;
  } cases[] = {
      {true, true, 430081, 430080, true},   {true, true, 430080, 430080, false},  {true, true, 79, 430080, true},
      {true, true, 80, 430080, false},      {true, true, 0, 430080, true},        {true, true, 48001, 48000, true},
      {false, true, 900000, 430080, false}, {true, false, 900000, 430080, false}, {true, false, 5, 430080, false},
  };
  // The streamed flags and numbers name the failing case in the failure message.
  for (const auto& c : cases)
    EXPECT_EQ(app::WantsProgressDialog(c.read, c.active, c.max, c.threshold), c.shown)
        << c.read << c.active << " " << c.max << " " << c.threshold;
}

// The " bytes:N" suffix starts above 80 (81 gets it, 80 does not), and an empty text falls back to
// the English default. ProgressValue clamps sizes to the range 0 to INT_MAX, so -5 gives 0 and
// 2^40 gives INT_MAX.
TEST(ProgressRules, TheMessageNamesTheSizeOfLargeDownloads) {
  EXPECT_EQ(app::ProgressMessage("", 12), "Retrieving information...");
  EXPECT_EQ(app::ProgressMessage("", 80), "Retrieving information...");
  EXPECT_EQ(app::ProgressMessage("", 500000), "Retrieving information... bytes:500000");
  EXPECT_EQ(app::ProgressMessage("Daten werden geholt...", 81), "Daten werden geholt... bytes:81");
  EXPECT_EQ(app::ProgressValue(-5), 0);
  EXPECT_EQ(app::ProgressValue(int64_t{1} << 40), INT_MAX);
  EXPECT_EQ(app::ProgressValue(700), 700);
}

}  // namespace
