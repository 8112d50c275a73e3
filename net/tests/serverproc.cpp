/*
 * Runs a program through /bin/sh in a child process with its streams redirected to files, which
 * out() and err() read again on each call. The shared state is pid: start() sets it, and stop()
 * and ended() put it back to -1 once the child is reaped. A later stop(), the destructor's
 * included, then returns at once and signals no process that has since been given the same number.
 */
#include "net/tests/serverproc.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/clock.h"
#include "core/tests/scratchdir.h"

static std::string in(const std::string &dir, const char *file) { return dir.empty() ? file : dir + "/" + file; }

void ServerProcess::start(const std::string &args, const std::string &env, const std::string &input)
{
    spit(in(dir, "server-in.txt"), input);
    std::string here = dir.empty() ? std::filesystem::current_path().string() : dir;
    std::filesystem::create_directories(here + "/home");
    // Both exec and env replace the process they run in, so pid becomes the program itself and
    // signals reach it. The caller's env follows the defaults, so a second SOV3_DATA there wins.
    std::string cmd = "cd " + here + " && exec env HOME=" + here + "/home SOV3_DATA=" + here + " SOV3_CONF=" + here +
                      " SOV3_SAVE=" + here + "/save TMPDIR=" + here + " SDL_AUDIODRIVER=dummy " + env + " " +
                      program + " " + args + " <server-in.txt >server-out.txt 2>server-err.txt";
    pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char *>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
}

int ServerProcess::stop()
{
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    // 300 looks 10 ms apart leave about 3 s for an orderly end before SIGKILL.
    for (int i = 0; i < 300; i++) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        sleepms(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
    return -1;
}

bool ServerProcess::ended(int ms, int *status)
{
    int st = 0;
    for (int waited = 0; pid > 0; waited += 10) {
        if (waitpid(pid, &st, WNOHANG) == pid) {
            pid = -1;
            *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            return true;
        }
        if (waited >= ms) return false;
        sleepms(10);
    }
    return false;
}

bool ServerProcess::waitfor(const std::string &text, int ms) const
{
    for (int waited = 0;; waited += 20) {
        if (out().find(text) != std::string::npos) return true;
        if (waited >= ms) return false;
        sleepms(20);
    }
}

std::string ServerProcess::out() const { return slurp(in(dir, "server-out.txt")); }
std::string ServerProcess::err() const { return slurp(in(dir, "server-err.txt")); }
