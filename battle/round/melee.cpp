/*
 * Fights out one unit's melee attack on a square. atkman first lets the defenders' passive effects
 * answer, then tries to trample, and only when neither ends the attack goes through the weapons
 * blow by blow: repel, hit roll, weapon chain, retaliation, area links. All steps work directly on
 * the unit table and the grid, and many can kill either side, so deaths are checked again between
 * them. The order of the random draws matters too, as the battle checksum includes the generator's
 * next number.
 */
#include "battle/round/melee.h"

#include <algorithm>

#include "battle/damage/blast.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "battle/damage/damage.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"

namespace {

constexpr int MINDLESS = 50;
constexpr uint32_t BEN_BLESSED = 1u << 0;
constexpr uint32_t BEN_PROPHET = 1u << 25;
constexpr uint32_t BEN_ARMOURPIERCING = 1u << 19;  // every blow pierces armour
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t BEN2_TRAMPLES = 1u << 6;
constexpr uint32_t BEN2_CHARGED = 1u << 21;
constexpr uint32_t BEN2_FIREBURST = 1u << 14;
constexpr uint32_t BEN2_POISONSKIN = 1u << 8;
constexpr uint32_t BEN2_PARALYSING = 1u << 28;
constexpr uint32_t AFF_FRAIL = 1u << 11;
constexpr uint32_t WF_VSSHIELD = 1u << 2;
constexpr uint32_t WF_CHARGE = 1u << 31;
constexpr int REPELNEVER = 4;  // a weapon that repels nothing
constexpr int BLESSFIRE = 292, BLESSDEATH = 448, BLESSOTHER = 291;
constexpr int PATH_FIRE = 0, PATH_ASTRAL = 4, PATH_DEATH = 5;
constexpr int ONCEMARK = -1;  // the slot-3 counter of a once-per-battle weapon that struck

bool dead(int u) { return unit[u].hp <= 0; }

int commanderof(int u)
{
    // The link must hold both ways, so a result of 0 or more can index com directly.
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}

// What the defenders of the square do to one who attacks them: 1 when the
// attack ends here.
bool passives(int u, int x, int y)
{
    // The occupants are copied first, so the loop keeps to those who stood here at the start,
    // whatever the hits do to the grid.
    int occupants[BGSLOTS], n = 0;
    for (int s = 0; s < BGSLOTS && bg[x][y][s] >= 0; s++) occupants[n++] = bg[x][y][s];
    for (int i = 0; i < n; i++) {
        int g = occupants[i];
        int v = getunitfx(g, UFX_PETRIFY, 0);
        // Petrification is certain when the two face each other and otherwise strikes 25 times in
        // 100.
        if (v > 0 && (faceoff(u, g) || rnd(100) < 25)) hitunit(g, u, 999, 2, 4096, v, 3, 0);
        if ((v = getunitfx(g, UFX_EYELOSS, 0)) > 0) hitunit(g, u, 0x80000, 11, 4096, v, 6, 0);
        if ((v = getunitfx(g, 271, 1)) > 0) hitunit(g, u, 2, 11, 4096, v, 4, 0);
        if ((v = getunitfx(g, UFX_ENTANGLE, 0)) > 0) hitunit(g, u, 64, 11, 4096, v, 6, 0);
        if ((v = getunitfx(g, UFX_HORRORMARK, 0)) > 0) hitunit(g, u, 261, 600, 4096, v, 4, 0);
        int awe = getunitfx(g, UFX_AWE, 1);
        // For an animal the stronger of the two awes counts, not their sum.
        if (monster[unit[u].type].mflags & MF_ANIMAL) awe = std::max(awe, getunitfx(g, UFX_ANIMALAWE, 1));
        if (awe > 0) {
            dbgprint2("Trying to strike agains Awe %d (mor %d)\n", awe, getmaxmorale(u));
            int mine = getmaxmorale(u) + openrolls(6, 2);
            // A tie lets the attack through: against awe 3 with both rolls 7, morale 12 gives 19
            // against 20 and fails, while morale 13 goes on.
            if (mine < openrolls(6, 2) + awe + 10) {
                dbgprint2("Awe negated attack\n");
                unit[u].ap = 0;
                unit[u].animkind = 1;
                unit[u].animtime = 50;
                return true;
            }
        }
        if ((v = getunitfx(g, 244, 0)) > 0) hitunit(g, u, 4096, 11, 4096, v, 0, 0);
        if (dead(u)) return true;
    }
    return false;
}

// A large unit tramples a square of smaller ones: it stands among them and
// they are pushed aside. false when it is not large enough.
bool trample(int u, int x, int y)
{
    unitrec &a = unit[u];
    if (!(monster[a.type].mflags & MF_TRAMPLE) && !(a.ben2 & BEN2_TRAMPLES)) return false;
    int occupants[BGSLOTS], n = 0;
    for (int s = 0; s < BGSLOTS && bg[x][y][s] >= 0; s++) occupants[n++] = bg[x][y][s];
    if (n == 0) return false;
    int size = getsize(u), gap = 6;
    for (int i = 0; i < n; i++) {
        int d = size - getsize(occupants[i]);
        // One occupant of equal or greater size refuses the trample, and this is settled before
        // anyone is moved.
        if (d <= 0) return false;
        gap = std::min(gap, d);
    }
    // Everyone leaves the grid before the trampler is placed, so that it finds room at the square;
    // the survivors are then put at or near it.
    for (int i = 0; i < n; i++) bgremove(occupants[i]);
    bgremove(u);
    deploynear(u, x, y);
    for (int i = 0; i < n; i++) {
        int v = occupants[i];
        int attack = openrolls(6, 2) + 2 * size + 8;
        int r = openrolls(6, 2);
        int t = openrolls(6, 3);
        int dmg = 1;
        // A victim that evades still takes 1 point. Otherwise a size 6 trampler with a roll of 7
        // has an attack of 27; protection 14 counts half and a roll of 7 comes off, leaving 13.
        if (getdef(v, 0) - unit[v].fatigue / 10 < t) dmg = std::max(attack - getprot(v) / 2 - r, 1);
        damage(v, dmg, DMG_PHYSICAL, 0);
        if (!dead(v) && unit[v].lnr == batland) deploynear(v, x, y);
        addkill(u, v);
    }
    // Part of the action points comes back, a quarter of the maximum per step of size difference
    // up to three: with a maximum of 12, a difference of 2 returns 6.
    a.ap = (int16_t)(a.ap + std::min(gap, 3) * getmaxap(u, 1) / 4);
    return true;
}

// A blessing's weapon that follows a chain which has none of its own.
int blessweapon(int u, int cur)
{
    const unitrec &a = unit[u];
    if (!(a.ben & (BEN_BLESSED | BEN_PROPHET)) || (a.ben2 & BEN2_GOD)) return 0;
    // The tests on cur keep blessings from repeating: 292 may still be followed by 448, but
    // neither 448 nor 291 by another.
    if (getbless(a.owner, PATH_FIRE) >= 9 && cur != BLESSOTHER && cur != BLESSFIRE && cur != BLESSDEATH) return BLESSFIRE;
    if (getbless(a.owner, PATH_DEATH) >= 9 && cur != BLESSOTHER && cur != BLESSDEATH) return BLESSDEATH;
    return 0;
}

// The weapon chain of a blow that hit; the last weapon used.
int chain(int u, int v, int w, int bonus, bool shieldhit, uint32_t extra)
{
    // The bonus belongs to the first weapon alone; each later link starts from its own damage.
    int cur = w, dmg = weapon[w].dmg + bonus;
    // The count of links stops a chain whose rows lead back to each other.
    for (int links = 0; cur > 0 && cur < MAXWEAPON && links < MAXWEAPON && !dead(v); links++) {
        const weaponrow &r = weapon[cur];
        if (links > 0) dmg = r.dmg;
        if (shieldhit && r.dt != 10 && r.dt != 11 && r.dt != 23) dmg -= getshldprt(v);
        int loc = hitloc(u, v, r.len);
        int h = hitunit(u, v, dmg, r.dt, int(r.wflags | extra), 1, -1, loc);
        int c = commanderof(u);
        // A death gem needs a commander with fewer than 30 gems in all, a victim that is not
        // mindless, and room in the int8_t counter.
        if (dead(v) && c >= 0 && getunitfx(u, UFX_DEATHGEMONKILL, 0) > 0 && nbrofgems(c) < 30 &&
            monster[unit[v].type].mor != MINDLESS && com[c].gems[PATH_DEATH] < INT8_MAX)
            com[c].gems[PATH_DEATH]++;
        addmsunit(v, r.explspr, r.explframes);
        int link = r.secondaryeffect;
        int next = 0;
        // A positive link follows only if hitunit returned more than 0, a negative one regardless.
        // A negative link to an area weapon ends the chain here, and areachain takes it up from
        // the returned weapon.
        if (link > 0 && h > 0) next = link;
        else if (link < 0 && weaponarea(-link) == 0) next = -link;
        else if (link == 0) next = blessweapon(u, cur);
        if (next <= 0) return cur;
        cur = next;
    }
    return cur;
}

// BLOW_NEXTWEAPON drops the remaining blows of this weapon; BLOW_ENDS stops the whole attack.
enum blowend { BLOW_ON, BLOW_NEXTWEAPON, BLOW_ENDS };

// What the struck unit does back. The second benefit word is the one it had
// before the blow.
blowend retaliate(int u, int v, int w, uint32_t ben2)
{
    int len = weapon[w].len;
    // The saved word is tested because the blow itself may have changed the current one. The burst
    // also hits its bearer and is then cleared, so it happens once.
    if (ben2 & BEN2_FIREBURST) {
        hitunit(v, u, 20, 2, 2176, 1, 1, 0);
        if (!dead(v)) hitunit(v, v, 20, 2, 2176, 1, 1, 0);
        unit[v].ben2 &= ~BEN2_FIREBURST;
    }
    if (((ben2 & BEN2_POISONSKIN) || getunitfx(v, UFX_POISONARMOR, 0) > 0) && len <= 1)
        hitunit(v, u, 5, 7, 8320, 0, 0, 0);
    int val;
    if (dead(v) && (val = getunitfx(v, 203, 0)) > 0) hitunit(v, u, 2, 11, 4096, val, 4, 0);
    if (!dead(v) && (unit[v].aff & AFF_FRAIL) && rnd(100) < 50) unit[v].aff |= 1u << 10;
    if (ben2 & BEN2_PARALYSING) {
        int c = commanderof(u);
        // Longer weapons weaken the answer and astral skill strengthens it: length 3 and level 2
        // give 2 - 6 + 12 = 8.
        int o = (c >= 0 ? getpathlvl(c, PATH_ASTRAL) : 0) - 2 * len + 12;
        if (o > 0) hitunit(v, u, o, 66, 135296, 0, 4, 0);
        if (getunitfx(u, UFX_PARALYZED, 0) > 0) return BLOW_NEXTWEAPON;
    }
    // Each point of weapon length takes one off the shield: 8 against length 3 burns for 5, and 3
    // against length 3 does nothing.
    int fire = getunitfx(v, UFX_FIRESHIELD, 0) - len;
    if (fire > 0) {
        hitunit(v, u, fire, 2, 96, 1, 0, 0);
        if (dead(v)) return BLOW_NEXTWEAPON;
    }
    int thorns = getunitfx(v, 222, 0) - len;
    if (thorns > 0) {
        hitunit(v, u, thorns, 2, 64, 1, 5, 0);
        if (dead(v)) return BLOW_NEXTWEAPON;
        hitunit(v, u, 256, 11, 4096, 0, 5, 0);
    }
    return dead(u) ? BLOW_ENDS : BLOW_ON;
}

// The weapons an area blow passes on through its always-links.
void areachain(int u, int x, int y, int last)
{
    for (int links = 0; last > 0 && last < MAXWEAPON && links < MAXWEAPON; links++) {
        const weaponrow &r = weapon[last];
        if (r.range != 0 || r.secondaryeffect >= 0) return;
        // The link is stored negated, so -120 leads to weapon 120. A linked weapon without an area
        // is passed over, but its own link is still followed.
        last = -r.secondaryeffect;
        if (last <= 0 || last >= MAXWEAPON) return;
        const weaponrow &n = weapon[last];
        int area = weaponarea(last);
        if (area <= 0) continue;
        dbgprint2("NextWeapon %s has aoe %d anim %d %d\n", n.name, area, n.explspr, n.explframes);
        blastsquare(u, x, y, n.dmg, area, n.dt, int(n.wflags), n.explspr, n.explframes, 1, -1);
        if (n.explspr >= 0) animmissiles();
    }
}

// v's melee weapons that may repel a blow of w: longer, and not the one
// that never repels.
int repel(int u, int v, int w, int resist, int *result)
{
    const unitrec &d = unit[v];
    if (d.order == 5 || d.order == 3 || isdisabled(v)) return 0;
    int ws[10];
    int n = std::min(meleeweapons(v, ws, 10), 4);
    for (int i = 0; i < n; i++) {
        int s = ws[i];
        if (s == REPELNEVER || weapon[s].len <= weapon[w].len) continue;
        // Each blow already aimed at the defender costs 2: attack 11, roll 7, weapon 1, two
        // earlier blows and fatigue 40 give 11 + 7 + 1 - 4 - 2 + 1 = 14.
        int p = getatt(v) + openrolls(6, 2) + weapon[s].att - 2 * d.atk - d.fatigue / 20 + 1;
        if (p < resist) continue;
        unit[v].animkind = 4;
        unit[v].animtime = (int16_t)(rnd(25) + 25);
        dbgprint2("%s repells %s (%s repelled with %s)\n", monster[d.type].name, monster[unit[u].type].name,
                  weapon[w].name, weapon[s].name);
        int morale = getmaxmorale(u) + openrolls(6, 2);
        // With p 14, resist 12 and a roll of 7 the threshold is 19: an attacker whose morale and
        // roll make 19 is repelled, one with 20 presses on.
        if (openrolls(6, 2) + p - resist + 10 >= morale) {
            // The negative marks never replace a count of hits: -1 overrides 0 and -2, while -2 is
            // set only over 0.
            if (*result <= 0) *result = -1;
            return 1;
        }
        dbgprint2("morale negated repell\n");
        int hurt = getstr(v) + openrolls(6, 2) + weapon[s].dmg;
        if (hurt > getprot(u) + openrolls(6, 2)) {
            dbgprint2("attacker damaged by repell\n");
            if (*result == 0) *result = -2;
            // An attacker who presses on loses at most 1 point here, and the next longer weapon
            // may then try to repel the same blow.
            damage(u, 1, DMG_PHYSICAL, hitloc(v, u, weapon[s].len));
            if (dead(u)) return 2;
        }
    }
    return 0;
}

}  // namespace

