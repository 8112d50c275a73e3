// The waits for the next packet, and the frames they draw meanwhile.
#include <gtest/gtest.h>

#include <thread>

#include "core/base/clock.h"
#include "net/packet/packet.h"
#include "net/tests/netpeer.h"

static int frames = 0;
// The sleep paces the waiting loop: at 5 ms a frame, a wait of 150 ms draws about 30 frames at
// most.
static int countframe(int wait, int mode)
{
    EXPECT_EQ(wait, 0) << "a wait never waits for input";
    EXPECT_EQ(mode, 0) << "and keeps the scene";
    frames++;
    sleepms(5);
    return 0;
}

// Hooks countframe in for one test. The member initializer saves the old hook before the
// constructor body replaces it, and the destructor puts it back even when a test returns early, so
// that no later test inherits it.
struct FrameCounter {
    int (*was)(int, int) = netframe;
    FrameCounter()
    {
        frames = 0;
        netframe = countframe;
    }
    ~FrameCounter() { netframe = was; }
};

TEST_F(ClientNet, AWaitWithATimeOutGivesUp)
{
    FrameCounter fc;
    uint32_t t0 = getticks();
    EXPECT_EQ(waitastralto(150), -2);
    uint32_t took = getticks() - t0;
    EXPECT_GE(took, 150u);
    EXPECT_LT(took, 1000u);
    EXPECT_GT(frames, 5) << "one frame a try";

    server.put(packet('H', {4}));
    EXPECT_EQ(waitastralto(2000), -1);
    EXPECT_EQ(getbyte(), 4);
}

TEST_F(ClientNet, WaitsReturnThePacketThatCame)
{
    FrameCounter fc;
    std::thread later([&] {
        sleepms(100);
        // Both packets go in one put, so the second has already come when waitpacket asks for it
        // below.
        server.put(packet('H', {1}) + packet('H', {2}));
    });
    EXPECT_EQ(waitastral(), -1);
    later.join();
    EXPECT_GT(frames, 2) << "the screen was drawn while waiting";
    EXPECT_EQ(getbyte(), 1);
    int before = frames;
    EXPECT_EQ(waitpacket(), -1) << "the second was there already";
    EXPECT_EQ(frames, before) << "waitpacket draws nothing";
    EXPECT_EQ(getbyte(), 2);
    std::string log = logtext();
    EXPECT_NE(log.find("Waiting for astral packet\n"), std::string::npos);
    EXPECT_NE(log.find("Waiting for packet\n  got it\n"), std::string::npos);
}

TEST_F(ClientNet, AProgressWaitShowsWhatHasArrived)
{
    FrameCounter fc;
    bytes body(1000, 7);
    bytes wire = packet('H', body);
    testing::internal::CaptureStdout();
    // A notice of the same text shows at most once a second without a
    // window: nothing, then half, then the packet is whole.
    std::thread sender([&] {
        sleepms(100);
        // This part carries about half the body, hence [50]. It arrives at about 100 ms, but the
        // notice may change only about a second after [0]; the rest therefore waits until about
        // 1300 ms, or [50] would never show.
        server.put(bytes(wire.begin(), wire.begin() + 506));
        sleepms(1200);
        server.put(bytes(wire.begin() + 506, wire.end()));
    });
    EXPECT_EQ(waitastralprog(-1, "Receiving turn file"), -1);
    sender.join();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Sovrants 3, Receiving turn file [0]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Sovrants 3, Receiving turn file [50]\n"), std::string::npos) << out;
    EXPECT_EQ(getleft(), 1000);
}
