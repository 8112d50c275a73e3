/*
 * Moves whole files into and out of strings and runs the program through the shell, its output
 * passing through files in the current directory.
 */
#include "core/tests/scratchdir.h"

#include <fstream>
#include <sstream>
#include <sys/wait.h>

std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void spit(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

RunResult runsov3(const std::string &args, const std::string &env)
{
    std::string cmd = "env " + env + " " SOV3_BINARY " " + args + " >out.txt 2>err.txt </dev/null";
    int rc = system(cmd.c_str());
    RunResult r;
    // A shell that did not exit normally gives -1 instead of a decoded code.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp("out.txt");
    r.err = slurp("err.txt");
    return r;
}
