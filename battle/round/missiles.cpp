#include "battle/round/missiles.h"

#include <cstdlib>

#include "battle/damage/blast.h"
#include "core/state/btlstate.h"
#include "battle/setup/grid.h"
#include "battle/spells/spellhit.h"
#include "battle/view/btlview.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/weapon.h"
#include "core/state/armies.h"
#include "core/state/units.h"

missilerec missile[MAXMISSILES];
int hghmissile = -1;

constexpr int SPELLFX_MISSILESPEED = 302;  // spell attribute: 1..3

void clearmissiles() { hghmissile = -1; }

static int newmissile(const char *full, int sx, int sy, int tx, int ty)
{
    if (hghmissile >= MAXMISSILES - 1) {
        dbgprint1("%s", full);
        return -1;
    }
    int i = ++hghmissile;
    missilerec &m = missile[i];
    m = missilerec{};
    m.sx = (int16_t)sx;
    m.sy = (int16_t)sy;
    m.tx = (int16_t)tx;
    m.ty = (int16_t)ty;
    m.mirrored = tx > sx;
    m.jx = (int16_t)(rnd(7) - 3);
    m.jy = (int16_t)(rnd(7) - 3);
    m.owner = -1;
    m.shooter = -1;
    return i;
}

// The flight starts; a missile without a sprite lands at its first tick.
// A speed outside 1..3 (a mod's spell value) is taken as the nearest one,
// so that every missile lands and its hit is applied.
static void launch(missilerec &m)
{
    if (m.speed < 1) m.speed = 1;
    if (m.speed > 3) m.speed = 3;
    m.state = m.sprite < 0 ? MS_LANDED : 0;
    m.counter = 0;
    m.timer = 0;
}

// The flight and the impact of a new missile; it starts flying.
static void fly(missilerec &m, int arc, int sprite, int frames, int impact, int duration, int speed)
{
    m.arc = (int16_t)arc;
    m.sprite = (int16_t)sprite;
    m.frames = (int16_t)frames;
    m.impact = (int16_t)impact;
    m.duration = (int16_t)duration;
    m.speed = speed;
    launch(m);
}

int addms(int sx, int sy, int tx, int ty, int arc, int sprite, int frames, int impact, int duration, int speed)
{
    int i = newmissile("addms: out of spr\n", sx, sy, tx, ty);
    if (i >= 0) fly(missile[i], arc, sprite, frames, impact, duration, speed);
    return i;
}

int addmw(int sx, int sy, int tx, int ty, int arc, int sprite, int frames, int impact, int duration, int shooter,
          int weapon, int spell, int owner, int speed)
{
    int i = newmissile("addmw: out of spr\n", sx, sy, tx, ty);
    if (i < 0) return -1;
    missilerec &m = missile[i];
    m.shooter = shooter;
    m.weapon = (int16_t)weapon;
    m.spell = (int16_t)spell;
    m.owner = (int16_t)owner;
    fly(m, arc, sprite, frames, impact, duration, speed);
    return i;
}

int addmvspl(int caster, int splnr, int value, int tx, int ty, int owner)
{
    fatalif(caster < 0 || caster > highestunit || caster >= MAXUNITS, "addmvspl: bad unr");
    fatalif(splnr < 0 || splnr > 5000 || splnr >= MAXSPELL, "addmvspl: bad spellnr");
    const unitrec &c = unit[caster];
    int i = newmissile("addmspell: out of spr\n", c.x, c.y, tx, ty);
    if (i < 0) return -1;
    missilerec &m = missile[i];
    m.splval = (int16_t)value;
    m.spell = (int16_t)splnr;
    m.owner = (int16_t)owner;
    m.shooter = caster;
    int s = spellfx(splnr, SPELLFX_MISSILESPEED);
    fly(m, 1, spell[splnr].flightspr, spell[splnr].flightframes, -1, 0, s != 0 ? s : 1);
    return i;
}

void addmssq(int x, int y, int impact, int duration)
{
    if (x < 0 || y < 0 || impact < 0 || duration <= 0) return;
    addms(x, y, x, y, 0, -1, 0, impact, duration, 1);
}

