// Loss of hit points and death: the one way a unit is hurt or killed, in
// battle and outside it. The protections that may negate a blow (blood
// slaves, mirror images, an ethereal body, luck, mist form, moss body, one
// save, the holy avenger) come first, then the wound and the affliction it
// may leave; a unit brought to 0 hit points then meets the effects that
// may save it or follow its death (Part deathfx.h) before it dies for good.
//
// "During a battle" means batland >= 0: outside one nothing touches the
// battlefield, its lingering effects or its squads' morale, and every draw
// is made as in battle.
#pragma once

// Special bits of a blow.
constexpr int DMG_UNAVOIDABLE = 0x2000;  // disease, starvation, exhaustion, homesickness
constexpr int DMG_PHYSICAL = 0x200000;   // a weapon's blow
// Points that pass most protections, and that kill outright.
constexpr int DMG_OVERWHELMING = 900;
constexpr int DMG_DEADLY = 9000;
constexpr int DMG_KILL = 9999;

// Where the blow being dealt comes from, set by the one dealing it and read
// (then reset to -1) by the next damage: the magic path of a spell (4,
// astral, passes the truly ethereal), and the attacker's death power.
struct dmgcontextrec {
    int source;
    int deathpower;
};
extern dmgcontextrec dmgcontext;

// Takes points from the unit (kinds 3 and 4 never more than its type's base
// hit points). 1 when the unit died, or when its blood slaves took the
// whole blow (it did not die: callers read its hit points); 0 otherwise. A
// negative or dead unit is left alone; a number past the table is fatal
// "damage: bad vic", a unit of no valid type "damage: bad m".
int damage(int unr, int points, int spec, int kind);
// Kills a living unit outright.
int killunit(int unr);
