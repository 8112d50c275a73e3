// A mod directory of its own inside a scratch directory, for the tests that
// apply mod files through the real mod application: the mod and
// configuration paths point into it while the test runs, and the debug log
// starts empty at level 1 once the test has set up its tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"

struct ModDirTest : ::testing::Test {
    ScratchDir here;
    std::string moddir;
    char oldmodpath[PATHLEN], oldconfpath[PATHLEN];
    int olddbg = 0;

    void entermoddir()
    {
        strcpyn(oldmodpath, modpath, PATHLEN);
        strcpyn(oldconfpath, confpath, PATHLEN);
        moddir = here.path("mods");
        std::filesystem::create_directory(moddir);
        strcpyn(modpath, moddir.c_str(), PATHLEN);
        strcpyn(confpath, here.dir.c_str(), PATHLEN);
    }
    void freshlog()
    {
        olddbg = dbglevel;
        dbglevel = 1;
        dbgreset();
    }
    void leavemoddir()
    {
        dbglevel = olddbg;
        strcpyn(modpath, oldmodpath, PATHLEN);
        strcpyn(confpath, oldconfpath, PATHLEN);
    }
    void writemod(const std::string &name, const std::string &body)
    {
        spit(moddir + "/" + name, "#modname \"" + name + "\"\n" + body + "\n");
    }
};
