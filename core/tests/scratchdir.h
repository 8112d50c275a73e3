// A fresh working directory for one test, so that tests running side by side
// never share "log.txt" or other files; removed again afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

struct ScratchDir {
    std::filesystem::path old, dir;
    ScratchDir()
    {
        old = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "sov3test-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir);
    }
    ~ScratchDir()
    {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
};

std::string slurp(const std::string &path);
void spit(const std::string &path, const std::string &text);

// Runs the built program with the arguments in a fresh directory; returns
// its exit status and fills the two output streams.
struct RunResult {
    int status;
    std::string out, err;
};
RunResult runsov3(const std::string &args, const std::string &env = "");
