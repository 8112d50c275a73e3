// Recruitment lists of provinces, army numbers and sites added to provinces.
#include <gtest/gtest.h>

#include <vector>

#include "core/content/fxids.h"
#include "core/content/site.h"
#include "core/state/terrain.h"
#include "core/tests/createworld.h"

namespace {

// Fixture with one nation, N, that holds three fortified provinces: the inland capital, a coast
// and the sea. The national list, the terrain effects, the local list, the site and the home
// effects get types of their own, so an expected list shows which sources createslist used and in
// what order.
class Recruit : public CreateWorld {
public:
    static constexpr int N = TESTNATION;
    // Row of popkind that the three provinces name in poptype; its rec is their local recruitment
    // list.
    static constexpr int KIND = 40;
    std::unique_ptr<siterow[]> keptsites = std::make_unique<siterow[]>(MAXSITE);
    int unit1, holyunit, plaincom, magecom, landunit, landcom, coastunit, seaunit, seacom, localunit, localcom,
        siteunit, sitecom, homeunit, homecom;

    void SetUp() override
    {
        CreateWorld::SetUp();
        // The site table is global and rows 1 and 2 are overwritten below, so the whole table is
        // copied first for TearDown to put back.
        memcpy(keptsites.get(), site, sizeof site);
        unit1 = newtype();
        holyunit = newtype(10, MF_HOLY);
        plaincom = newtype();
        magecom = newtype();
        magic({{(int16_t)magecom, 2, 1}});
        landunit = newtype();
        landcom = newtype();
        coastunit = newtype();
        seaunit = newtype();
        seacom = newtype();
        localunit = newtype();
        localcom = newtype();
        siteunit = newtype();
        sitecom = newtype();
        homeunit = newtype();
        homecom = newtype();

        // Zeroing the row also empties its effect slots, which natfx needs to find the first free
        // one.
        nation[N] = nationrow{};
        setrec(nation[N].rec, {unit1, holyunit}, {plaincom, magecom});
        natfx(LFX_LANDUNIT1, landunit);
        natfx(LFX_LANDCOM1, landcom);
        natfx(LFX_COASTUNIT2, coastunit);
        natfx(LFX_SEAUNIT3, seaunit);
        natfx(LFX_SEACOM1, seacom);
        setrec(popkind[KIND].rec, {localunit}, {localcom});

        // Site 1 has every kind of recruit; site 2 needs a search.
        site[1] = siterow{};
        strcpy(site[1].name, "Test Spring");
        int kinds[4][2] = {{LFX_RECUNIT, siteunit}, {LFX_RECCOM, sitecom}, {LFX_HOMEMON, homeunit}, {LFX_HOMECOM, homecom}};
        for (int i = 0; i < 4; i++) {
            site[1].fxid[i] = (int16_t)kinds[i][0];
            site[1].fxval[i] = kinds[i][1];
        }
        // Copied after the effects are filled in, so both sites offer the same recruits and differ
        // in name and level.
        site[2] = site[1];
        strcpy(site[2].name, "Test Hollow");
        site[2].level = 2;

        // Province 2: the capital, inland; 3: coastal; 4: sea.
        link(2, 3);
        link(3, 4);
        // Province 3 now borders a sea, which brings in its coastal recruits, while 2 borders 3
        // and stays inland.
        geo[4].spec = GEO_SEA;
        for (int p : {2, 3, 4}) {
            land[p].castle = land[p].owner = (int8_t)N;
            land[p].fort = 1;
            land[p].poptype = KIND;
        }
        kingdom[N].capital = 2;
        // The site lands in slot 0 of each province, the slot that later tests clear by index.
        findsite(2, 1);
        findsite(3, 1);
        findsite(4, 1);
    }
    void TearDown() override
    {
        // Restored before the base class takes its world down, the reverse of the order in SetUp.
        memcpy(site, keptsites.get(), sizeof site);
        CreateWorld::TearDown();
    }

