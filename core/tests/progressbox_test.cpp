/*
 * Captures standard output to check which progressbox calls print a line in text mode.
 */
#include <gtest/gtest.h>

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/base/progressbox.h"

TEST(ProgressBox, OneLinePerNewTextInTextMode)
{
    int kept = settings.textonly;
    settings.textonly = 1;
    testing::internal::CaptureStdout();
    progressbox("Random Map Generation", 5, "Placing capitals");
    progressbox("Random Map Generation", 60, "Placing capitals");  // the same text: skipped
    // The percentage is held within 0 to 100, so 140 prints as 100 and the -3 below as 0.
    progressbox("Random Map Generation", 140, "Center %s", "capitals");
    progressbox(nullptr, -3, "Please wait");
    // Just over a second, after which even an unchanged text is printed again.
    sleepms(1050);
    progressbox(nullptr, 10, "Please wait");  // a second later: shown again
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Random Map Generation, Placing capitals [5]\n"
              "Random Map Generation, Center capitals [100]\n"
              ", Please wait [0]\n"
              ", Please wait [10]\n");
    settings.textonly = kept;
}
