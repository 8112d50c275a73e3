// A unit's own four effect attribute slots as battles, spells and events
// change them, and the reset of what lasts only for one battle.
#pragma once

// Sets attribute id in the unit's own slots: a slot already holding the id
// gets the value added (add != 0) or keeps the larger of the old and the new
// value (add == 0); otherwise the first slot whose id or value is 0 takes the
// id and the value. The stored value is kept within the 16-bit range. Returns
// the slot 0..3, or -1 for a unit outside the table, an id outside 1..32767
// or when no slot is free.
// An attribute is removed by adding its negated value.
int addunitfx(int unr, int id, int value, int add);

// Keeps only the lasting affliction and blessing bits of a unit and removes
// the positive own values of the battle resistances (blood vengeance, fire,
// poison, cold, shock). Units outside 0..99999 are ignored.
void clrbtlfx(int unr);

// The bits of each word that survive clrbtlfx.
constexpr unsigned AFF_LASTING = 0xc7fc1407u;   // 0-2, 10, 12, 18-26, 30, 31
constexpr unsigned BEN_LASTING = 0x02000000u;   // 25 (prophet)
constexpr unsigned BEN2_LASTING = 0x04c00400u;  // 10, 22, 23, 26

// One effect on one unit, by attacker a (-1 none): effect codes, spec bits,
// power and path as battle spells and weapons carry them; location -1 an
// area hit (whole protection, the head for mind-affecting ones), 0 a
// random part of the body, 1..4 head, body, arms, legs. What the effect
// did (the damage dealt, 1 for most others), 0 for nothing. A victim above
// 99999 is fatal "hitunit: bad vic", an attacker above it "hitunit: bad
// unr", a victim of no valid type "hitunit: bad m".
int hitunit(int a, int v, int dmg, int effect, int spec, int power, int path, int location);
// A commander's own unit that killed v counts one more kill.
void addkill(int a, int v);
// The vengeance of a killed blessed unit's god on its killer: with flag set
// and v dead, a killer who fails his magic resistance is cursed, and may
// be marked for the horrors.
void bloodvengeance(int a, int v, int flag);
