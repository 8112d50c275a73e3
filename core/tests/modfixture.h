// A mod directory of its own in a scratch directory, the built-in content
// and the built-in monster magic, and the helpers that apply mod text through
// the real mod application.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/content/content.h"
#include "core/base/dbg.h"
#include "core/content/descr.h"
#include "core/base/modlist.h"
#include "core/mods/mods.h"
#include "core/content/monmagic.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/moddir.h"

struct ModTables : ModDirTest {
    void SetUp() override
    {
        if (!descr[0]) loadcontent();
        if (!hasbackup(MT_MONMAGIC)) loadmonmagic();
        entermoddir();
        clearenabledmods();
        updatemods();
        restoretables();
        freshlog();
    }
    void TearDown() override
    {
        clearenabledmods();
        updatemods();
        restoretables();
        leavemoddir();
    }

    // Applies the mods of the list, in order, to freshly restored tables.
    void applymods(const std::vector<std::string> &names)
    {
        clearenabledmods();
        updatemods();
        for (const std::string &n : names) enablemod(n.c_str());
        updatemods();
    }
    // Writes the text as the one mod "t.sm" and applies it alone.
    void apply(const std::string &body)
    {
        writemod("t.sm", body);
        applymods({"t.sm"});
    }
    // The same, catching what it prints (the messages shown to the user).
    std::string applyout(const std::string &body)
    {
        testing::internal::CaptureStdout();
        apply(body);
        return testing::internal::GetCapturedStdout();
    }
    std::string log() { return slurp("log.txt"); }
};
