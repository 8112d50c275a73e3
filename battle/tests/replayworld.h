// Battles fought as hosting fights them and recorded, in a full world
// (other provinces, nations and settings that the record does not carry,
// so that a battle reading them shows): each fixture builds one, host()
// fights it and writes its record, replay() fights it again from the
// record alone. The replay tests and the battle viewer's tests share them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/tests/battleworld.h"
#include "battle/damage/btlfx.h"
#include "battle/spells/spellscore.h"
#include "core/rules/squads.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/files/vcr.h"
#include "core/state/cleargame.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/terrain.h"

// Runs table-driven battles twice and compares the two runs through global state. fightall() takes
// each entry of fixtures(), has build() lay out the game, host() fight and record it, and replay()
// clear the game and refight it from the file just written. The runs meet in btlchecks, which
// host() fills and saves and replay() loads back, and in log.txt, whose messages tell whether each
// turn matched. Order matters: a fixture's shows test must run between host() and replay(),
// because replay() wipes both the units and the log it reads. The records gather under temppath,
// numbered per viewer, so replay() has to follow its own host() directly.
class Replay : public BattleWorld {
public:
    struct Fixture {
        const char *name;
        // The province, the two sides and the castle flag go to both crvcr() and initbtl().
        // showland need not equal lnr: "mountain slaves" is fought in 4 and shows 9, and
        // "monsters" passes -1.
        int lnr, def, att, castle, showland;
        // At most 7, the length of SEEDS, since fightall() indexes that array with it directly.
        int seeds;  // how many of SEEDS it is fought from
        // Runs after world(), so it needs to set only what differs from the common background.
        std::function<void(Replay &)> build;
        // What at least one of its hosted battles must show, read right
        // after the battle (the log holds that battle alone).
        std::function<bool(Replay &)> shows = nullptr;
    };
    // Two results are equal only if the winner and the whole list of checksums agree, so a battle
    // that ends a turn earlier differs even with the same winner.
    struct Result {
        int winner;
        std::vector<int32_t> checks;
        bool operator==(const Result &o) const { return winner == o.winner && checks == o.checks; }
    };

    void SetUp() override
    {
        BattleWorld::SetUp();
        // crvcr() is given no path, and replay() looks for its files here, so both depend on
        // temppath being set before the first battle.
        strcpyn(temppath, dir.path("tmp").c_str(), PATHLEN);
        std::filesystem::create_directories(temppath);
        dbglevel = 1;
    }

    // Content types: a captain, spearmen with javelins, militia, a mounted
    // knight of size 3.
    static constexpr int CAPTAIN = 34, LEGION = 1, MILITIA = 30, KNIGHT = 151, GUARD = 31, ELEPHANT = 150,
                         SERAPH = 202, SHADE = 183, LONGBOW = 75, CROSSBOW = 68, SHORTBOW = 81, HORSEARCHER = 105;
    // A weapon row, not a monster type like the constants above; "auras and poison" puts it in
    // weapons[0] of its viper type.
    static constexpr int VENOM = 36;

    // Starts the unit at its type's full hit points, so monster[type] must be filled in first. The
    // default sqd of -1 leaves the unit in no squad.
    int unitof(int type, int owner, int lnr, int sqd = -1)
    {
        int u = newunit(type, owner, lnr, monster[type].hp);
        unit[u].snr = sqd;
        unit[u].age = 20;
        return u;
    }
    // Returns the commander's number, not his unit's; body(c) gives the unit. The number is also
    // put in the name, so that captains can be told apart.
    int captain(int owner, int lnr, int type = CAPTAIN)
    {
        int c = newcom(type, owner, lnr);
        unit[body(c)].hp = monster[type].hp;
        snprintf(com[c].name, sizeof com[c].name, "Captain%d", c);
        return c;
    }
    // A squad k of n units of the type under the commander, placed at
    // (x, y) of his formation.
    int squad(int c, int k, int type, int n, int x, int y)
    {
        // givesquad() returns the squad's own number, which the units carry in snr, while k is
        // only the slot in this commander's arrays. Owner and province are copied from his body,
        // so he must exist and stand in the right province first.
        int s = givesquad(c, k);
        com[c].sqdxpos[k] = (int8_t)x;
        com[c].sqdypos[k] = (int8_t)y;
        for (int i = 0; i < n; i++) unitof(type, unit[body(c)].owner, unit[body(c)].lnr, s);
        return s;
    }

