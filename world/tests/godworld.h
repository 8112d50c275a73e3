// A hand-made world for the pretender god rules: test unit types as god
// forms, one empty nation row to design for, and the Sovrant records put
// back afterwards.
#pragma once

#include <cstring>
#include <memory>

#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/spell.h"
#include "core/state/kingdoms.h"
#include "core/tests/createworld.h"
#include "world/gods/cost.h"

// Appends a key to the nation's attribute list.
inline void nationkey(int n, int key, int value)
{
    nationrow &r = nation[n];
    int i = 0;
    while (r.fxid[i] != 0) i++;
    r.fxid[i] = key;
    r.fxval[i] = value;
}

class GodWorld : public CreateWorld {
public:
    static constexpr int N = TESTNATION;

    std::unique_ptr<sovrantrec[]> keptsov = std::make_unique<sovrantrec[]>(MAXNATIONS);

    void SetUp() override
    {
        CreateWorld::SetUp();
        memcpy(keptsov.get(), sovrant, sizeof sovrant);
        memset(sovrant, 0, sizeof sovrant);
        nation[N] = nationrow{};
        nation[N].name[0] = 'T';
    }
    void TearDown() override
    {
        memcpy(sovrant, keptsov.get(), sizeof sovrant);
        CreateWorld::TearDown();
    }

    // A god form: a test type with its gold cost and base Sovrant strength.
    int godtype(int gcost = 100, int startsov = 1, uint32_t mflags = 0)
    {
        int t = newtype(20, mflags);
        monster[t].gcost = int16_t(gcost);
        typefx(t, UFX_STARTSOV, startsov);
        return t;
    }
    // The nation's god of that form as the designer starts it: strength at
    // the base, the form's own magic on the commander and the nation's
    // copy, scales 0, dormant.
    int makegod(int t, int n = N)
    {
        int c = newcom(t, n, 1);
        for (int k = 0; k < 9; k++) com[c].paths[k] = int8_t(monmagic(t, k));
        com[c].sovstr = int8_t(basesovstr(c));
        kingdom[n].king_cnr = int16_t(c);
        memcpy(kingdom[n].godpaths, com[c].paths, sizeof kingdom[n].godpaths);
        sovrant[n] = sovrantrec{};
        sovrant[n].awake = 1;
        return c;
    }
    // Sets path k on the god and the nation's copy.
    static void setpath(int n, int k, int level)
    {
        com[kingdom[n].king_cnr].paths[k] = int8_t(level);
        kingdom[n].godpaths[k] = int8_t(level);
    }
};
