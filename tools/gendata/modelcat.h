// What the generated model files hold, shared by the model generator and by
// the battle-map generator that places the models: the object types of
// "sov3mod.v3f" (an object's type is its model row) and the vegetation
// kinds of "trees.v3f", which follows it.
#pragma once

// Rows of the main model file. The program draws them at half the size
// they are stored at; the sizes below are the drawn ones, in vertices.
enum objtype {
    OBJ_STAKE,         // a surveyor's stake, the editor's first mark
    OBJ_ROCK,          // rocks and boulders
    OBJ_ROCKS,
    OBJ_BOULDER,
    OBJ_BOULDERS,
    OBJ_WALL,          // fort walls: 1 long (along x), 0.6 thick, 2.2 high
    OBJ_WALLCORNER,    // 0.8 square, as high
    OBJ_COTTAGE = 7,   // 2.4 x 1.8, thatched
    OBJ_LONGHOUSE,     // 4 x 1.8, thatched
    OBJ_TOWERHOUSE,    // 1.6 x 1.6, slate roof, 4.4 to the tip
    OBJ_BARN,          // 3 x 2.2, planked, slate roof
    OBJ_WELL,
    OBJ_FENCE,         // 2 long along x
    OBJ_BRAZIER = 13,  // burns when watched
    OBJ_GATE,          // a gatehouse 1.2 wide along x over a way along z
    OBJ_TOWER,         // a round fort tower, 1.3 across, 3.6 high
    OBJ_PALISADE,      // 2 long along x
    OBJ_PALISADEGATE,
    OBJ_STATUE,
    OBJ_RUINS,         // a broken wall
    OBJ_COLUMN,        // a fallen and a standing column
    OBJ_SEAWALL,       // the sea fort's walls, towers and arch
    OBJ_SEATOWER,
    OBJ_SEAARCH,
    OBJ_ARENAWALL,     // 2 long along x, 3.6 high: the arena's ring
    OBJ_ARENAGATE,
    OBJ_CHIMNEY = 26,  // smokes when watched
    OBJ_STALL,
    OBJ_CART,
    OBJ_HAYSTACK,
    OBJ_SHRINE,
    OBJ_MENHIR,
    OBJ_LOGPILE,
    OBJ_BANNER,
    OBJ_BARREL,
    OBJ_TORCHPOST,     // the post a torch stands on, 1.1 high
    OBJ_SEAROCK,
    OBJ_TORCH = 37,    // the flame on a torch post: fire when watched, else a still flame
    NOBJTYPES
};

// Vegetation kinds, the rows of "trees.v3f" in order (the program's kind k
// is its model vegbase + k, vegbase being NOBJTYPES).
enum vegkind {
    VEG_OAKWOOD, VEG_ELM,                // 0, 1 temperate and cold land
    VEG_SPRUCE, VEG_FIR,                 // 2, 3 cold land, cold swamps
    VEG_STONES, VEG_HEATHER,             // 4, 5 undergrowth (waste)
    VEG_DEADSPRUCE, VEG_DEADFIR,         // 6, 7
    VEG_PALM, VEG_SWAMPPALM,             // 8, 9 hot land, warm swamps
    VEG_BIRCH, VEG_OAK,                  // 10, 11
    VEG_DEADTREE, VEG_DEADOAK,           // 12, 13
    VEG_STUMP,                           // 14
    VEG_DEADPALM, VEG_DRYFAN,            // 15, 16 (16 also hot undergrowth)
    VEG_WITHERED,                        // 17
    VEG_FERN, VEG_AGAVE, VEG_BUSH, VEG_BRAMBLE,  // 18-21 undergrowth
    VEG_REEDS,                           // 22
    VEG_OLIVE, VEG_CYPRESS,              // 23, 24 slightly hot land
    VEG_KELP, VEG_TALLKELP, VEG_BRANCHCORAL, VEG_FANCORAL, VEG_BRAINCORAL, VEG_SPONGE,  // 25-30 sea bed
    VEG_SEAGRASS, VEG_SMALLCORAL, VEG_SHELLS,  // 31-33 sea undergrowth
    VEG_GRASS, VEG_DRYGRASS,             // 34, 35 grass tufts
    NVEGKINDS
};

// A grass tuft's first quad, as the program's billboard takes it: from x
// -GRASSHALF to GRASSHALF, 0 to GRASSHIGH (trees.v3f is drawn as stored).
constexpr float GRASSHALF = 0.16f;
constexpr float GRASSHIGH = 0.3f;