    // A mage of the owner: a captain with the levels, the spells in his
    // nation's book and the gems of his first path.
    int mage(int owner, int lnr, std::initializer_list<std::pair<int, int>> levels,
             std::initializer_list<const char *> spells, int gems = 0)
    {
        int c = captain(owner, lnr);
        snprintf(com[c].name, sizeof com[c].name, "Mage%d", c);
        for (auto [p, l] : levels) com[c].paths[p] = (int8_t)l;
        // Gems go to the first path listed, so the order of levels matters: {{7, 3}, {0, 1}} with
        // 6 gems gives six of path 7 and none of path 0.
        if (gems > 0 && levels.size() > 0) com[c].gems[levels.begin()->first] = (int8_t)gems;
        // The book belongs to the owner, not the mage: two mages of one nation add to the same
        // book, and an empty list adds nothing to it.
        for (const char *n : spells) addtospellbook(name2spell(n), owner);
        return c;
    }
    // Whether the last battle's log shows a cast of the spell.
    static bool cast(const char *name)
    {
        // The parentheses make the whole name match: a spell whose name merely contains or extends
        // this one is not counted.
        return count(logtext(), std::string("(") + name + ") vis") > 0;
    }

    // Everything around the battle: the record carries none of it.
    void world()
    {
        // Some fixtures raise this to 2, so it is put back before each build.
        dbglevel = 1;
        cleargame(1);
        reset();
        ntypes = nitems = 0;  // the fixtures' own types and items get the same rows each time
        nbrlands = 12;
        // Gives neighbouring provinces different values, so that reading the wrong one changes the
        // battle. Province 5, for example, gets owner 5, scale[2] = 5 % 7 - 3 = 2, scale[3] = 2 -
        // 5 % 5 = 2, 15 corpses of both kinds, population 500 and farmland. Owners wrap at 9, so
        // province 10 belongs to 1 and province 11 to 2.
        for (int l = 0; l <= 12; l++) {
            landrec &r = land[l];
            snprintf(r.name, sizeof r.name, "Province%d", l);
            r.owner = r.castle = (int8_t)(l % 9);
            r.scale[2] = (int8_t)(l % 7 - 3);
            r.scale[3] = (int8_t)(2 - l % 5);
            r.corpses[0] = r.corpses[1] = (int16_t)(l * 3);
            r.pop = (int16_t)(100 * l);
            geo[l].spec = l % 3 == 0 ? GEO_FOREST : l % 3 == 1 ? GEO_MOUNTAIN : GEO_FARM;
        }
        // The loop named row 0 as well; it is the nameless province in which "scratch land" is
        // fought.
        land[0].name[0] = 0;
        // Controllers alternate, 2 for even kingdoms and 1 for odd ones, and gold differs by one
        // from kingdom to kingdom, so that mixing two of them up can be noticed.
        for (int k = 0; k < 10; k++) {
            kingdom[k].controller = (int16_t)(k % 2 ? 1 : 2);
            kingdom[k].capital = (int16_t)(k + 1);
            kingdom[k].gold = 1000 + k;
        }
        gameinfo.gametype = 2;
        gameinfo.hofsize = 9;
        gameinfo.era = 2;
        gameinfo.indepstr = 7;
        addench(16, -1, -1, 1000);  // a storm over the world: weather draws
        addench(21, 11, -1, 5);
        // Armies elsewhere, which the battle must not touch.
        for (int l : {1, 2, 11}) {
            // The owners come out as 1, 2 and 2, matching the provinces. A fixture set in one of
            // these provinces starts with this captain and his six militia already standing there;
            // in 1 and 2 they have the defender's number.
            int c = captain(l % 9, l);
            squad(c, 0, MILITIA, 6, 0, 0);
        }
    }

    static std::vector<Fixture> fixtures();

    // Starts again from a cleared game each time, because a battle changes units, commanders and
    // land. world() comes first so that the fixture's own settings win.
    void build(const Fixture &f)
    {
        world();
        f.build(*this);
    }

