// The magic screens' tests: the fixture game with a spell table of the
// test's own (the content's put back afterwards), a caster whose levels are
// exactly what the test gives him, and the research of the human nation
// under the test's control.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "ui/magic/spellrows.h"
#include "ui/tests/fixturegame.h"

class MagicGame : public FixtureGame {
public:
    std::vector<spellrow> saved;
    int caster = -1;  // the human's first commander on the map
    void SetUp() override
    {
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        saved.assign(spell, spell + MAXSPELL);
        for (int c = 0; c <= highestcom && caster < 0; c++) {
            int u = com[c].unr;
            if (u >= 0 && u < MAXUNITS && unit[u].owner == FIXHUMAN && unit[u].hp > 0 && unit[u].lnr > 0) caster = c;
        }
        ASSERT_GE(caster, 0);
        unitrec &u = unit[com[caster].unr];
        // Nothing but his own levels counts.
        u.ben2 = 0;
        u.aff = 0;
        for (short &it : com[caster].items) it = 0;
        levels({});
    }
    void TearDown() override
    {
        if (!saved.empty()) std::copy(saved.begin(), saved.end(), spell);
        FixtureGame::TearDown();
    }
    // The caster's levels by path, the rest 0.
    void levels(std::initializer_list<std::pair<int, int>> l)
    {
        for (int8_t &p : com[caster].paths) p = 0;
        for (auto [path, level] : l) com[caster].paths[path] = int8_t(level);
    }
    // Row r made a spell of the defaults with the name, then f's changes.
    static int make(int r, const char *name, const std::function<void(spellrow &)> &f = {})
    {
        clearspell(r);
        spellrow &s = spell[r];
        snprintf(s.name, sizeof s.name, "%s", name);
        s.researchlevel = 0;
        s.school = SCH_EVOCATION;
        s.spec = 0x800000;
        if (f) f(s);
        return r;
    }
    // The table cut down to rows 1..n-1 made by the test (the end at n).
    static void smalltable(int n)
    {
        for (int r = 0; r < n; r++) make(r, ("Unused " + std::to_string(r)).c_str(), [](spellrow &s) {
            s.school = SCH_NONE;
        });
        endspells(n);
    }
    // The human nation's book: exactly these spells.
    static void book(std::initializer_list<int> spells)
    {
        int16_t *b = spellstuff[FIXHUMAN].spellbook;
        int i = 0;
        for (int s : spells) b[i++] = int16_t(s);
        b[i] = -1;
    }
};

// A list's rows one a line: "== Header", "-- note", and a spell's name with
// its marks: " (grey)", " (blue)", " (band)", " (half)", " [tip]".
inline std::vector<std::string> shown(const std::vector<listrow> &rows)
{
    std::vector<std::string> v;
    for (const listrow &r : rows) {
        if (r.kind == LR_HEADER) {
            v.push_back("== " + r.text);
            continue;
        }
        std::string t = (r.kind == LR_NOTE ? "-- " : "") + r.text;
        if (r.grey) t += " (grey)";
        if (r.blue) t += " (blue)";
        if (r.band) t += " (band)";
        if (r.alpha < 1) t += " (half)";
        if (!r.tip.empty()) t += " [" + r.tip + "]";
        v.push_back(t);
    }
    return v;
}
