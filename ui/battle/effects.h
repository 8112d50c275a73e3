// What flies, flashes and glows over a watched battle: the visual effects
// of the effect table as particles (bolts of lightning among them), the
// missiles' flight and impact billboards, the lingering effects on
// squares, the flash of a blast, the status particles round afflicted
// units, the weather, and the particles' light on the ground. Drawing
// only: nothing here changes the battle or draws from the game's
// generator; every random look comes from the drawing stream.
#pragma once

constexpr int BLASTFILE = 3;  // "blast.trs"

// One emission of effect row `row` at a world point, only while watching;
// a row outside 0..299 is fatal "drawvisfx: bad vf".
void drawvisfx(int row, float x, float y, float z);
// The same at the unit's place (nothing for a unit off the field).
void visfxunit(int unit, int row);
// A bolt of lightning from p toward t: spread s, n steps (2^n particles),
// fading above height f, in the row's size, growth and alpha, colour c and
// particle flags.
void visfxpart(const float p[3], const float t[3], float s, int n, float f, int row, const float c[3], int flags);
// The orb point of orb lightning, (-9999, -9999) until the first.
extern float orbx, orbz;
// The particle flags of a row's flag bits.
int visfxflags(unsigned kind);

// A missile's flight or impact drawn in the step that just ticked it.
void drawmissile(int slot);
// The lingering effects' animation over elapsed 5-ms units: 1 while some
// remain. An entry whose animation ran out is marked ended and no longer
// drawn; only the battle frees entries.
int drawbattlespr(int elapsed);
// The view's flash for a blast kind -3..-8.
void viewflash(int kind);

// Status particles about a unit's point (x, y, z) for monster type mnr: a
// negative type is fatal "bu: bad mnr" / "fsu: bad mnr".
void bu1(float x, float y, float z, int mnr);
void bu2(float x, float y, float z, int mnr, float r, float g, float b);
void bu3(float x, float y, float z, int mnr);
void fsu1(float x, float y, float z, int mnr);
void fsu2(float x, float y, float z, int mnr);
// The decorations of step 5 of a unit's drawing at its point.
void statusdecor(int unit, float x, float y, float z);
// A sea bubble now and then over a unit that breathes (deep sea battles).
void seabubble(int unit, int step, float x, float y, float z);

// The weather's flakes and the bursts of the void for e 5-ms units.
void battleweather(int e);
// The enchantment icons of the battle's land, right to left from x 750.
void drawbattleench();
// The particles' light on the vertices of the rectangle (x0, z0) w x d,
// with light effects on; lightrect of the battle's field.
void lightrect(int x0, int z0, int w, int d);
void lightfield();
// Share of the light sum in the frames so far (for the benchmark).
extern double lightseconds;