    Result host(const Fixture &f, int seed)
    {
        // checks() reads up to the first zero, so entries left by a longer battle would be taken
        // for turns of this one.
        memset(btlchecks, 0, sizeof btlchecks);
        // replay() seeds right before initbtl(). Nothing between this line and initbtl() may draw
        // a number, or the recorded battle would start further along the sequence than its replay.
        seedrnd(seed);
        // The record is filed under the defender, or under the attacker when the defender is 24,
        // 25 or from 80 up: "independents" (25 against 2) is filed under 2. replay() repeats this
        // expression to find the file, so the two must change together.
        int viewer = f.def < 80 && f.def != 25 && f.def != 24 ? f.def : f.att;
        // Written before the battle, while the armies are still as they will have to be at the
        // start of the replay. The file stays open because the checksums exist only after the
        // fight.
        FILE *v = crvcr(viewer, f.lnr, f.def, f.att, f.castle, seed, 0, 0, f.showland);
        EXPECT_NE(v, nullptr);
        initbtl(f.lnr, f.def, f.att, f.castle, 0, 0);
        // The fifth argument is 0 here and 1 in replay(): this run stores its checksums in
        // btlchecks, the other compares against them.
        int w = dobatl(f.def, f.att, 1, 1, 0, f.showland);
        writechecksums(v);
        fclose(v);
        return {w, checks()};
    }

    // The last record of the viewer, fought again from it alone; nowatch 0
    // fights it watched.
    Result replay(const Fixture &f, int nowatch = 1)
    {
        int viewer = f.def < 80 && f.def != 25 && f.def != 24 ? f.def : f.att;
        std::string path;
        // Records are numbered from 0 without gaps, so the last name that exists is the newest:
        // with 5_0, 5_1 and 5_2 present, the search stops at 5_3 and keeps 5_2. With none at all
        // the path stays empty and the open below fails the test.
        for (int k = 0;; k++) {
            std::string p = std::string(temppath) + "/" + std::to_string(viewer) + "_" + std::to_string(k) + ".vcr";
            if (!std::filesystem::exists(p)) break;
            path = p;
        }
        // From here on the battle can know only what the record brings back; whatever else it
        // needs shows as a differing checksum or winner.
        cleargame(0);
        FILE *in = fopen(path.c_str(), "rb");
        EXPECT_NE(in, nullptr);
        char tag[4];
        // The four-byte tag stands before the part that readvcr() reads, so it has to be consumed
        // first.
        EXPECT_EQ(fread(tag, 1, 4, in), 4u);
        int lnr, def, att, castle, seed, lsatt, lsdef, shown;
        readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &shown, 1, in);
        // Follows readvcr() on the same stream, as writechecksums() followed crvcr() in host(). It
        // loads btlchecks, which the battle below is measured against.
        readchecksums(in);
        fclose(in);
        // Copied before the fight, so that the check after it can tell whether the battle
        // overwrote the loaded values.
        std::vector<int32_t> recorded = checks();
        // fightall() counts messages in the log after this call, and they must come from the
        // replay alone.
        remove("log.txt");
        seedrnd(seed);
        // initbtl() takes lsdef before lsatt, the reverse of their order in readvcr().
        initbtl(lnr, def, att, castle, lsdef, lsatt);
        int w = dobatl(def, att, 1, nowatch, 1, shown);
        EXPECT_EQ(checks(), recorded) << "a replay compares, it does not store";
        // The checksums returned are the recorded ones, so comparing them with the host's proves
        // nothing about the refight. Whether each turn matched is seen from the log messages that
        // fightall() counts.
        return {w, recorded};
    }

    // Zero marks the end of the list, and a battle that fills the array ends at NBTLCHECKS.
    static std::vector<int32_t> checks()
    {
        std::vector<int32_t> c;
        for (int i = 0; i < NBTLCHECKS && btlchecks[i] != 0; i++) c.push_back(btlchecks[i]);
        return c;
    }

    // Seeds that differ in every bit the generator's seed reads (0-8, 10-13).
    static constexpr int SEEDS[] = {0, 0x1ff, 0x0aa, 0x155 | 0x2800, 0x3c00, 0x3dff, 0x1234 & 0x3dff};

    // Fights every fixture from every seed and its replay; the digest of
    // all results, one line per battle.
    std::string fightall()
    {
        std::ostringstream digest;
        for (const Fixture &f : fixtures()) {
            // Counts the seeds whose hosted battle showed the fixture's subject. One is enough,
            // since chance may keep it out of some battles.
            int shown = 0;
            for (int i = 0; i < f.seeds; i++) {
                int seed = SEEDS[i];
                build(f);
                remove("log.txt");
                Result h = host(f, seed);
                // Has to come before replay(), which clears the units and removes the log that
                // these tests read.
                if (f.shows && f.shows(*this)) shown++;
                EXPECT_FALSE(h.checks.empty()) << f.name;
                Result r = replay(f);
                EXPECT_EQ(r.winner, h.winner) << f.name << " seed " << seed;
                std::string log = logtext();
                EXPECT_EQ(count(log, "This battle looks just like I have forseen"), 1) << f.name << " seed " << seed;
                // The first checksum has its own message, counted above, and each later one gives
                // this message: a battle with 5 checksums needs one of the first and four of
                // these.
                EXPECT_EQ(count(log, "Battle running along just as I have forseen"), int(h.checks.size()) - 1)
                    << f.name << " seed " << seed;
                EXPECT_EQ(count(log, "inconsistency"), 0) << f.name << " seed " << seed;
                // One line per battle, with name, seed, winner and checksums.
                // Replay.TwoHeapLayoutsAgree compares this text between processes and expects as
                // many newlines as the seeds add up to, here 21 fixtures of 7 and one of 2, or
                // 149.
                digest << f.name << " " << seed << " " << h.winner;
                for (int32_t c : h.checks) digest << " " << c;
                digest << "\n";
            }
            if (f.shows) {
                EXPECT_GT(shown, 0) << f.name << " never shows what it is for";
            }
        }
        return digest.str();
    }
};

