// The form walker must take exactly as many bytes for a record as its
// reader does, in every file version a reader accepts: otherwise an orders
// file would be judged on records other than those read, and a turn file's
// body would end somewhere else than it does.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/files/formwalk.h"
#include "core/state/gameinfo.h"
#include "core/files/records.h"
#include "core/tests/gamestate.h"

namespace {

struct Kind {
    const char *name;
    std::function<void(FILE *)> put, get;
    std::function<void(formwalk &)> walk;
    int since = 264;  // older files of this kind are not readable from these bytes
};

TEST(FormWalk, TakesWhatTheReaderTakes)
{
    fillgame();
    land[3].nuque = 3;
    gameinfo.hghextra = 1;
    Kind kinds[] = {
        {"land", [](FILE *f) { put_land(3, f); }, [](FILE *f) { getland(60, f); }, [](formwalk &w) { w.land(); }},
        {"kingdom", [](FILE *f) { put_kingdom(3, f); }, [](FILE *f) { get_kingdom(60, f); },
         [](formwalk &w) { w.kingdom(); }},
        {"spells", [](FILE *f) { put_spellstuff(3, f); }, [](FILE *f) { get_splstf(60, f); },
         [](formwalk &w) { w.splstf(); }},
        {"unit", [](FILE *f) { put_unit(8, f); }, [](FILE *f) { get_unit(60, f, 1); }, [](formwalk &w) { w.unit(); }},
        {"commander", [](FILE *f) { put_com(2, f); }, [](FILE *f) { get_com(60, f, 1); },
         [](formwalk &w) { w.com(); }},
        {"sovrant", [](FILE *f) { put_sovrants(3, f); }, [](FILE *f) { get_sovrants(60, f); },
         [](formwalk &w) { w.sovrant(); }},
        {"merc", [](FILE *f) { put_merc(0, f); }, [](FILE *f) { get_merc(4, f); }, [](formwalk &w) { w.merc(); }},
        {"ench", [](FILE *f) { put_ench(1, f); }, [](FILE *f) { get_ench(60, f); }, [](formwalk &w) { w.ench(); }},
        {"report", [](FILE *f) { put_mess(0, f); }, [](FILE *f) { get_mess(60, f); }, [](formwalk &w) { w.mess(); }},
        {"player message", [](FILE *f) { put_pmess(3, 0, f); }, [](FILE *f) { get_pmess(60, 0, f); },
         [](formwalk &w) { w.pmess(); }},
        {"history", [](FILE *f) { put_history(f); }, [](FILE *f) { get_history(f); },
         [](formwalk &w) { w.history(); }},
        {"gameinfo", [](FILE *f) { put_gameinfo(f); }, [](FILE *f) { get_gameinfo(f); },
         [](formwalk &w) { w.gameinfo(); }, 274},
    };
    for (const Kind &k : kinds) {
        FILE *f = tmpfile();
        k.put(f);
        // Room behind the record for the older, shorter and longer forms.
        for (int i = 0; i < 200; i++) fputc(0, f);
        std::vector<uint8_t> b(size_t(ftell(f)));
        rewind(f);
        ASSERT_EQ(fread(b.data(), 1, b.size(), f), b.size());
        for (int v : {264, 274, 279, 280, 281, 284, 285, 286, 287, 288, 289, 301, 302}) {
            if (v < k.since) continue;
            gameinforec info = gameinfo;
            rewind(f);
            fileversion = v;
            k.get(f);
            long read = ftell(f);
            gameinfo = info;
            formwalk w(b.data(), long(b.size()), v);
            k.walk(w);
            EXPECT_TRUE(w.ok()) << k.name << " " << v << ": " << w.err;
            EXPECT_EQ(w.at, read) << k.name << " version " << v;
        }
        fclose(f);
        fileversion = 302;
    }
}

} // namespace
