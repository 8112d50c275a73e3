// Missiles: arrows, stones and spell bolts in flight over the battlefield.
// They belong to the battle itself: making one draws two numbers from the
// game's generator, and the hit it carries lands when its flight ends,
// whether anyone watches or not.
#pragma once

#include <cstdint>

constexpr int MAXMISSILES = 2000;
constexpr int MS_LANDED = 10000;  // state of a missile whose hit is due

struct missilerec {
    int16_t sprite;      // < 10000 blast sprite, >= 10000 effect row + 10000, < 0 lands at once
    int16_t frames;
    int16_t counter;     // animation ticks
    int16_t sx, sy, tx, ty;
    int16_t mirrored;
    int16_t jx, jy;      // offset inside the target square, 1/32 of a square
    int16_t arc;
    int16_t impact;      // shown after landing; -1 nothing
    int16_t duration;    // of the impact, in 20 ticks; 0 frees the slot at landing
    int16_t weapon;      // hit applied at the target on landing, 0 none
    int16_t spell;       // battle spell applied at the target on landing, 0 none
    int16_t splval;
    int16_t owner;       // side credited with the hit; -1 the shooter's
    int32_t shooter;     // unit, -1 none
    int32_t state;       // -1 free, < 10000 ticks flown, 10000 landed, > 10000 impact
    int32_t speed;       // 1..3 steps of flight per tick of the pool
    float timer;         // seconds until the effect row is emitted again
};
extern missilerec missile[MAXMISSILES];
extern int hghmissile;  // -1 empty

int addms(int sx, int sy, int tx, int ty, int arc, int sprite, int frames, int impact, int duration, int speed);
int addmw(int sx, int sy, int tx, int ty, int arc, int sprite, int frames, int impact, int duration, int shooter,
          int weapon, int spell, int owner, int speed);
// A spell flying from the caster's square; fatal "addmvspl: bad unr" or
// "addmvspl: bad spellnr" for numbers outside the tables.
int addmvspl(int caster, int splnr, int value, int tx, int ty, int owner);
// An impact shown on a square, or on a unit where it stands.
void addmssq(int x, int y, int impact, int duration);
void addmsunit(int unr, int impact, int duration);
// Flies every missile until all have landed and finished: 0 when there was
// none, else 1; the pool is empty afterwards. With missilejump the steps
// in which nothing lands are taken at once (the same landings in the same
// order; off for the plain form the replay tests compare with).
int animmissiles();
extern bool missilejump;
// One tick of one missile in one pass: 1 when it was active.
int tickspr(int slot, int ticks, int draw, int pass);
// The calls of tickspr so far (for measurement; nothing reads it).
extern long ticksprs;
void clearmissiles();
