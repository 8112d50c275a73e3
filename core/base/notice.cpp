#include "core/base/notice.h"

// Constant-initialised, so that layers may add their forms and calls while
// the program loads, in whatever order its files come.
noticeformsrec noticeforms = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

namespace {

constexpr int EXITSTAGES = 2;
constexpr int EXITCALLS = 8;
void (*exitcalls[EXITSTAGES][EXITCALLS])() = {};
int nexitcalls[EXITSTAGES] = {};

}  // namespace

bool windowshown() { return noticeforms.windowshown && noticeforms.windowshown(); }

void showmessagebox(const char *caption, const char *text, int timeoutms)
{
    if (noticeforms.messagebox && windowshown()) noticeforms.messagebox(caption, text, timeoutms);
}

int atexitadd(int stage, void (*call)())
{
    if (stage < 0 || stage >= EXITSTAGES || !call) return 0;
    for (int i = 0; i < nexitcalls[stage]; i++)
        if (exitcalls[stage][i] == call) return 1;
    if (nexitcalls[stage] == EXITCALLS) return 0;
    exitcalls[stage][nexitcalls[stage]++] = call;
    return 1;
}

void runatexit(int stage)
{
    if (stage < 0 || stage >= EXITSTAGES) return;
    // A call that ends in fatal again runs the list afresh from there.
    for (int i = 0; i < nexitcalls[stage]; i++) exitcalls[stage][i]();
}
