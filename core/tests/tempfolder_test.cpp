// The temporary folder from one run to the next: what a run that no longer
// lives left at a fixed SOV3_TEMP is cleared, what a living run holds or the
// program did not make is not, and SIGTERM, SIGINT and SIGHUP end a run
// through the exit routine that removes the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/base/dialogs.h"
#include "core/base/signals.h"
#include "core/tests/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// This process's start time as the process table has it.
std::string ownstart()
{
    std::string stat = slurp("/proc/self/stat");
    std::string rest = stat.substr(stat.rfind(')') + 2);
    for (int field = 3; field < 22; field++) rest = rest.substr(rest.find(' ') + 1);
    return rest.substr(0, rest.find(' '));
}

// The id of a process that has ended.
int deadpid()
{
    pid_t p = fork();
    if (p == 0) _exit(0);
    waitpid(p, nullptr, 0);
    return int(p);
}

const char *const GAME = "-T -g --allai G";

class TempFolder : public ::testing::Test {
protected:
    ScratchDir d;
    std::string temp = d.path("t");
    std::string env() const { return "SOV3_DATA=" + d.dir.string() + " SOV3_TEMP=" + temp; }
    // A run that makes its folder and ends at the map prompt (stdin is empty).
    RunResult run() { return runsov3(GAME, env()); }
};

