// The performance test runs its three scenes and ends on its result box.
#include <gtest/gtest.h>

#include <string>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "gfx/window/seam.h"
#include "ui/tests/toolkitfixture.h"
#include "ui/tools/perftest.h"

namespace {

class PerfTest : public ToolkitTest {
public:
    int kept = perftestms;
    void TearDown() override
    {
        perftestms = kept;
        ToolkitTest::TearDown();
    }
};

TEST_F(PerfTest, RunsItsScenesAndShowsTheFrameRateOfEachUntilExit)
{
    strcpyn(mappath, (builddata() + "/maps").c_str(), PATHLEN);
    // The scenes' length is the test's; no figure is looked at.
    perftestms = 150;
    open("waittext \"Exit\" 1000000\ndump result\nwait 1\nkey Escape\n");
    EXPECT_EQ(PerformanceTest(), 999);
    EXPECT_TRUE(SeamDone());
    std::vector<Dump> d = ReadDumps(win->dump("result"));
    ASSERT_EQ(d.size(), 1u);
    int lines = 0;
    for (const DumpArea &a : d[0].areas)
        for (int t = 0; t < 3; t++) {
            std::string head = "Test " + std::to_string(t) + ", ";
            if (a.text.rfind(head, 0) == 0 && a.text.find(" frames per second") != std::string::npos) {
                // A figure, whatever it is: the scenes' speed is the machine's.
                EXPECT_GE(std::stod(a.text.substr(head.size())), 0) << a.text;
                lines |= 1 << t;
            }
        }
    EXPECT_EQ(lines, 7) << "the three results";
    EXPECT_NE(d[0].find("Exit"), nullptr);
}

}  // namespace