inline std::vector<Replay::Fixture> Replay::fixtures()
{
    // "crowd" must stay last: Replay.ABattleAfterALargerOneIsTheSame takes the final entry as its
    // larger battle. Several fixtures share a province or a viewer, which is harmless because each
    // build starts from a cleared world.
    return {
        {"field", 5, 5, 7, 0, 5, 7,
         [](Replay &w) {
             land[5].owner = land[5].castle = 5;
             int c = w.captain(5, 5);
             w.squad(c, 0, LEGION, 20, 4, -3);
             w.squad(c, 1, MILITIA, 15, -2, 5);
             com[c].cxpos = 6;
             int a = w.captain(7, 5);
             w.squad(a, 0, MILITIA, 25, 3, 0);
             w.squad(a, 2, KNIGHT, 6, -4, 4);
             for (int i = 0; i < 7; i++) w.unitof(GUARD, 7, 5);  // no squad of their own
         }},
        {"mountain slaves", 4, 4, 3, 0, 9, 7,
         [](Replay &w) {
             geo[4].spec = GEO_MOUNTAIN;
             int c = w.captain(4, 4);
             // Index 7 holds the blood slaves. Both commanders bring some, six against three.
             com[c].gems[7] = 6;
             w.squad(c, 0, LEGION, 12, 2, 2);
             int a = w.captain(3, 4);
             com[a].gems[7] = 3;
             w.squad(a, 0, MILITIA, 12, 0, 0);
         }},
        {"fort storming", 6, 6, 8, 1, 6, 7,
         [](Replay &w) {
             land[6].owner = land[6].castle = 6;
             land[6].fort = 3;
             int c = w.captain(6, 6);
             w.squad(c, 0, GUARD, 18, 0, 0);
             int a = w.captain(8, 6);
             w.squad(a, 0, LEGION, 30, 0, 0);
             w.squad(a, 1, KNIGHT, 8, 5, 5);
         }},
        {"independents", 8, 25, 2, 0, 8, 7,
         [](Replay &w) {
             // An owner that is not a player, so the record goes to the attacker, 2.
             land[8].owner = land[8].castle = 25;
             int c = w.captain(25, 8);
             w.squad(c, 0, MILITIA, 20, 0, 0);
             int a = w.captain(2, 8);
             w.squad(a, 0, LEGION, 10, 0, 0);
         }},
        {"monsters", 9, 24, 6, 0, -1, 7,
         [](Replay &w) {
             geo[9].spec = GEO_SWAMP;
             // A side without any commander or squad, which the other fixtures do not give their
             // defender.
             for (int i = 0; i < 14; i++) w.unitof(MILITIA, 24, 9);
             int a = w.captain(6, 9);
             w.squad(a, 0, LEGION, 9, 0, 0);
         }},
        {"under the sea", 10, 1, 3, 0, 10, 7,
         [](Replay &w) {
             geo[10].spec = GEO_SEA;
             int c = w.captain(1, 10);
             com[c].gems[7] = 4;  // no slaves under water
             w.squad(c, 0, MILITIA, 10, 0, 0);
             int a = w.captain(3, 10);
             w.squad(a, 0, MILITIA, 10, 0, 0);
         }},
        {"scratch land", 0, 2, 3, 0, 0, 7,
         [](Replay &w) {
             int c = w.captain(2, 0);
             w.squad(c, 0, LEGION, 8, 6, 0);
             int a = w.captain(3, 0);
             w.squad(a, 0, LEGION, 8, 6, 0);
         }},
        {"tramplers", 11, 3, 4, 0, 11, 7,
         [](Replay &w) {
             // world() gave this province to 2 (11 % 9), but the defender here is 3.
             land[11].owner = land[11].castle = 3;
             int c = w.captain(3, 11);
             w.squad(c, 0, MILITIA, 24, 0, 0);
             w.squad(c, 1, GUARD, 8, 4, 4);
             int a = w.captain(4, 11);
             w.squad(a, 0, ELEPHANT, 5, 0, 0);
             w.squad(a, 1, LEGION, 6, 3, -3);
         }},
        {"fliers", 12, 5, 6, 0, 12, 7,
         [](Replay &w) {
             land[12].owner = land[12].castle = 5;
             int c = w.captain(5, 12);
             w.squad(c, 0, SERAPH, 8, 0, 0);
             com[c].sqdord[0] = 3;  // attack, flying where it can
             w.squad(c, 1, MILITIA, 10, 4, 0);
             int a = w.captain(6, 12);
             w.squad(a, 0, LEGION, 15, 0, 0);
             w.squad(a, 1, SHADE, 6, 0, 6);
         }},
        {"hunters and wanderers", 3, 8, 24, 0, 3, 7,
         [](Replay &w) {
             land[3].owner = land[3].castle = 8;
             int c = w.captain(8, 3);
             int s = w.squad(c, 0, MILITIA, 16, 0, 0);
             // The test is on the unit's row, not its place in the squad, so how many get the mark
             // depends on where the squad's rows begin.
             for (int u = 0; u <= highestunit; u++)
                 if (unit[u].snr == s && u % 3 == 0) addunitfx(u, UFX_HORRORMARKED, 1, 1);
             for (int i = 0; i < 2; i++) w.unitof(308, 24, 3);
             // Three separate new types, so that each flag below belongs to one kind only and no
             // stock type is altered.
             int kinds[3] = {w.troop(2, 14), w.troop(2, 14), w.troop(2, 14)};
             monster[kinds[0]].mflags2 |= MF2_WANDERER;
             monster[kinds[1]].mflags2 |= MF2_FRENZIED;
             monster[kinds[2]].mflags2 |= MF2_UNCONTROLLED;
             for (int k : kinds) {
                 monster[k].att = monster[k].def = monster[k].str = 11;
                 monster[k].weapons[0] = 1;  // a spear
                 for (int i = 0; i < 4; i++) w.unitof(k, 24, 3);
             }
         }},
        {"deaths and shapes", 5, 5, 7, 0, 5, 7,
         [](Replay &w) {
             land[5].owner = land[5].castle = 5;
             // world() left 15 of each here.
             land[5].corpses[0] = land[5].corpses[1] = 0;
             // Made before the shifter, whose shape-change effect needs this type's number.
             int big = w.troop(3, 30);
             monster[big].att = monster[big].def = monster[big].str = 12;
             monster[big].weapons[0] = 1;
             int shifter = w.troop(2, 8);
             monster[shifter].att = monster[shifter].def = monster[shifter].str = 10;
             monster[shifter].weapons[0] = 1;
             w.typefx(shifter, UFX_SHAPECHANGE, big);
             int c = w.captain(5, 5);
             int s = w.squad(c, 0, MILITIA, 20, 0, 0);
             // Counts squad members rather than rows, so the 20 militia split evenly: five stay
             // plain and five get each of the three bits.
             int k = 0;
             for (int u = 0; u <= highestunit; u++) {
                 if (unit[u].snr != s) continue;
                 // Bursting, second lives and rising remains among them.
                 if (k % 4 == 1) unit[u].ben2 |= 1u << 26;
                 if (k % 4 == 2) unit[u].ben2 |= 1u << 27;
                 if (k % 4 == 3) unit[u].ben |= 1u << 21;
                 k++;
             }
             w.squad(c, 1, shifter, 6, 3, 3);
             com[c].gems[7] = 4;  // blood slaves guard him
             int a = w.captain(7, 5);
             w.squad(a, 0, LEGION, 22, 0, 0);
             w.squad(a, 1, KNIGHT, 4, -3, 4);
         }},
        {"archers", 2, 2, 4, 0, 2, 7,
         [](Replay &w) {
             land[2].owner = land[2].castle = 2;
             int c = w.captain(2, 2);
             w.squad(c, 0, LONGBOW, 15, 6, 0);
             com[c].sqdord[0] = 2;  // fire
             w.squad(c, 1, MILITIA, 12, -2, 0);
             w.squad(c, 2, SHORTBOW, 8, 6, 6);
             com[c].sqdord[2] = 6;  // fire at will
             int a = w.captain(4, 2);
             w.squad(a, 0, CROSSBOW, 10, 4, 0);  // every second round
             com[a].sqdord[0] = 2;
             w.squad(a, 1, LEGION, 15, 0, 0);
             w.squad(a, 2, HORSEARCHER, 6, 2, 8);
             com[a].sqdord[2] = 9;  // fire and flee
         },
         [](Replay &) {
             // Shots were taken, and reloading crossbows among them.
             bool bows = false, reloading = false;
             // Looks at the fallen as well as the living, and at both sides. Longbows and
             // crossbows must both qualify in the same battle.
             for (int u = 0; u <= highestunit; u++) {
                 if (unit[u].type == LONGBOW && unit[u].am0 < 12) bows = true;
                 if (unit[u].type == CROSSBOW && unit[u].am0 > 30) reloading = true;
             }
             return bows && reloading;
         }},
        {"fort with batteries", 1, 1, 3, 1, 1, 7,
         [](Replay &w) {
             // Holds for the fight and its replay; the next world() sets it back. The test at the
             // end looks for a blastsqr line with -1 in place of a unit number.
             dbglevel = 2;
             land[1].owner = land[1].castle = 1;
             land[1].fort = 3;
             int c = w.captain(1, 1);
             w.squad(c, 0, SHORTBOW, 12, 0, 0);
             com[c].sqdord[0] = 2;
             w.squad(c, 1, GUARD, 10, 2, 3);
             int a = w.captain(3, 1);
             w.squad(a, 0, LEGION, 25, 0, 0);
             w.squad(a, 1, KNIGHT, 6, 5, 5);
             w.squad(a, 2, LONGBOW, 10, -3, 0);
             com[a].sqdord[2] = 2;
         },
         [](Replay &) { return count(logtext(), "blastsqr: unr-1 ") > 0; }},
        {"rout", 4, 4, 5, 0, 4, 7,
         [](Replay &w) {
             land[4].owner = land[4].castle = 4;
             // Twenty militia face 52 attackers, so that an army breaks and runs.
             int c = w.captain(4, 4);
             w.squad(c, 0, MILITIA, 10, 0, 0);
             w.squad(c, 1, MILITIA, 10, 0, 4);
             int a = w.captain(5, 4);
             w.squad(a, 0, KNIGHT, 12, 0, 0);
             w.squad(a, 1, LEGION, 30, 0, 4);
             w.squad(a, 2, LONGBOW, 10, -3, 0);
             com[a].sqdord[2] = 2;
             com[a].sqdtarg[2] = 1;  // at the commander
         },
         [](Replay &) { return count(logtext(), "Army rout") > 0 && sqdsizetab.routed >= 0; }},
        {"auras and poison", 10, 6, 7, 0, 10, 7,
         [](Replay &w) {
             dbglevel = 2;
             geo[10].spec = GEO_FARM;
             land[10].owner = land[10].castle = 6;
             // world() leaves this scale at 0 here (10 % 7 - 3).
             land[10].scale[2] = 1;
             int stinker = w.troop(2, 14), dread = w.troop(3, 25), hot = w.troop(2, 12), viper = w.troop(1, 8);
             for (int k : {stinker, dread, hot, viper}) {
                 monster[k].att = monster[k].def = monster[k].str = monster[k].mor = 10;
                 monster[k].weapons[0] = 1;  // a spear
             }
             // Must follow the loop, which gives all four kinds weapon 1.
             monster[viper].weapons[0] = VENOM;
             // These effects belong to the types, so each unit made from them below has them
             // without being marked itself.
             w.typefx(stinker, UFX_POISONCLOUD, 2);
             w.typefx(dread, UFX_FEAR, 6);
             w.typefx(hot, UFX_HEATAURA, 3);
             w.typefx(hot, UFX_REGENERATION, 10);
             int c = w.captain(6, 10);
             w.squad(c, 0, stinker, 8, 0, 0);
             w.squad(c, 1, dread, 3, 3, 3);
             w.squad(c, 2, viper, 12, 0, 5);
             int a = w.captain(7, 10);
             w.squad(a, 0, hot, 10, 0, 0);
             w.squad(a, 1, MILITIA, 20, 2, 4);
         },
         [](Replay &) {
             std::string log = logtext();
             return count(log, "eff2007") > 0 && count(log, "eff4 spc262272") > 0;
         }},
        {"fire and air mages", 5, 5, 7, 0, 5, 7,
         [](Replay &w) {
             land[5].owner = land[5].castle = 5;
             int c = w.mage(5, 5, {{0, 3}}, {"Fireball", "Flame Bolt", "Fire Resistance", "Burning Ground", "Falling Sun"},
                            4);
             w.squad(c, 0, LEGION, 18, 4, -3);
             w.squad(c, 1, MILITIA, 12, -2, 5);
             int a = w.mage(7, 5, {{1, 3}, {2, 1}},
                            {"Lightning Bolt", "Wind Ward", "Storm", "Chain Lightning", "Mistform", "Gust of Wind"});
             com[a].script[0] = (int16_t)name2spell("Storm");
             com[a].script[1] = 0;
             w.squad(a, 0, MILITIA, 20, 3, 0);
             w.squad(a, 1, LONGBOW, 8, -3, 0);
             com[a].sqdord[1] = 2;
         },
         [](Replay &) { return cast("Fireball") || cast("Burning Ground") || cast("Lightning Bolt"); }},
        {"death and nature mages", 2, 2, 4, 0, 2, 7,
         [](Replay &w) {
             land[2].owner = land[2].castle = 2;
             // Only index 1 is raised, for the spells that use the dead; index 0 keeps the 6 from
             // world().
             land[2].corpses[1] = 40;
             int c = w.mage(2, 2, {{5, 3}},
                            {"Raise Dead", "Animate Skeleton", "Drain Life", "Darkness", "Terror", "Pestilence"});
             w.squad(c, 0, MILITIA, 16, 2, 0);
             int a = w.mage(4, 2, {{6, 2}}, {"Barkskin", "Poison Fog", "Regrowth", "Vine Arrow"});
             w.squad(a, 0, LEGION, 14, 0, 0);
             w.squad(a, 1, KNIGHT, 4, 3, 4);
         },
         [](Replay &) { return cast("Raise Dead") || cast("Animate Skeleton") || cast("Poison Fog"); }},
        {"communion and blood", 4, 4, 3, 0, 4, 7,
         [](Replay &w) {
             land[4].owner = land[4].castle = 4;
             int m = w.mage(4, 4, {{4, 1}}, {"Star Fires", "Arcane Bolt", "Mind Burn", "Astral Shield", "Paralyze"});
             unit[body(m)].ben |= 1u << 29;  // the communion's master
             for (int i = 0; i < 3; i++) {
                 // No spells of his own, but he has the master's owner and therefore the same
                 // book.
                 int s = w.mage(4, 4, {{4, 1}}, {});
                 unit[body(s)].ben |= 1u << 30;
             }
             w.squad(m, 0, MILITIA, 14, 3, 0);
             int b = w.mage(3, 4, {{7, 3}, {0, 1}}, {"Blood Burst", "Imp Pack", "Bleed", "Harm"}, 6);
             w.squad(b, 0, LEGION, 14, 0, 0);
             // Shares nation 3's book with the blood mage above; his three gems are of path 3.
             int e = w.mage(3, 4, {{3, 3}}, {"Stone Skin", "Flying Shards", "Landslide", "Troll Ambush"}, 3);
             w.squad(e, 0, MILITIA, 8, 0, 4);
         },
         [](Replay &) { return cast("Blood Burst") || cast("Imp Pack") || cast("Harm"); }},
        {"independent mages", 8, 25, 6, 0, 8, 7,
         [](Replay &w) {
             land[8].owner = land[8].castle = 25;
             // The empty list adds nothing to the book of 25. The test below accepts a cast by
             // either side, as its text names no commander.
             int c = w.mage(25, 8, {{2, 2}, {3, 1}}, {});
             w.squad(c, 0, MILITIA, 18, 0, 0);
             int a = w.mage(6, 8, {{5, 2}, {1, 1}}, {"Shadow Bolt", "Hand of Dust", "Call the Longdead", "Resist Lightning"});
             w.squad(a, 0, LEGION, 12, 0, 0);
         },
         [](Replay &) { return count(logtext(), "castspell: cnr") > 0; }},
        {"defence and autospells", 6, 6, 8, 0, 6, 7,
         [](Replay &w) {
             land[6].owner = land[6].castle = 6;
             // The log test below spells this number out as "def25", so the two must change
             // together.
             land[6].defence = 25;
             int wand = w.newitem(ICLASS_MISC, UFX_AUTOSPELLREPEAT, 2), amulet = w.newitem(ICLASS_MISC);
             item[wand].spell2 = "Fire Darts";
             item[amulet].spell2 = "Barkskin";
             int c = w.captain(6, 6);
             com[c].items[0] = (int16_t)wand;
             com[c].items[1] = (int16_t)amulet;
             w.squad(c, 0, MILITIA, 8, 0, 0);
             int a = w.captain(8, 6);
             // The second bearer of the same wand. With two of them, a count above 2 in the log
             // test means that one wand worked more than once.
             com[a].items[0] = (int16_t)wand;
             w.squad(a, 0, LEGION, 30, 0, 0);
             w.squad(a, 1, KNIGHT, 6, 4, 4);
         },
         [](Replay &) {
             std::string log = logtext();
             return count(log, "Creating auto defence for lnr6 p6 def25") > 0 && count(log, "Autospell is Fire Darts") > 2;
         }},
        {"a fallen hero", 3, 3, 6, 0, 3, 7,
         [](Replay &w) {
             land[3].owner = land[3].castle = 3;
             // The Hall of Fame: its heroes keep their commanders when they
             // fall, which a replay must know as the host knew it.
             int hero = w.captain(3, 3);
             w.squad(hero, 0, MILITIA, 4, 0, 0);
             com[hero].cxpos = 6;  // ahead of his men
             int c = w.captain(3, 3);
             w.squad(c, 0, GUARD, 25, -6, 4);
             // The table holds commander numbers, so both heroes must be created before they are
             // entered.
             score[0] = int16_t(hero);
             int a = w.captain(6, 3);
             w.squad(a, 0, KNIGHT, 12, 0, 0);
             w.squad(a, 1, LONGBOW, 12, -3, 0);
             com[a].sqdord[1] = 2;
             com[a].sqdtarg[1] = 1;  // at the commanders
             score[1] = int16_t(a);  // a hero who lives
         },
         [](Replay &) {
             // Goes from the table to the commander and on to his body: he must still point to a
             // unit, and that unit must be dead with its lnr at -7.
             const comrec &h = com[score[0]];
             return h.unr >= 0 && unit[h.unr].hp <= 0 && unit[h.unr].lnr == -7;
         }},
        {"crowd", 7, 7, 9, 0, 7, 2,
         [](Replay &w) {
             land[7].owner = land[7].castle = 7;
             // Six commanders a side with five squads of 30 make 900 units each, 1800 in all
             // besides the commanders. The field has to grow for them, which
             // Replay.ABattleAfterALargerOneIsTheSame checks in the log, so shrinking this army
             // can break that test.
             for (int k = 0; k < 6; k++) {
                 int c = w.captain(7, 7);
                 for (int s = 0; s < 5; s++) w.squad(c, s, MILITIA, 30, 4 * s - 8, 3 * k - 8);
                 int a = w.captain(9, 7);
                 for (int s = 0; s < 5; s++) w.squad(a, s, LEGION, 30, 4 * s - 8, 3 * k - 8);
             }
         }},
    };
}