void addmsunit(int unr, int impact, int duration)
{
    if (unr < 0 || unr >= MAXUNITS || impact < 0 || duration < 1) return;
    const unitrec &u = unit[unr];
    if (u.x < 0 || u.y < 0 || u.x >= BGW || u.y >= BGH) return;
    int i = addms(u.x, u.y, u.x, u.y, 0, -1, 0, impact, duration, 1);
    if (i < 0) return;
    int n = squarecount(u.x, u.y), slot = 0;
    while (slot < n && bg[u.x][u.y][slot] != unr) slot++;
    int ox, oy;
    slotpos(n, slot, &ox, &oy);
    missile[i].jx = (int16_t)(ox - 16);
    missile[i].jy = (int16_t)(oy - 16);
}

// The weapons a landing applies: its own and each reached through the
// secondary-effect links. A chain that comes round to a weapon again (a mod
// can write one) ends after as many links as there are weapons.
static void landweapons(const missilerec &m)
{
    int w = m.weapon;
    for (int links = 0; w != 0 && links < MAXWEAPON; links++) {
        if (w < 0 || w >= MAXWEAPON) break;
        const weaponrow &r = weapon[w];
        blastoverowner = m.owner;
        blastsquare(m.shooter, m.tx, m.ty, r.dmg, weaponarea(w), r.dt, int(r.wflags), r.explspr, r.explframes, 1, -1);
        w = abs(r.secondaryeffect);
    }
}

long ticksprs = 0;

int tickspr(int slot, int ticks, int draw, int pass)
{
    ticksprs++;
    fatalif(slot < 0 || slot >= MAXMISSILES, "tickspr: bad ms");
    missilerec &m = missile[slot];
    if (m.state < 0 || pass > m.speed) return 0;
    if (m.state < MS_LANDED) {
        m.state += ticks;
        int d = abs(m.tx - m.sx) + abs(m.ty - m.sy);
        if (m.sprite >= 0 && m.sprite < 10000) {
            m.counter = (int16_t)(m.counter + ticks);
            if (m.counter / 32 >= m.frames) m.counter = 0;
        } else if (m.sprite >= 10000) {
            m.timer -= 0.005f * ticks;
        }
        // The view draws the missile where this tick has brought it; an
        // effect missile emits when its timer has run out.
        if (draw && btlstate.watching && btlview.missile) btlview.missile(slot);
        if (32 * d < m.state) m.state = MS_LANDED;
    }
    if (m.state == MS_LANDED) {
        // The slot leaves the landed state before its hit: a hit that flies
        // the missiles itself (a death blast) must not land this one again.
        m.state = m.duration < 1 ? -1 : MS_LANDED + 1;
        m.timer = 0;
        missilerec hit = m;
        landweapons(hit);
        if (hit.spell > 0) mspellhit(unit2com(hit.shooter), hit.spell, hit.splval, hit.tx, hit.ty);
        return 1;
    }
    if (m.state > MS_LANDED) {
        if (m.impact >= 10000) m.timer -= 0.005f * ticks;
        if (draw && btlstate.watching && btlview.missile) btlview.missile(slot);
        m.state += ticks;
        if (m.state - (MS_LANDED + 1) >= 20 * m.duration) m.state = -1;
    }
    return 1;
}

bool missilejump = true;