    // Writes the units, REC_COMS, the commanders and REC_END. Both marks are written even when a
    // part is empty, so rec needs room for two entries more than there are types: two units and
    // two commanders take six.
    static void setrec(int32_t *rec, std::vector<int> units, std::vector<int> coms)
    {
        int i = 0;
        for (int u : units) rec[i++] = u;
        rec[i++] = REC_COMS;
        for (int c : coms) rec[i++] = c;
        rec[i] = REC_END;
    }
    // Appends an effect at the first slot whose fxid is 0. Calls add up, so one made in a test
    // joins the five from SetUp. There must be a zero slot left.
    static void natfx(int id, int value)
    {
        int i = 0;
        while (nation[N].fxid[i] != 0) i++;
        nation[N].fxid[i] = id;
        nation[N].fxval[i] = value;
    }
    // Marks the site as found whatever its level. The slot comes from addfeatnr, so lnr and nr
    // must be valid: a rejected number would give slot -1.
    static void findsite(int lnr, int nr)
    {
        int s = addfeatnr(lnr, nr);
        land[lnr].sitefound[s] = 1;
    }
    // Copies slist before the next call refills it. hghslist is the index of the last entry, -1
    // for an empty list, hence the + 1 for the end.
    static std::vector<int> list(int lnr, int purpose)
    {
        createslist(lnr, purpose);
        return std::vector<int>(slist, slist + hghslist + 1);
    }
};

// In the capital the local list is left out and the home recruits come last. Types that lack their
// building appear under SL_TEMPLEUNITS or SL_BUILDCOMS; once the laboratory and temple stand, they
// move to the ordinary lists, in their national order.
TEST_F(Recruit, Capital)
{
    EXPECT_EQ(list(2, SL_UNITS), (std::vector<int>{unit1, landunit, siteunit, homeunit}));
    EXPECT_EQ(list(2, SL_TEMPLEUNITS), (std::vector<int>{holyunit}));
    EXPECT_EQ(list(2, SL_COMS), (std::vector<int>{plaincom, landcom, sitecom, homecom}));
    EXPECT_EQ(list(2, SL_BUILDCOMS), (std::vector<int>{magecom}));
    land[2].lab = 1;
    land[2].temple = 1;
    EXPECT_EQ(list(2, SL_UNITS), (std::vector<int>{unit1, holyunit, landunit, siteunit, homeunit}));
    EXPECT_EQ(list(2, SL_COMS), (std::vector<int>{plaincom, magecom, landcom, sitecom, homecom}));
    EXPECT_EQ(list(2, SL_BUILDCOMS), std::vector<int>{});
}

TEST_F(Recruit, CoastalFort)
{
    // Away from the capital the local list counts and the home recruits do
    // not; a coast gives the coastal and the inland recruits.
    EXPECT_EQ(list(3, SL_UNITS), (std::vector<int>{unit1, coastunit, landunit, localunit, siteunit}));
    EXPECT_EQ(list(3, SL_COMS), (std::vector<int>{plaincom, landcom, localcom, sitecom}));
    // Without its fortress only the local list and the sites are left.
    land[3].fort = 0;
    EXPECT_EQ(list(3, SL_UNITS), (std::vector<int>{localunit, siteunit}));
    land[3].fort = -2;  // still being built
    EXPECT_EQ(list(3, SL_UNITS), (std::vector<int>{localunit, siteunit}));
    // With poptype -1 there is no local list, which leaves the site as the one source.
    land[3].poptype = -1;
    EXPECT_EQ(list(3, SL_UNITS), (std::vector<int>{siteunit}));
}

TEST_F(Recruit, ForeignSiteAndTheSea)
{
    // A land nation's fortress under the sea: no national list, the sea
    // recruits and the site.
    EXPECT_EQ(list(4, SL_UNITS), (std::vector<int>{seaunit, localunit, siteunit}));
    EXPECT_EQ(list(4, SL_COMS), (std::vector<int>{seacom, localcom, sitecom}));
    // A site not yet found gives nothing.
    land[4].sitefound[0] = 0;
    EXPECT_EQ(list(4, SL_UNITS), (std::vector<int>{seaunit, localunit}));
    // A nation of the deep recruits its own list there, and not on land.
    natfx(LFX_UWNATION, 1);
    EXPECT_EQ(list(4, SL_UNITS), (std::vector<int>{unit1, seaunit, localunit}));
    // On land the nation loses unit1 but keeps the recruits of the terrain, the local list and the
    // site.
    EXPECT_EQ(list(3, SL_UNITS), (std::vector<int>{coastunit, landunit, localunit, siteunit}));
    // A site of another province's kind: home recruits need the capital.
    land[4].sitefound[0] = 1;
    // Moving the capital here swaps two sources: localunit drops out and homeunit comes in.
    kingdom[N].capital = 4;
    EXPECT_EQ(list(4, SL_UNITS), (std::vector<int>{unit1, seaunit, siteunit, homeunit}));
}

// Calls slau directly, which adds one type to slist if it suits the purpose. A holy unit is in
// exactly one of the two lists, depending on the temple; an ordinary unit is never a temple unit;
// types of 0 or below are refused.
TEST_F(Recruit, SacredUnitsNeedATemple)
{
    struct Case {
        int type, temple, purpose;
        bool listed;
    } cases[] = {
        {holyunit, 1, SL_UNITS, true},  {holyunit, 1, SL_TEMPLEUNITS, false}, {holyunit, 0, SL_UNITS, false},
        {holyunit, 0, SL_TEMPLEUNITS, true}, {unit1, 0, SL_UNITS, true},       {unit1, 0, SL_TEMPLEUNITS, false},
        {0, 0, SL_UNITS, false},        {-4, 1, SL_UNITS, false},
    };
    for (const Case &k : cases) {
        // Emptied for each case, so that an accepted type gives 0 and a refused one leaves -1.
        hghslist = -1;
        land[5].temple = (int8_t)k.temple;
        slau(5, k.type, k.purpose);
        EXPECT_EQ(hghslist, k.listed ? 0 : -1) << k.type << " " << k.temple << " " << k.purpose;
    }
}

// A mage needs a laboratory, a holy commander a temple, and a holy mage both. While one is missing
// the commander belongs to SL_BUILDCOMS: holymage with just a laboratory is still there.
TEST_F(Recruit, CommanderKinds)
{
    int holy = newtype(10, MF_HOLY), holymage = newtype(10, MF_HOLY);
    magic({{(int16_t)magecom, 2, 1}, {(int16_t)holymage, 4, 1}});
    // The assassin effect matters: without it a type with MF2_NOLEADER is usually skipped for
    // SL_AICOMS, as the next test shows, and this case would fail at random.
    int assassin = newtype(10, 0, MF2_NOLEADER);
    typefx(assassin, UFX_ASSASSIN, 1);
    // Purposes 10 and 12 for each kind, by laboratory and temple.
    struct Case {
        int type, lab, temple;
        bool recruit, build;
    } cases[] = {
        {plaincom, 0, 0, true, false}, {assassin, 0, 0, true, false},
        {magecom, 0, 0, false, true},  {magecom, 1, 0, true, false},   {magecom, 0, 1, false, true},
        {holy, 0, 0, false, true},     {holy, 0, 1, true, false},      {holy, 1, 0, false, true},
        {holymage, 1, 0, false, true}, {holymage, 0, 1, false, true},  {holymage, 1, 1, true, false},
    };
    for (const Case &k : cases) {
        land[5].lab = (int8_t)k.lab;
        land[5].temple = (int8_t)k.temple;
        for (int purpose : {SL_COMS, SL_AICOMS, SL_BUILDCOMS}) {
            hghslist = -1;
            slac(5, k.type, purpose);
            // SL_COMS and SL_AICOMS share one expectation, since these kinds are treated alike for
            // both.
            bool want = purpose == SL_BUILDCOMS ? k.build : k.recruit;
            EXPECT_EQ(hghslist, want ? 0 : -1) << k.type << " lab " << k.lab << " temple " << k.temple << " "
                                               << purpose;
        }
    }
}

TEST_F(Recruit, ScoutsAreSeldomSeenByTheComputer)
{
    int scout = newtype(10, 0, MF2_NOLEADER);
    int seen = 0;
    for (int i = 0; i < 400; i++) {
        hghslist = -1;
        slac(5, scout, SL_AICOMS);
        // hghslist is 0 when the scout was listed and -1 when not, so this adds 1 or 0.
        seen += hghslist + 1;
    }
    // At one in twenty, 400 tries give about 20; the wide limits leave room for chance.
    EXPECT_GT(seen, 5);
    EXPECT_LT(seen, 50);  // about one in twenty
    for (int purpose : {SL_COMS, SL_BUILDCOMS}) {
        // One number is drawn whatever the purpose.
        rngstaterec before = rngstate;
        rnd(100);
        // Records where one draw leads, then rewinds, so slac starts from the same state and must
        // end at want. A draw made for one purpose alone would make the game's later draws depend
        // on the purpose.
        rngstaterec want = rngstate;
        rngstate = before;
        hghslist = -1;
        slac(5, scout, purpose);
        EXPECT_EQ(rngstate.index, want.index);
        EXPECT_EQ(rngstate.shift, want.shift);
        EXPECT_EQ(hghslist, purpose == SL_COMS ? 0 : -1);
    }
}

// Each EXPECT_EXIT runs its statement in a child process, so the exit does not end the test
// program and slist here stays as it was.
TEST_F(Recruit, BadProvincesAndFullLists)
{
    EXPECT_EXIT(createslist(-1, 0), testing::ExitedWithCode(1), "csl: bad lnr");
    land[6].castle = 80;
    EXPECT_EXIT(createslist(6, 0), testing::ExitedWithCode(1), "csl: bad player");
    EXPECT_EXIT(slau(-1, unit1, 0), testing::ExitedWithCode(1), "slau: bad lnr");
    EXPECT_EXIT(slac(-1, plaincom, 10), testing::ExitedWithCode(1), "slac: bad lnr");

    // Forty national units, two of the coast and the land and nine local
    // ones: one too many.
    std::vector<int> many(40, unit1), local(8, localunit);
    setrec(nation[N].rec, many, {});
    setrec(popkind[KIND].rec, local, {});
    // Without the site the sum is 40 national, 2 terrain and 8 local units, exactly the 50 that
    // fit. The ninth local unit makes 51 and ends the program.
    land[3].site[0] = 0;
    EXPECT_EQ(list(3, SL_UNITS).size(), 50u);
    local.push_back(localunit);
    setrec(popkind[KIND].rec, local, {});
    EXPECT_EXIT(createslist(3, SL_UNITS), testing::ExitedWithCode(1), "slist overflow");
}

TEST_F(Recruit, ArmyNumbers)
{
    int t = newtype();
    int a = ArmyWorld::newcom(t, 3, 2), b = ArmyWorld::newcom(t, 4, 2);
    com[a].armynr = 17;
    com[b].armynr = 18;
    EXPECT_EQ(armynrused(3, 17), 1);
    EXPECT_EQ(armynrused(3, 18), 0);
    EXPECT_EQ(armynrused(4, 18), 1);
    // A commander with unr -1 no longer holds its number, although armynr still says 18.
    com[b].unr = -1;
    EXPECT_EQ(armynrused(4, 18), 0);
    for (int i = 0; i < 50; i++) {
        int nr = getfreearmynr(3);
        EXPECT_GE(nr, 1);
        EXPECT_LE(nr, 30000);
        EXPECT_NE(nr, 17);
    }
}

// Site 1 has level 0 and is found as soon as it is added; site 2 has level 2 and is not. The
// return value is the slot used, or -1 for a refused site.
TEST_F(Recruit, SitesIntoProvinces)
{
    EXPECT_EQ(addfeatnr(7, 2), 0);
    EXPECT_EQ(land[7].sitefound[0], 0);  // it must be searched for
    EXPECT_EQ(addfeatnr(7, 1), 1);
    EXPECT_EQ(land[7].sitefound[1], 1);
    land[7].site[2] = -1;  // an empty slot
    // The name is matched without regard to case, and a slot of -1 is filled just like one of 0.
    EXPECT_EQ(addfeatname(7, "test HOLLOW"), 2);
    EXPECT_EQ(addfeatnr(7, 1), 3);
    EXPECT_EQ(addfeatnr(7, 2), 3);  // all taken: the last one is replaced
    EXPECT_EQ(land[7].site[3], 2);
    // Slot 3 held site 1, already found; the replacement must clear that mark or site 2 would
    // count as found.
    EXPECT_EQ(land[7].sitefound[3], 0);
    EXPECT_EQ(addfeatnr(7, 0), -1);
    EXPECT_EQ(addfeatnr(7, MAXSITE), -1);
    dbglevel = 1;
    // An unknown name leaves the province as it was and writes a warning, whereas a bad province
    // number below ends the program.
    EXPECT_EQ(addfeatname(8, "No Such Site"), -1);
    EXPECT_EQ(land[8].site[0], 0);
    EXPECT_NE(logtext().find("***** Warning: no site called No Such Site\n"), std::string::npos);
    EXPECT_EXIT(addfeatnr(MAXLANDS, 1), testing::ExitedWithCode(1), "addfeatnr: bad lnr");
    EXPECT_EXIT(addfeatnr(-1, 1), testing::ExitedWithCode(1), "addfeatnr: bad lnr");
}

}  // namespace
