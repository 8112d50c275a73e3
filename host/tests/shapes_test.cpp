// Shapes that follow a unit's place: its first shape back, and the shape
// its terrain asks for.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/state/terrain.h"
#include "core/tests/armyworld.h"
#include "battle/damage/shapes.h"

namespace {

class Shapes : public ArmyWorld {};

TEST_F(Shapes, TheFirstShapeComesBack)
{
    struct Case {
        int basehp, firsthp, hp;
        int result, hpafter;
    } cases[] = {
        {10, 20, 10, 20, 20},  // unhurt
        {10, 20, 4, 17, 17},   // half the loss stays
        {10, 4, 1, 1, 1},      // at least 1
        {10, 20, 15, 20, 20},  // above the maximum: nothing lost
    };
    for (const Case &c : cases) {
        int now = newtype(c.basehp), first = newtype(c.firsthp);
        int u = newunit(now, 1, 2, c.hp);
        addunitfx(u, UFX_FIRSTSHAPE, first, 0);
        EXPECT_EQ(formchange(u), c.result) << c.basehp << " " << c.firsthp << " " << c.hp;
        EXPECT_EQ(unit[u].type, first);
        EXPECT_EQ(unit[u].hp, c.hpafter);
    }
    int plain = newunit(newtype(), 1, 2);
    EXPECT_EQ(formchange(plain), 0);
    int dead = newunit(newtype(), 1, 2, 0);
    addunitfx(dead, UFX_FIRSTSHAPE, newtype(), 0);
    EXPECT_EQ(formchange(dead), 0);
    EXPECT_EQ(formchange(-1), 0);
    EXPECT_EQ(formchange(highestunit + 1), 0);
}

TEST_F(Shapes, TheTerrainPicksTheShape)
{
    geo[3].spec = GEO_SEA;
    int landt = newtype(12), seat = newtype(8), amph = newtype(10);
    typefx(amph, UFX_LANDSHAPE, landt);
    typefx(amph, UFX_SEASHAPE, seat);
    typefx(landt, UFX_SEASHAPE, seat);
    typefx(seat, UFX_LANDSHAPE, landt);
    int atsea = newunit(amph, 1, 3, 10), ashore = newunit(amph, 1, 2, 6), hurt = newunit(landt, 1, 3, 5);
    int nowhere = newunit(amph, 1, -1, 10);
    terrshape();
    EXPECT_EQ(unit[atsea].type, seat);
    EXPECT_EQ(unit[atsea].hp, 8);
    EXPECT_EQ(unit[ashore].type, landt);
    EXPECT_EQ(unit[ashore].hp, 8) << "four lost stay lost";
    EXPECT_EQ(unit[hurt].type, seat);
    EXPECT_EQ(unit[hurt].hp, 1);
    EXPECT_EQ(unit[nowhere].type, amph);
}

TEST_F(Shapes, TheTerrainShapeComesFromEverySourceOfAttributes)
{
    // The shape a terrain asks for may come from the unit's own attributes,
    // its type or, for a commander, an item; a unit with none keeps its type.
    geo[3].spec = GEO_SEA;
    int plain = newtype(10), seat = newtype(8), landt = newtype(12);
    int shaped = newtype(10);
    typefx(shaped, UFX_SEASHAPE, seat);
    int fins = newitem(1, UFX_SEASHAPE, seat), boots = newitem(1, UFX_LANDSHAPE, landt), ring = newitem(1, 12, 3);
    struct Case {
        const char *what;
        bool commander;
        int type, lnr, ownshape, item;
        int want;
    } cases[] = {
        {"nothing names a shape", false, plain, 3, 0, 0, plain},
        {"its type, at sea", false, shaped, 3, 0, 0, seat},
        {"its type, ashore: no land shape", false, shaped, 2, 0, 0, shaped},
        {"its own attribute", false, plain, 3, UFX_SEASHAPE, 0, seat},
        {"its own attribute of the other terrain", false, plain, 2, UFX_SEASHAPE, 0, plain},
        {"a commander's item", true, plain, 3, 0, fins, seat},
        {"a commander's item of the other terrain", true, plain, 3, 0, boots, plain},
        {"a commander's item ashore", true, plain, 2, 0, boots, landt},
        {"a commander's other item", true, plain, 3, 0, ring, plain},
        {"a commander's type", true, shaped, 3, 0, ring, seat},
    };
    for (const Case &c : cases) {
        clearallunits();
        clearallcoms();
        highestunit = highestcom = -1;
        int u = c.commander ? body(newcom(c.type, 1, c.lnr)) : newunit(c.type, 1, c.lnr);
        if (c.ownshape) addunitfx(u, c.ownshape, seat, 0);
        if (c.item) com[unit[u].cnr].items[2] = int16_t(c.item);
        int other = newunit(plain, 1, c.lnr);  // a neighbour that never changes
        terrshape();
        EXPECT_EQ(unit[u].type, c.want) << c.what;
        EXPECT_EQ(unit[other].type, plain) << c.what;
    }

    // Any of the four own attribute slots may hold the shape, among ids that
    // differ from it by one; an id's value that merely equals the shape's id
    // names nothing.
    struct Slots {
        const char *what;
        int16_t ids[4], vals[4];
        int lnr, want;
    } slots[] = {
        {"the first slot", {UFX_SEASHAPE, 0, 0, 0}, {int16_t(seat), 0, 0, 0}, 3, seat},
        {"the last slot", {UFX_SEASHAPE - 2, UFX_SEASHAPE + 1, 7, UFX_SEASHAPE}, {1, 1, 1, int16_t(seat)}, 3, seat},
        {"the third slot, land", {12, 1, UFX_LANDSHAPE, 0}, {3, 1, int16_t(landt), 0}, 2, landt},
        {"ids one off either shape", {UFX_SEASHAPE + 1, UFX_LANDSHAPE - 1, 1, 2},
         {int16_t(seat), int16_t(seat), 1, 1}, 3, plain},
        {"the shape's id as a value only", {12, 1, 0, 0}, {UFX_SEASHAPE, UFX_LANDSHAPE, 0, 0}, 3, plain},
    };
    for (const Slots &c : slots) {
        clearallunits();
        highestunit = highestcom = -1;
        int u = newunit(plain, 1, c.lnr);
        for (int i = 0; i < 4; i++) unit[u].fxid[i] = c.ids[i], unit[u].fxval[i] = c.vals[i];
        terrshape();
        EXPECT_EQ(unit[u].type, c.want) << c.what;
    }
}

}  // namespace