int faceoff(int a, int b)
{
    if (a < 0 || b < 0 || a >= MAXUNITS || b >= MAXUNITS) return 0;
    const unitrec &p = unit[a], &q = unit[b];
    // Units in the same column count as facing each other whatever their facing; otherwise the one
    // with the smaller x needs facing 0 and the other facing 1.
    if (p.x == q.x) return 1;
    if (p.x < q.x) return p.facing == 0 && q.facing == 1;
    return p.facing == 1 && q.facing == 0;
}

// Returns the number of weapon blows that hit. Without a hit it is 0, -1 when a blow was repelled,
// or -2 when the attacker was only hurt while pressing on; area blows are not counted.
int atkman(int u, int x, int y)
{
    fatalif(u < 0 || u > highestunit || u >= MAXUNITS, "atkman: bad unr");
    unitrec &a = unit[u];
    fatalif(a.type < 0 || a.type >= MAXMONSTER, "atkman: bad m1");
    fatalif(x < 0 || x >= BGW || y < 0 || y >= BGH, "attackman: bad vic");
    // Fatigue and experience are booked before anything can stop the attack, so an attack ended by
    // awe costs them too.
    a.fatigue = (int16_t)(a.fatigue + getenc(u, 0));
    if (monster[a.type].mor != MINDLESS) a.xp++;
    uint32_t extra = (a.ben & BEN_ARMOURPIERCING) ? 0x40 : 0;

    if (passives(u, x, y)) return 0;
    if (trample(u, x, y)) return 0;

    int result = 0;
    int ws[10];
    int nw = meleeweapons(u, ws, 10);
    for (int wi = 0; wi < nw; wi++) {
        int w = ws[wi];
        const weaponrow &r = weapon[w];
        int n = r.range != 0 ? 0 : r.nratt;
        if (r.ammo == 1) {
            // The mark is kept per unit and set before the first blow, so a miss uses the weapon
            // up as well, and no other weapon with ammo 1 strikes after it.
            if (a.am3 == ONCEMARK) n = 0;
            else if (n > 0) a.am3 = ONCEMARK;
        }
        for (int b = 0; b < n; b++) {
            int area = weaponarea(w);
            int last = w;
            if (area > 0) {
                dbgprint2("Weapon %s has an aoe %d\n", r.name, area);
                blastsquare(u, x, y, r.dmg, area, r.dt, int(r.wflags), r.explspr, r.explframes, 1, -1);
            } else {
                // The target is drawn anew for each blow, since earlier ones may have emptied or
                // changed the square.
                int k = squarecount(x, y);
                if (k == 0) return result;
                int v = bg[x][y][rnd(k)];
                fatalif(v < 0 || v >= MAXUNITS, "attackman: bad vic");
                unitrec &d = unit[v];
                int attack = gwa(u, wi) - a.fatigue / 20 + ((r.wflags & WF_VSSHIELD) && hasshield(v) ? 2 : 0) +
                             openrolls(6, 2);
                // Fatigue weighs twice as much on the defender as on the attacker: at 40 it costs
                // 4 here and 2 in the attack.
                int defence = getdef(v, 0) - d.atk - d.fatigue / 10 + openrolls(6, 2);
                if (getunitfx(v, UFX_CURSEDLUCK, 1) > 0 && rnd(100) < 50) defence -= openroll(6);
                int resist = getdef(u, 0) + openrolls(6, 2);
                int bonus = 0;
                if ((r.wflags & WF_CHARGE) && !(a.ben2 & BEN2_CHARGED)) {
                    // The charge is spent by the first blow with such a weapon, even if it misses
                    // or is repelled. A maximum of 24 action points adds 8 damage.
                    a.ben2 |= BEN2_CHARGED;
                    bonus = getmaxap(u, 1) / 3;
                }
                dbgprint2("%d striking with weapon %s. att%d def%d\n", u, r.name, attack, defence);
                // 0 lets the blow be rolled, 1 loses this blow only, and 2 means the attacker
                // died.
                int rep = repel(u, v, w, resist, &result);
                if (rep == 2) return result;
                if (rep == 0) {
                    int shield = getshlddef(v);
                    // Against defence 15 and shield 4, an attack of 16 hits cleanly, 13 hits the
                    // shield, whose protection is then taken off the damage, and 11 misses.
                    int kind = defence < attack ? 3 : shield > 0 && defence - shield < attack ? 2 : 0;
                    if (kind) {
                        uint32_t before = d.ben2;
                        // The first hit wipes out a negative mark, so -2 becomes 1.
                        result = std::max(result, 0) + 1;
                        last = chain(u, v, w, bonus, kind == 2, extra);
                        blowend e = retaliate(u, v, w, before);
                        if (e == BLOW_ENDS) return result;
                        if (e == BLOW_NEXTWEAPON) break;
                    }
                }
                // Misses and repelled blows count too, making each further blow easier to land;
                // the cap keeps the int8_t from overflowing.
                d.atk = (int8_t)std::min(d.atk + 1, 127);
                if (dead(u)) return result;
            }
            // After a miss last is still w, so an always-link to an area weapon goes off even
            // then.
            areachain(u, x, y, last);
        }
    }
    return result;
}
