// The program run as a server in the test's directory, in the background,
// until the test ends it; or another program the tests built, in a
// directory of its own.
#pragma once

#include <string>
#include <sys/types.h>

struct ServerProcess {
    pid_t pid = -1;
    std::string program = SOV3_BINARY;
    // Where it runs, with its home, configuration and saved games: the
    // current directory when empty.
    std::string dir;
    ServerProcess() = default;
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;
    ~ServerProcess() { stop(); }
    // Starts the program with the arguments and the environment's
    // additions; input is what its standard input holds. Its streams are
    // kept in server-in.txt, server-out.txt and server-err.txt there.
    void start(const std::string &args, const std::string &env, const std::string &input = "");
    // Ends it by its pid; its exit status (-1 when a signal ended it).
    int stop();
    // True once the program's standard output holds the text, waiting at
    // most ms.
    bool waitfor(const std::string &text, int ms) const;
    // True once it ended by itself, waiting at most ms; the status in status.
    bool ended(int ms, int *status);
    std::string out() const;
    std::string err() const;
};