TEST_F(TempFolder, WhatARunLeftIsClearedOnlyWhenItMayGo)
{
    spit(d.path("outside"), "not the program's");
    const std::string live = std::to_string(getpid());
    struct Case {
        const char *what;
        std::string owner;        // the owner record, "" for none
        std::vector<std::string> files;
        bool cleared;
        std::string message;      // what the refusal says after the folder's name
    } cases[] = {
        {"a killed run's folder", std::to_string(deadpid()) + " 12345\n", {"tmp_fl", "3_0.vcr", "sub/deeper"}, true, ""},
        {"a folder whose process id another process took", live + " 1\n", {"tmp_fl"}, true, ""},
        {"an empty folder", "", {}, true, ""},
        {"a folder of the program's files only", "", {"tmp_fl", "tmpmon.trs", "12_3.vcr"}, true, ""},
        {"a living run's folder", live + " " + ownstart() + "\n", {"tmp_fl"}, false,
         " (in use by process " + live + ")"},
        {"a living run's record without a start time", live + "\n", {}, false, " (in use by process " + live + ")"},
        {"someone's folder", "", {"tmp_fl", "notes.txt"}, false, " (it holds files the program did not put there)"},
        {"an unreadable record and someone's file", "garbage\n", {"notes.txt"}, false,
         " (it holds files the program did not put there)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp);
        fs::create_directory(temp);
        if (!c.owner.empty()) spit(temp + "/owner", c.owner);
        for (const std::string &f : c.files) {
            fs::create_directories(fs::path(temp + "/" + f).parent_path());
            spit(temp + "/" + f, "x");
        }
        // A link in a left folder is removed, never followed.
        if (c.cleared && !c.owner.empty()) fs::create_symlink(d.path("outside"), temp + "/link");
        RunResult r = run();
        EXPECT_EQ(r.status, 1);
        if (c.cleared) {
            EXPECT_EQ(r.err, "N\xe5got gick fel!\nThe input ended at the prompt \"Choose map number\"\n");
            EXPECT_FALSE(fs::exists(temp)) << "the run removes its own folder at its end";
        } else {
            EXPECT_EQ(r.err, "N\xe5got gick fel!\nFailed to create temp directory properly (already existed): " + temp +
                                 c.message + "\n");
            EXPECT_EQ(r.out, "");
            for (const std::string &f : c.files) EXPECT_TRUE(fs::exists(temp + "/" + f)) << f;
        }
        EXPECT_EQ(slurp(d.path("outside")), "not the program's");
    }
    // Not a folder at all: a file or a link stays as it is.
    fs::remove_all(temp);
    fs::create_symlink(d.path("outside"), temp);
    RunResult r = run();
    EXPECT_EQ(r.err, "N\xe5got gick fel!\nFailed to create temp directory properly (already existed): " + temp +
                         " is not a folder\n");
    EXPECT_TRUE(fs::is_symlink(temp));
    EXPECT_EQ(slurp(d.path("outside")), "not the program's");
}

// The program, started with a console input that never ends, until it
// waits at the map prompt.
struct Waiting {
    pid_t pid = -1;
    int input = -1;
    Waiting(const std::string &dir, const std::string &temp)
    {
        // What an earlier run wrote is no answer of this one.
        std::error_code ec;
        fs::remove("out.txt", ec);
        int p[2];
        if (pipe(p) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(p[0], 0);
            close(p[1]);
            int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            setenv("SOV3_DATA", dir.c_str(), 1);
            setenv("SOV3_TEMP", temp.c_str(), 1);
            execl(SOV3_BINARY, SOV3_BINARY, "-T", "-g", "--allai", "G", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(p[0]);
        input = p[1];
    }
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;
    // A run a failed check left behind is not left running.
    ~Waiting()
    {
        if (pid > 0) end(SIGKILL, nullptr);
    }
    // Once the prompt is out. The limits are a loaded machine's: the
    // program asks within a second on an idle one.
    bool prompting()
    {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;) {
            if (slurp("out.txt").find("Choose map number: ") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Sends the signal and waits for the run's end; false when it still
    // runs a minute later (it is then killed).
    bool end(int sig, int *status)
    {
        kill(pid, sig);
        int st = 0;
        bool ended = false;
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !ended && std::chrono::steady_clock::now() < until;) {
            ended = waitpid(pid, &st, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
        }
        pid = -1;
        close(input);
        if (status) *status = st;
        return ended;
    }
};

TEST_F(TempFolder, SignalsEndTheRunThroughTheExitRoutine)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Waiting w(d.dir.string(), temp);
        ASSERT_TRUE(w.prompting());
        EXPECT_TRUE(fs::exists(temp + "/owner"));
        // Sent as soon as the prompt is out: the signal may land before the
        // program reads, or while it does.
        int status = 0;
        ASSERT_TRUE(w.end(sig, &status)) << "the signal did not end the wait at the prompt";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(slurp("err.txt"), "");
        EXPECT_FALSE(fs::exists(temp));
    }
    // A run killed outright leaves its folder; the next one clears it.
    Waiting w(d.dir.string(), temp);
    ASSERT_TRUE(w.prompting());
    int status = 0;
    ASSERT_TRUE(w.end(SIGKILL, &status));
    EXPECT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(temp + "/owner"));
    RunResult r = run();
    EXPECT_EQ(r.err, "N\xe5got gick fel!\nThe input ended at the prompt \"Choose map number\"\n");
    EXPECT_FALSE(fs::exists(temp));
}

// The flag a signal sets is honoured at the first check outside a hold.
TEST(SignalFlag, ACheckEndsTheRunUnlessAStepHoldsIt)
{
    EXPECT_EXIT(
        {
            catchsignals();
            checksignals();
            raise(SIGTERM);
            if (signalcaught() != SIGTERM) _exit(3);
            {
                signalhold commit;
                checksignals();
                fputs("held\n", stderr);
            }
            checksignals();
            fputs("not ended\n", stderr);
            _exit(4);
        },
        testing::ExitedWithCode(0), "^held\n$");
}

// A signal that comes after the last check and before the console's read
// begins still ends the run: one that lands as the prompt is written, and
// one noted before a look for more input. The console never answers; an
// alarm bounds the wait of a run that sleeps on.
TEST(SignalFlag, ASignalJustBeforeAConsoleWaitEndsTheRun)
{
    struct Case {
        const char *what;
        void (*wait)();
    } cases[] = {
        {"as the prompt is written",
         [] {
             cookie_io_functions_t io = {};
             io.write = [](void *, const char *, size_t size) -> ssize_t {
                 raise(SIGTERM);
                 return ssize_t(size);
             };
             stdout = fopencookie(nullptr, "w", io);
             char word[10];
             consoleword("Choose map number: ", word, sizeof word);
         }},
        {"before a look for more input",
         [] {
             raise(SIGTERM);
             inputended();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                alarm(10);
                int p[2];
                if (pipe(p) != 0) _exit(5);
                dup2(p[0], 0);  // the other end stays open: the input never ends
                catchsignals();
                c.wait();
                _exit(4);
            },
            testing::ExitedWithCode(0), "^$");
    }
}

}  // namespace