namespace {

// The ticks a missile flies in one step of the pool: one in each of the
// three passes up to its speed.
int ticksperstep(const missilerec &m) { return m.speed < 0 ? 0 : m.speed > 3 ? 3 : m.speed; }

// The animation counter after t ticks, as tickspr moves it one at a time.
int16_t countafter(int counter, int frames, long t)
{
    if (t <= 0) return (int16_t)counter;
    if (frames <= 0) return 0;
    long period = 32L * frames;
    if (counter >= period) return (int16_t)((t - 1) % period);
    return (int16_t)((counter + t) % period);
}

// Steps of the pool that pass before the step in which some missile lands:
// -1 when none is in flight.
long stepsbeforelanding()
{
    long best = -1;
    for (int slot = 0; slot <= hghmissile && slot < MAXMISSILES; slot++) {
        const missilerec &m = missile[slot];
        int v = ticksperstep(m);
        if (m.state < 0 || m.state > MS_LANDED || v == 0) continue;
        long steps = 0;  // one landed already lands in the next step
        if (m.state < MS_LANDED) {
            long d = abs(m.tx - m.sx) + abs(m.ty - m.sy);
            long ticks = 32 * d - m.state + 1;
            if (ticks < 1) ticks = 1;
            steps = (ticks + v - 1) / v - 1;
        }
        if (best < 0 || steps < best) best = steps;
    }
    return best;
}

// Every missile n steps on, none of them landing: what those steps would
// leave of each, the visual counters and timers too.
void skipsteps(long n)
{
    for (int slot = 0; slot <= hghmissile && slot < MAXMISSILES; slot++) {
        missilerec &m = missile[slot];
        long t = n * ticksperstep(m);
        if (m.state < 0 || t == 0) continue;
        if (m.state < MS_LANDED) {
            if (m.sprite >= 0 && m.sprite < 10000) m.counter = countafter(m.counter, m.frames, t);
            else if (m.sprite >= 10000)
                for (long i = 0; i < t; i++) m.timer -= 0.005f;
            m.state += int32_t(t);
        } else if (m.state > MS_LANDED) {
            long left = 20L * m.duration - (m.state - (MS_LANDED + 1));  // ticks until it is freed
            long run = t < left ? t : left;
            if (m.impact >= 10000)
                for (long i = 0; i < run; i++) m.timer -= 0.005f;
            if (t >= left) m.state = -1;
            else m.state += int32_t(t);
        }
    }
}

// One step of the pool: every slot in order, three passes each.
bool onestep(int draw = 0)
{
    bool active = false;
    // The bound is read again at every slot: a hit may add missiles, and
    // a hit that flies them all itself leaves the pool empty.
    for (int slot = 0; slot <= hghmissile; slot++)
        for (int pass = 1; pass <= 3; pass++)
            if (tickspr(slot, 1, draw, pass)) active = true;
    return active;
}

// The clock the steps follow, scaled by the battle's speed: the view's, or
// one the view keeps for the missiles (see btlview.msclock).
int64_t scaledclock()
{
    int speed = btlstate.speed > 0 ? btlstate.speed : 100;
    uint32_t now = btlstate.watching && btlview.msclock ? btlview.msclock() : viewclock();
    return int64_t(now) * speed / 100;
}

bool canshow() { return btlstate.watching && btlview.msscene && btlview.msframe; }

// The plain steps, drawn while watched: each step 5 ms of the scaled clock,
// drawn only when the animation is not behind it (never more than 250 ms
// behind). Which steps are drawn changes nothing but the picture. Under a
// clock that only the missiles' frames move on, each frame stands for the
// steps of its time and nothing waits.
void watchedsteps()
{
    int64_t start = scaledclock(), offset = 0;
    // A scaled clock that went back (the speed lowered in a frame, or
    // another clock taken over) paces on from where it is, rather than
    // waiting for the time the faster one had reached.
    auto scaled = [&start, &offset] {
        int64_t now = scaledclock();
        if (now < start + offset - 5) start = now - offset;
        return now;
    };
    for (;;) {
        if (!canshow()) {
            // Left the view in the middle: the rest is flown unseen.
            while (onestep()) {
            }
            return;
        }
        int64_t now = scaled();
        if (now - start - offset > 250) start = now - offset - 250;
        offset += 5;
        bool draw = now - start < offset;
        if (draw) btlview.msscene();
        bool active = onestep(draw ? 1 : 0);
        if (draw && canshow()) {
            btlview.msframe();
            int64_t after = scaled();
            int64_t ahead = start + offset - after;
            int speed = btlstate.speed > 0 ? btlstate.speed : 100;
            if (ahead > 0) viewwait(viewclock(), int(ahead * 100 / speed));
        }
        if (!active) return;
    }
}

}  // namespace

int animmissiles()
{
    if (hghmissile < 0) return 0;
    if (canshow()) {
        watchedsteps();
        clearmissiles();
        return 1;
    }
    if (!missilejump) {
        while (onestep()) {
        }
        clearmissiles();
        return 1;
    }
    // The steps in which nothing lands change nothing anyone reads before
    // the next landing: they are taken at once, and the step of the
    // landing is flown as it comes. Once nothing is in flight, only impacts
    // fade and nothing lands any more.
    for (;;) {
        long n = stepsbeforelanding();
        if (n < 0) break;
        if (n > 0) skipsteps(n);
        if (!onestep()) break;
    }
    clearmissiles();
    return 1;
}
