// Draws every unit type of the built-in content and every nation's flag:
// the army archives "army.trs" ... "army12.trs" (archives 11-22) and
// "flag.trs" (archive 8): genarmy <data directory>.
//
// A type's sprite number n (its content row's `sprite`) shows it standing;
// n + 1 shows it attacking. The numbers run across the army archives as the
// program's army numbering splits them (armybase below); numbers no type
// uses hold an empty one-pixel sprite. The figure tells the type's kind at
// a glance: its size, a mount, wings, a fish's tail, a beast's body, undead
// bone or a demon's red, and the weapon it fights with (pole, blade, axe,
// club, bow, sling, staff or its own claws), in the colours of the first
// nation that recruits it (the independents' grey in homespun tones
// otherwise). Figures face left.
//
// Flag frame 0 is the neutral flag; frame nation + 1 is that nation's, in
// its content colour with a pattern of its own.
//
// "item.trs" (archive 2) holds a picture for every item picture number of
// the content (an item row's `pic`); numbers no item uses are empty.
// "build.trs" (archive 5) holds a temple picture for every nation's temple
// picture number (attribute 138); the rest are empty.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/dbg.h"
#include "core/content/armor.h"
#include "core/content/content.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/weapon.h"
#include "tools/gendata/paint.h"

namespace {

// The first army number of each army archive (archive 11 + index); the
// last archive runs to the end of the sprite table.
constexpr int ARMYFILES = 12;
constexpr int MAXITEMPICTURES = 500;  // the sprites an archive's textures hold
constexpr int MAXTEMPLEPICTURES = 1000;
constexpr int armybase[ARMYFILES + 1] = {0, 308, 520, 786, 990, 1262, 1588, 1906, 2086, 2486, 2782, 3200, 3700};
const char *armyname[ARMYFILES] = {"army.trs",  "army2.trs", "army3.trs",  "army4.trs",  "army5.trs",  "army6.trs",
                                   "army7.trs", "army8.trs", "army9.trs", "army10.trs", "army11.trs", "army12.trs"};

enum Arm { NONE, POLE, BLADE, SHORT, AXE, CLUB, BOW, CROSSBOW, SLING, STAFF, NATURAL };

bool has(const char *name, const char *word)
{
    std::string n = name, w = word;
    for (char &c : n) c = char(tolower(c));
    return n.find(w) != std::string::npos;
}

Arm armof(int w)
{
    if (w <= 0 || w >= MAXWEAPON) return NONE;
    const char *n = weapon[w].name;
    if (has(n, "crossbow")) return CROSSBOW;
    if (has(n, "bow")) return BOW;
    if (has(n, "sling")) return SLING;
    if (has(n, "staff") || has(n, "rod")) return STAFF;
    for (const char *k : {"spear", "lance", "pike", "trident", "halberd", "javelin", "glaive", "harpoon"})
        if (has(n, k)) return POLE;
    if (has(n, "axe")) return AXE;
    for (const char *k : {"mace", "club", "hammer", "flail", "morning", "maul"})
        if (has(n, k)) return CLUB;
    for (const char *k : {"dagger", "knife", "kris", "sickle"})
        if (has(n, k)) return SHORT;
    for (const char *k : {"sword", "blade", "khopesh", "tulwar", "scimitar", "falchion", "sabre", "saber"})
        if (has(n, k)) return BLADE;
    for (const char *k : {"bite", "claw", "gore", "crush", "tentacle", "fist", "drain", "touch", "sting", "hoof",
                          "tail", "kick", "beak", "talon", "grab", "slam", "tusk", "horn", "breath"})
        if (has(n, k)) return NATURAL;
    const weaponrow &r = weapon[w];
    if (r.range > 0 || r.range == -1 || r.range == -2) return BOW;
    return r.len >= 3 ? POLE : BLADE;
}

struct Look {
    int size;
    bool mounted, beast, flying, aquatic, undead, ethereal, demon, immobile, stone, robe, female;
    bool shield, helmet, metal;
    Arm arm;
    Col cloth, trim, skin, fur;
    uint32_t seed;
};

Look lookof(int m, const Col &cloth)
{
    const monsterrow &r = monster[m];
    Look k{};
    k.size = std::clamp(int(r.size), 1, 6);
    uint32_t f = r.mflags;
    k.mounted = f & MF_MOUNTED;
    k.beast = (f & MF_ANIMAL) && !k.mounted;
    k.flying = f & MF_FLYING;
    k.aquatic = (f & MF_AQUATIC) && !k.mounted;
    k.undead = f & MF_UNDEAD;
    k.ethereal = f & MF_ETHEREAL;
    k.demon = f & MF_DEMON;
    k.immobile = f & MF_IMMOBILE;
    k.stone = f & MF_INANIMATE;
    k.female = f & MF_FEMALE;
    k.seed = uint32_t(m) * 7919u + 17;
    // The weapon it is seen with: a missile weapon first, then the first
    // worn one, then its own body.
    k.arm = NONE;
    for (int i = 0; i < MONWPN && r.weapons[i]; i++) {
        Arm a = armof(r.weapons[i]);
        if (a == BOW || a == CROSSBOW || a == SLING) {
            k.arm = a;
            break;
        }
        if (k.arm == NONE || (k.arm == NATURAL && a != NATURAL)) k.arm = a;
    }
    for (int i = 0; i < MONARM; i++) {
        int a = r.armors[i];
        if (a <= 0 || a >= MAXARMOR) continue;
        if (armor[a].type == ARMTYPE_SHIELD) k.shield = true;
        if (armor[a].type == ARMTYPE_HELMET) k.helmet = true;
        if (armor[a].type == ARMTYPE_BODY) {
            if (has(armor[a].name, "robe")) k.robe = true;
            if (has(armor[a].name, "mail") || has(armor[a].name, "plate") || has(armor[a].name, "scale")) k.metal = true;
        }
    }
    k.cloth = cloth;
    k.trim = mix(cloth, rgb(0.1f, 0.08f, 0.06f), 0.45f);
    Rng rng(k.seed);
    float tone = rng.next();
    k.skin = mix(rgb(0.92f, 0.74f, 0.60f), rgb(0.55f, 0.38f, 0.26f), tone * 0.8f);
    k.fur = mix(rgb(0.50f, 0.36f, 0.22f), rgb(0.46f, 0.46f, 0.44f), rng.next());
    if (k.undead) k.skin = k.fur = rgb(0.86f, 0.83f, 0.70f);
    if (k.ethereal) k.skin = k.fur = rgb(0.72f, 0.80f, 0.88f);
    if (k.demon) k.skin = k.fur = rgb(0.72f, 0.16f, 0.12f);
    if (k.stone) k.skin = k.fur = rgb(0.56f, 0.54f, 0.50f);
    return k;
}

// The canvas side for a size: big beings get bigger sprites.
int sideof(const Look &k) { return std::clamp(12 + 6 * k.size + (k.mounted ? 6 : 0), 18, 48); }

const Col IRON = rgb(0.66f, 0.68f, 0.72f), WOOD = rgb(0.50f, 0.34f, 0.18f), GOLD = rgb(0.86f, 0.70f, 0.30f),
          BONE = rgb(0.90f, 0.88f, 0.78f);

// Drawing in units of the canvas side, (0, 0) the top left.
struct Pen {
    Canvas &c;
    float s;
    void circle(float x, float y, float r, Col col, float light = 0.35f) { c.circle(x * s, y * s, r * s, col, light); }
    void ellipse(float x, float y, float rx, float ry, Col col, float light = 0.35f)
    {
        c.ellipse(x * s, y * s, rx * s, ry * s, col, light);
    }
    void box(float x0, float y0, float x1, float y1, Col col, float round = 0, float light = 0.2f)
    {
        c.box(x0 * s, y0 * s, x1 * s, y1 * s, col, round * s, light);
    }
    void line(float ax, float ay, float bx, float by, float r, Col col)
    {
        c.stroke(ax * s, ay * s, bx * s, by * s, std::max(r * s, 0.7f), col);
    }
    void poly(std::vector<std::pair<float, float>> p, Col col, float light = 0.2f)
    {
        for (auto &q : p) q.first *= s, q.second *= s;
        c.polygon(p, col, light);
    }
};

// The weapon in a hand at (hx, hy); attack swings or levels it.
void weapon(Pen &p, Arm a, float hx, float hy, bool attack)
{
    switch (a) {
    case POLE:
        if (attack) {
            p.line(hx + 0.22f, hy, hx - 0.40f, hy - 0.02f, 0.022f, WOOD);
            p.poly({{hx - 0.40f, hy - 0.05f}, {hx - 0.50f, hy - 0.02f}, {hx - 0.40f, hy + 0.01f}}, IRON);
        } else {
            p.line(hx + 0.02f, hy + 0.38f, hx - 0.04f, hy - 0.36f, 0.022f, WOOD);
            p.poly({{hx - 0.07f, hy - 0.36f}, {hx - 0.045f, hy - 0.48f}, {hx - 0.01f, hy - 0.36f}}, IRON);
        }
        break;
    case BLADE:
    case SHORT: {
        float len = a == BLADE ? 0.26f : 0.13f;
        if (attack) {
            p.line(hx, hy, hx - len * 0.8f, hy - len * 0.7f, 0.028f, IRON);
        } else {
            p.line(hx, hy, hx - len * 0.3f, hy + len, 0.026f, IRON);
        }
        p.line(hx - 0.04f, hy - 0.01f, hx + 0.04f, hy + 0.01f, 0.018f, GOLD);
        break;
    }
    case AXE:
    case CLUB: {
        float tx = attack ? hx - 0.18f : hx - 0.06f, ty = attack ? hy - 0.22f : hy - 0.26f;
        p.line(hx + 0.02f, hy + 0.05f, tx, ty, 0.022f, WOOD);
        if (a == AXE)
            p.poly({{tx - 0.01f, ty - 0.06f}, {tx - 0.10f, ty - 0.03f}, {tx - 0.10f, ty + 0.07f}, {tx, ty + 0.05f}},
                   IRON);
        else
            p.circle(tx, ty, 0.055f, attack ? rgb(0.45f, 0.42f, 0.40f) : rgb(0.40f, 0.30f, 0.20f));
        break;
    }
    case BOW:
    case CROSSBOW:
        if (a == CROSSBOW) {
            p.line(hx + 0.10f, hy, hx - 0.10f, hy, 0.025f, WOOD);
            p.line(hx - 0.08f, hy - 0.09f, hx - 0.08f, hy + 0.09f, 0.018f, IRON);
            if (attack) p.line(hx - 0.08f, hy, hx - 0.26f, hy, 0.012f, BONE);
        } else {
            float x = hx - 0.02f;
            p.c.shape((x - 0.12f) * p.s, (hy - 0.24f) * p.s, (x + 0.02f) * p.s, (hy + 0.24f) * p.s,
                      [&](float px, float py) {
                          return std::fabs(sdellipse(px, py, (x + 0.02f) * p.s, hy * p.s, 0.12f * p.s, 0.22f * p.s)) -
                                 std::max(0.02f * p.s, 0.6f) + std::max(0.0f, px - (x + 0.02f) * p.s);
                      },
                      [](float, float) { return WOOD; });
            p.line(x + 0.02f, hy - 0.22f, attack ? x + 0.16f : x + 0.02f, hy, 0.008f, BONE);
            p.line(x + 0.02f, hy + 0.22f, attack ? x + 0.16f : x + 0.02f, hy, 0.008f, BONE);
            if (attack) p.line(x + 0.16f, hy, x - 0.16f, hy, 0.012f, WOOD);
        }
        break;
    case SLING:
        p.line(hx, hy, attack ? hx + 0.06f : hx - 0.02f, attack ? hy - 0.22f : hy + 0.16f, 0.01f, WOOD);
        p.circle(attack ? hx + 0.06f : hx - 0.02f, attack ? hy - 0.22f : hy + 0.16f, 0.03f, rgb(0.5f, 0.5f, 0.5f));
        break;
    case STAFF:
        p.line(hx + 0.02f, hy + 0.36f, hx - 0.02f, hy - 0.34f, 0.022f, WOOD);
        p.circle(hx - 0.02f, hy - 0.36f, attack ? 0.06f : 0.04f, attack ? rgb(0.75f, 0.9f, 1.0f) : rgb(0.5f, 0.6f, 0.9f));
        break;
    default: break;
    }
}

void wings(Pen &p, const Look &k, float x, float y, float span, bool attack)
{
    Col w = k.demon || k.undead ? lit(k.skin, 0.6f) : rgb(0.90f, 0.88f, 0.82f);
    float lift = attack ? 0.12f : 0.0f;
    p.poly({{x, y}, {x + span, y - 0.18f - lift}, {x + span * 0.8f, y + 0.12f - lift}}, w, 0.3f);
    p.poly({{x, y}, {x - span * 0.7f, y - 0.16f - lift}, {x - span * 0.5f, y + 0.10f - lift}}, lit(w, 0.8f), 0.3f);
}

// A person (or a thing shaped like one): feet at y 0.94, head near 0.2.
void person(Pen &p, const Look &k, bool attack, float ox, float oy, float scale, bool seated)
{
    // Bigger beings stand bulkier in their larger sprites.
    float bulk = seated ? 1 : std::clamp(1 + 0.12f * (k.size - 2), 1.0f, 1.45f);
    auto X = [&](float v) { return ox + (v - 0.5f) * scale * bulk + 0.5f; };
    auto Y = [&](float v) { return oy + (v - 0.5f) * scale + 0.5f; };
    float t = scale * bulk;
    float lean = attack ? -0.03f : 0;
    Col body = k.metal ? mix(IRON, k.cloth, 0.35f) : k.cloth;
    if (k.stone) body = lit(k.skin, 0.9f);
    if (k.undead && !k.metal) body = mix(k.cloth, rgb(0.35f, 0.33f, 0.30f), 0.6f);
    if (k.flying) wings(p, k, X(0.55f), Y(0.40f), 0.32f * t, attack);
    // Legs, a robe or a fish's tail.
    if (!seated) {
        if (k.aquatic) {
            p.poly({{X(0.40f), Y(0.60f)}, {X(0.60f), Y(0.60f)}, {X(0.56f), Y(0.84f)}, {X(0.48f), Y(0.88f)}},
                   mix(k.skin, rgb(0.2f, 0.6f, 0.5f), 0.6f));
            p.poly({{X(0.48f), Y(0.86f)}, {X(0.36f), Y(0.96f)}, {X(0.62f), Y(0.94f)}},
                   mix(k.skin, rgb(0.2f, 0.6f, 0.5f), 0.5f));
        } else if (k.robe || k.ethereal) {
            p.poly({{X(0.42f), Y(0.50f)}, {X(0.58f), Y(0.50f)}, {X(0.66f), Y(0.94f)}, {X(0.34f), Y(0.94f)}}, body, 0.3f);
        } else {
            float step = attack ? 0.08f : 0.04f;
            p.line(X(0.47f), Y(0.62f), X(0.47f - step), Y(0.92f), 0.045f * t, k.trim);
            p.line(X(0.54f), Y(0.62f), X(0.55f + step), Y(0.92f), 0.045f * t, lit(k.trim, 0.8f));
        }
    }
    // The arm behind, the body, the head.
    p.line(X(0.56f), Y(0.38f), X(0.60f), Y(0.56f), 0.035f * t, lit(k.skin, 0.8f));
    p.box(X(0.39f + lean), Y(0.32f), X(0.61f + lean), Y(0.64f), body, 0.06f * t, 0.3f);
    p.box(X(0.39f + lean), Y(0.56f), X(0.61f + lean), Y(0.60f), k.trim, 0, 0);
    float hx = X(0.49f + lean * 2), hy = Y(0.22f);
    p.circle(hx, hy, 0.085f * t, k.skin);
    if (k.demon) {
        p.poly({{hx - 0.06f * t, hy - 0.05f * t}, {hx - 0.09f * t, hy - 0.15f * t}, {hx - 0.02f * t, hy - 0.07f * t}},
               rgb(0.2f, 0.15f, 0.1f));
        p.poly({{hx + 0.06f * t, hy - 0.05f * t}, {hx + 0.08f * t, hy - 0.15f * t}, {hx + 0.02f * t, hy - 0.07f * t}},
               rgb(0.2f, 0.15f, 0.1f));
    }
    if (k.helmet) p.poly({{hx - 0.09f * t, hy}, {hx, hy - 0.10f * t}, {hx + 0.09f * t, hy}}, IRON, 0.3f);
    else if (k.female) p.line(hx + 0.05f * t, hy - 0.04f * t, hx + 0.08f * t, hy + 0.10f * t, 0.03f * t, k.trim);
    p.circle(hx - 0.04f * t, hy - 0.005f * t, std::max(0.014f * t, 0.02f), k.undead ? rgb(0.1f, 0.1f, 0.1f) : rgb(0.15f, 0.1f, 0.1f), 0);
    // The arm in front with the weapon, and the shield.
    float ax = X(attack ? 0.28f : 0.40f), ay = Y(attack ? 0.38f : 0.50f);
    if (k.arm == BOW || k.arm == CROSSBOW) ax = X(0.30f), ay = Y(0.42f);
    p.line(X(0.46f + lean), Y(0.38f), ax, ay, 0.035f * t, k.skin);
    if (k.arm == NATURAL || k.arm == NONE) {
        if (attack)
            for (int i = -1; i <= 1; i++) p.line(ax, ay, ax - 0.06f * t, ay + i * 0.03f * t, 0.012f * t, BONE);
    } else {
        // Weapons are drawn to the figure's height about its hand.
        Pen w{p.c, p.s * scale};
        weapon(w, k.arm, ax / scale, ay / scale, attack);
    }
    if (k.shield && k.arm != BOW && k.arm != CROSSBOW) {
        float sx = X(attack ? 0.40f : 0.36f), sy = Y(0.48f);
        p.ellipse(sx, sy, 0.085f * t, 0.12f * t, lit(k.trim, 1.2f), 0.35f);
        p.ellipse(sx, sy, 0.055f * t, 0.085f * t, k.cloth, 0.35f);
    }
}

// A four-legged body facing left: a horse under a rider, or a beast.
void quadruped(Pen &p, const Look &k, bool attack, bool horse)
{
    Col fur = horse ? rgb(0.46f, 0.32f, 0.20f) : k.fur;
    if (horse && k.undead) fur = BONE;
    float by = horse ? 0.62f : 0.64f;
    float reach = attack ? 0.06f : 0;
    if (k.flying && !horse) wings(p, k, 0.55f, by - 0.08f, 0.34f, attack);
    for (int i = 0; i < 4; i++) {
        float x = 0.28f + 0.15f * i + (i < 2 ? -reach : 0);
        float foot = attack && i < 2 ? -0.05f : 0.0f;
        p.line(x, by + 0.05f, x + (i % 2 ? 0.02f : -0.02f), 0.93f + foot, 0.035f, lit(fur, i % 2 ? 0.8f : 0.95f));
    }
    p.ellipse(0.52f, by, 0.28f, 0.12f, fur);
    p.line(0.78f, by - 0.04f, 0.90f, by + 0.14f, 0.025f, lit(fur, 0.7f));
    float nx = horse ? 0.22f : 0.20f - reach, ny = horse ? by - 0.24f : by - 0.12f + (attack ? 0.04f : 0);
    p.line(0.34f, by - 0.04f, nx + 0.04f, ny + 0.04f, 0.06f, fur);
    p.ellipse(nx, ny, 0.09f, 0.055f, lit(fur, 1.05f));
    p.circle(nx - 0.02f, ny - 0.02f, 0.016f, rgb(0.1f, 0.08f, 0.06f), 0);
    if (!horse && attack) {
        // Jaws open: teeth below the muzzle.
        p.poly({{nx - 0.09f, ny + 0.03f}, {nx - 0.02f, ny + 0.03f}, {nx - 0.07f, ny + 0.09f}}, BONE);
    }
    if (k.demon && !horse) {
        p.poly({{nx + 0.02f, ny - 0.04f}, {nx + 0.01f, ny - 0.14f}, {nx + 0.06f, ny - 0.05f}}, rgb(0.2f, 0.15f, 0.1f));
    }
    if (horse) {
        // A caparison in the nation's colours.
        p.box(0.36f, by - 0.06f, 0.70f, by + 0.10f, k.cloth, 0.03f, 0.25f);
        p.box(0.36f, by + 0.07f, 0.70f, by + 0.10f, k.trim, 0, 0);
    } else if (!k.undead && !k.demon) {
        // A collar shows whose beast it is.
        p.line(0.31f, by - 0.09f, 0.33f, by + 0.03f, 0.022f, k.cloth);
    }
}

// A thing that does not move: a totem or idol.
void totem(Pen &p, const Look &k, bool attack)
{
    Col stone = k.stone ? k.skin : rgb(0.58f, 0.50f, 0.40f);
    p.box(0.34f, 0.30f, 0.66f, 0.94f, stone, 0.05f, 0.3f);
    p.box(0.30f, 0.86f, 0.70f, 0.95f, lit(stone, 0.8f));
    p.box(0.34f, 0.50f, 0.66f, 0.56f, k.cloth, 0, 0);
    Col eye = attack ? rgb(1.0f, 0.85f, 0.3f) : rgb(0.15f, 0.12f, 0.1f);
    p.circle(0.43f, 0.40f, 0.035f, eye, 0);
    p.circle(0.57f, 0.40f, 0.035f, eye, 0);
    if (attack) p.circle(0.5f, 0.2f, 0.08f, rgb(1.0f, 0.7f, 0.2f), 0);
}

TrsSprite figure(const Look &k, bool attack)
{
    int side = sideof(k);
    Canvas c(side, side);
    Pen p{c, float(side)};
    c.groundshadow(0.5f * side, 0.95f * side, 0.3f * side, 0.045f * side + 1);
    if (k.immobile) {
        totem(p, k, attack);
    } else if (k.mounted) {
        quadruped(p, k, attack, true);
        person(p, k, attack, 0.02f, -0.26f, 0.62f, true);
    } else if (k.beast) {
        quadruped(p, k, attack, false);
    } else {
        person(p, k, attack, 0, 0, 1, false);
    }
    c.rim();
    return c.sprite();
}

// -- flags --

constexpr int FLAGW = 32, FLAGH = 64;

// A flag on a pole, its cloth in the top half: patterns by the nation's
// number so that neighbours of one colour still differ.
TrsSprite flagof(int pattern, Col main, Col second)
{
    Canvas c(FLAGW, FLAGH);
    c.groundshadow(6, 62, 5, 1.5f);
    c.stroke(5, 3, 5, 62, 1.4f, WOOD);
    c.circle(5, 3, 2.2f, GOLD, 0.3f);
    float x0 = 6.5f, y0 = 5, x1 = 30, y1 = 27;
    c.shape(x0, y0, x1, y1 + 3, [&](float x, float y) {
        float wave = 1.5f * std::sin((x - x0) / 7.0f);
        return sdbox(x, y - wave, x0, y0, x1, y1);
    },
            [&](float x, float y) {
                float u = (x - x0) / (x1 - x0), v = (y - y0) / (y1 - y0);
                bool alt = false;
                switch (pattern % 8) {
                case 0: alt = v > 0.5f; break;
                case 1: alt = u > 0.5f; break;
                case 2: alt = std::fabs(v - 0.5f) < 0.18f; break;
                case 3: alt = std::fabs(u - 0.45f) < 0.12f || std::fabs(v - 0.5f) < 0.14f; break;
                case 4: alt = u + v > 1; break;
                case 5: alt = std::hypot((u - 0.45f) * 1.4f, v - 0.5f) < 0.28f; break;
                case 6: alt = int(v * 3) == 1; break;
                default: alt = std::fabs(v - 0.5f) < 0.5f - std::fabs(u - 0.5f) * 0.9f; break;
                }
                float shade = 1.0f + 0.12f * std::sin((x - x0) / 7.0f + 1.2f);
                return lit(alt ? second : main, shade);
            });
    c.rim();
    return c.sprite();
}

Col nationcolour(int n)
{
    if (n < 0 || n >= MAXNATION || nation[n].inuse == NATIONUNUSED) {
        // Rows no built-in nation holds: colours of their own, for nations
        // that mods bring.
        Rng r(uint32_t(n) + 900);
        return rgb(r.range(0.2f, 0.9f), r.range(0.2f, 0.9f), r.range(0.2f, 0.9f));
    }
    return rgb(nation[n].color[0], nation[n].color[1], nation[n].color[2]);
}

Col partner(Col c)
{
    float lum = 0.35f * c.r + 0.5f * c.g + 0.15f * c.b;
    return lum > 0.5f ? mix(c, rgb(0.08f, 0.07f, 0.06f), 0.7f) : mix(c, rgb(0.96f, 0.94f, 0.86f), 0.75f);
}

// -- item.trs (archive 2): one picture per item picture number --
//
// An item shows what it is: a weapon by its kind, a shield, an armour, a
// helmet, boots, or for the rest a ring, an amulet, a cloak, a stone, an
// orb, a book, a crown or a charm by its name; in metal or wood with the
// colour of its main path in a gem or a glow. Each picture number takes the
// look of the first item that uses it, tinted by the number so that no two
// pictures are alike.

const Col ITEMPATH[9] = {rgb(0.90f, 0.32f, 0.12f), rgb(0.66f, 0.82f, 0.94f), rgb(0.20f, 0.40f, 0.86f),
                         rgb(0.55f, 0.40f, 0.24f), rgb(0.70f, 0.44f, 0.90f), rgb(0.36f, 0.36f, 0.38f),
                         rgb(0.24f, 0.66f, 0.24f), rgb(0.60f, 0.06f, 0.10f), rgb(0.95f, 0.80f, 0.26f)};

TrsSprite itempicture(int it, int pic)
{
    const itemrow &r = item[it];
    Rng rng(uint32_t(pic) * 7919u + 17u);
    Col glow = ITEMPATH[r.mainpath >= 0 && r.mainpath < 9 ? r.mainpath : 0];
    Col metal = mix(IRON, glow, 0.15f + 0.25f * rng.next());
    metal = lit(metal, 0.85f + 0.3f * rng.next());
    Col wood = lit(WOOD, 0.8f + 0.4f * rng.next());
    Canvas c(40, 40);
    Pen p{c, 40};
    auto gem = [&](float x, float y, float rr) {
        p.circle(x, y, rr, glow, 0.4f);
        p.circle(x - rr * 0.35f, y - rr * 0.35f, rr * 0.3f, rgb(1, 1, 1), 0);
    };
    const char *n = r.name ? r.name : "";
    switch (r.type) {
    case ICLASS_ONEHAND:
    case ICLASS_TWOHAND:
    case ICLASS_BOTHHANDS:
        switch (armof(r.wpn)) {
        case POLE:
            p.line(0.15f, 0.90f, 0.78f, 0.22f, 0.035f, wood);
            p.poly({{0.72f, 0.20f}, {0.90f, 0.08f}, {0.82f, 0.30f}}, metal, 0.4f);
            if (has(n, "trident")) {
                p.line(0.74f, 0.26f, 0.70f, 0.08f, 0.02f, metal);
                p.line(0.80f, 0.30f, 0.94f, 0.26f, 0.02f, metal);
            }
            gem(0.45f, 0.57f, 0.06f);
            break;
        case AXE:
            p.line(0.22f, 0.90f, 0.62f, 0.15f, 0.035f, wood);
            p.poly({{0.50f, 0.15f}, {0.84f, 0.10f}, {0.86f, 0.42f}, {0.58f, 0.34f}}, metal, 0.4f);
            gem(0.68f, 0.26f, 0.05f);
            break;
        case CLUB:
            p.line(0.25f, 0.88f, 0.58f, 0.35f, 0.04f, wood);
            p.circle(0.64f, 0.27f, 0.16f, metal, 0.4f);
            for (int i = 0; i < 6; i++) {
                float a = i * 1.047f;
                p.circle(0.64f + std::cos(a) * 0.17f, 0.27f + std::sin(a) * 0.17f, 0.04f, metal, 0);
            }
            gem(0.64f, 0.27f, 0.06f);
            break;
        case BOW:
        case CROSSBOW:
        case SLING:
            for (int i = 0; i < 8; i++) {
                float a0 = -1.2f + i * 0.3f, a1 = a0 + 0.3f;
                p.line(0.30f + std::cos(a0) * 0.42f, 0.5f + std::sin(a0) * 0.42f, 0.30f + std::cos(a1) * 0.42f,
                       0.5f + std::sin(a1) * 0.42f, 0.035f, wood);
            }
            p.line(0.30f + std::cos(-1.2f) * 0.42f, 0.5f + std::sin(-1.2f) * 0.42f, 0.30f + std::cos(1.2f) * 0.42f,
                   0.5f + std::sin(1.2f) * 0.42f, 0.012f, rgb(0.9f, 0.9f, 0.85f));
            gem(0.72f, 0.5f, 0.06f);
            break;
        case STAFF:
        case NATURAL:
        case NONE:
            p.line(0.22f, 0.92f, 0.66f, 0.26f, 0.035f, wood);
            p.circle(0.70f, 0.20f, 0.12f, glow, 0.4f);
            p.circle(0.66f, 0.16f, 0.04f, rgb(1, 1, 1), 0);
            break;
        case SHORT:
            p.line(0.30f, 0.78f, 0.42f, 0.64f, 0.04f, wood);
            p.line(0.34f, 0.60f, 0.48f, 0.74f, 0.025f, GOLD);
            p.poly({{0.40f, 0.62f}, {0.74f, 0.24f}, {0.48f, 0.70f}}, metal, 0.4f);
            gem(0.28f, 0.80f, 0.05f);
            break;
        default:
            p.line(0.18f, 0.86f, 0.32f, 0.70f, 0.04f, wood);
            p.line(0.22f, 0.62f, 0.40f, 0.80f, 0.03f, GOLD);
            p.poly({{0.30f, 0.66f}, {0.84f, 0.12f}, {0.88f, 0.16f}, {0.36f, 0.72f}}, metal, 0.4f);
            gem(0.31f, 0.71f, 0.05f);
            break;
        }
        break;
    case ICLASS_SHIELD:
        if (rng.next() < 0.5f) {
            p.circle(0.5f, 0.5f, 0.40f, lit(metal, 0.8f), 0.3f);
            p.circle(0.5f, 0.5f, 0.33f, has(n, "hide") || has(n, "totem") ? wood : metal, 0.4f);
        } else {
            p.poly({{0.14f, 0.12f}, {0.86f, 0.12f}, {0.86f, 0.50f}, {0.5f, 0.92f}, {0.14f, 0.50f}}, metal, 0.35f);
        }
        gem(0.5f, 0.45f, 0.1f);
        break;
    case ICLASS_ARMOR:
        p.poly({{0.22f, 0.18f}, {0.78f, 0.18f}, {0.72f, 0.86f}, {0.28f, 0.86f}}, metal, 0.35f);
        p.poly({{0.08f, 0.24f}, {0.26f, 0.16f}, {0.30f, 0.42f}, {0.12f, 0.44f}}, lit(metal, 0.85f));
        p.poly({{0.92f, 0.24f}, {0.74f, 0.16f}, {0.70f, 0.42f}, {0.88f, 0.44f}}, lit(metal, 0.85f));
        p.box(0.40f, 0.14f, 0.60f, 0.22f, rgb(0.1f, 0.08f, 0.07f));
        gem(0.5f, 0.48f, 0.07f);
        break;
    case ICLASS_HELMET:
        p.circle(0.5f, 0.52f, 0.32f, metal, 0.35f);
        p.box(0.16f, 0.52f, 0.84f, 0.70f, lit(metal, 0.9f));
        p.box(0.30f, 0.56f, 0.70f, 0.62f, rgb(0.1f, 0.08f, 0.07f));
        if (has(n, "horn")) {
            p.poly({{0.20f, 0.40f}, {0.04f, 0.10f}, {0.26f, 0.30f}}, BONE);
            p.poly({{0.80f, 0.40f}, {0.96f, 0.10f}, {0.74f, 0.30f}}, BONE);
        }
        gem(0.5f, 0.36f, 0.06f);
        break;
    case ICLASS_BOOTS:
        p.box(0.18f, 0.16f, 0.40f, 0.74f, lit(wood, 0.8f), 0.04f);
        p.box(0.18f, 0.66f, 0.56f, 0.84f, lit(wood, 0.8f), 0.06f);
        p.box(0.52f, 0.12f, 0.74f, 0.66f, wood, 0.04f);
        p.box(0.52f, 0.60f, 0.90f, 0.78f, wood, 0.06f);
        gem(0.63f, 0.30f, 0.05f);
        break;
    default:
        if (has(n, "ring") || has(n, "band")) {
            for (int i = 0; i < 16; i++) {
                float a0 = i * 0.3927f, a1 = a0 + 0.3927f;
                p.line(0.5f + std::cos(a0) * 0.26f, 0.58f + std::sin(a0) * 0.22f, 0.5f + std::cos(a1) * 0.26f,
                       0.58f + std::sin(a1) * 0.22f, 0.045f, GOLD);
            }
            gem(0.5f, 0.32f, 0.11f);
        } else if (has(n, "cloak") || has(n, "robe") || has(n, "cape")) {
            p.poly({{0.38f, 0.12f}, {0.62f, 0.12f}, {0.86f, 0.88f}, {0.14f, 0.88f}}, mix(glow, wood, 0.3f), 0.35f);
            gem(0.5f, 0.18f, 0.06f);
        } else if (has(n, "stone") || has(n, "orb") || has(n, "eye") || has(n, "crystal")) {
            p.circle(0.5f, 0.5f, 0.30f, glow, 0.45f);
            p.circle(0.40f, 0.40f, 0.08f, rgb(1, 1, 1), 0);
            p.box(0.30f, 0.78f, 0.70f, 0.88f, GOLD, 0.03f);
        } else if (has(n, "book") || has(n, "tome") || has(n, "scroll")) {
            p.box(0.20f, 0.18f, 0.80f, 0.84f, mix(glow, wood, 0.5f), 0.04f, 0.3f);
            p.box(0.26f, 0.22f, 0.76f, 0.78f, rgb(0.92f, 0.88f, 0.74f));
            gem(0.51f, 0.50f, 0.09f);
        } else if (has(n, "crown") || has(n, "circlet") || has(n, "diadem")) {
            p.box(0.18f, 0.50f, 0.82f, 0.72f, GOLD, 0.02f, 0.3f);
            for (int i = 0; i < 3; i++) p.poly({{0.18f + i * 0.22f, 0.52f}, {0.29f + i * 0.22f, 0.24f}, {0.40f + i * 0.22f, 0.52f}}, GOLD);
            gem(0.5f, 0.61f, 0.07f);
        } else {
            // An amulet, charm or talisman on its cord.
            p.line(0.22f, 0.12f, 0.5f, 0.46f, 0.015f, wood);
            p.line(0.78f, 0.12f, 0.5f, 0.46f, 0.015f, wood);
            p.circle(0.5f, 0.60f, 0.20f, GOLD, 0.4f);
            gem(0.5f, 0.60f, 0.11f);
        }
        break;
    }
    c.rim();
    return c.sprite();
}

// A temple picture of the build archive: a stepped shrine whose stone,
// roof and number of columns follow the picture number, so that nations of
// different pictures tell apart.
TrsSprite templepicture(int pic)
{
    Rng r(uint32_t(pic) * 7919u + 17u);
    Canvas c(64, 64);
    Col stone = mix(rgb(0.86f, 0.82f, 0.72f), rgb(0.45f, 0.42f, 0.40f), float(r.next()) * 0.6f);
    Col roof = mix(rgb(0.62f, 0.22f, 0.16f), rgb(0.24f, 0.36f, 0.62f), float(r.next()));
    int cols = 3 + pic % 4;
    c.box(4, 54, 60, 60, lit(stone, 0.8f));
    c.box(8, 49, 56, 54, lit(stone, 0.9f));
    for (int i = 0; i < cols; i++) {
        float x = 12 + i * (40.0f / float(cols - 1)) - 2.5f;
        c.box(x, 24, x + 5, 49, lit(stone, 1.0f - 0.04f * float(i)), 1, 0.3f);
    }
    c.box(8, 19, 56, 24, stone);
    if (pic % 2) c.polygon({{6, 19}, {32, 4}, {58, 19}}, roof, 0.3f);
    else c.ellipse(32, 19, 22, 13, roof, 0.4f);
    c.box(28, 38, 36, 49, rgb(0.10f, 0.08f, 0.07f));
    c.rim();
    return c.sprite();
}

bool save(const std::string &path, const std::vector<TrsSprite> &sprites)
{
    if (writetrs(path.c_str(), sprites)) return true;
    fprintf(stderr, "genarmy: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genarmy <data directory>\n");
        return 2;
    }
    std::string dir = argv[1];
    dbglevel = 0;
    loadcontent();

    // Who recruits each type: the first nation listing it, then the
    // independents' kinds; a type nobody recruits is the independents'.
    std::vector<int> owner(MAXMONSTER, INDEPENDENTS);
    std::vector<bool> owned(MAXMONSTER, false);
    auto claim = [&](const int32_t *rec, int n) {
        for (int i = 0; i < NATREC && rec[i] != REC_END; i++) {
            int m = rec[i];
            if (m > 0 && m < MAXMONSTER && !owned[size_t(m)]) owned[size_t(m)] = true, owner[size_t(m)] = n;
        }
    };
    for (int n = 0; n < MAXNATION; n++)
        if (nation[n].inuse != NATIONUNUSED && !specialnation(n)) claim(nation[n].rec, n);
    for (int k = 0; k < POPKINDS; k++) claim(popkind[k].rec, INDEPENDENTS);

    std::vector<TrsSprite> army(size_t(armybase[ARMYFILES]), TrsSprite(1, 1));
    std::vector<bool> drawn(army.size(), false);
    int end = monsterend();
    for (int m = 0; m < end; m++) {
        int s = monster[m].sprite;
        if (!monster[m].name[0] || s < 0 || s + 1 >= int(army.size()) || drawn[size_t(s)]) continue;
        Col cloth = mix(nationcolour(owner[size_t(m)]), rgb(0.5f, 0.5f, 0.5f), 0.1f);
        if (!owned[size_t(m)] || owner[size_t(m)] == INDEPENDENTS) {
            // The independents' grey, worn in homespun tones of its own by
            // each type, so that their many kinds tell apart.
            Rng r(uint32_t(m) + 4242);
            Col earth[4] = {rgb(0.55f, 0.42f, 0.28f), rgb(0.40f, 0.46f, 0.30f), rgb(0.52f, 0.34f, 0.26f),
                            rgb(0.36f, 0.40f, 0.46f)};
            cloth = mix(cloth, earth[int(r.next() * 4) % 4], 0.5f);
        }
        Look k = lookof(m, cloth);
        army[size_t(s)] = figure(k, false);
        army[size_t(s) + 1] = figure(k, true);
        drawn[size_t(s)] = drawn[size_t(s) + 1] = true;
    }
    bool ok = true;
    for (int f = 0; f < ARMYFILES; f++) {
        std::vector<TrsSprite> part(army.begin() + armybase[f], army.begin() + armybase[f + 1]);
        ok = save(dir + "/" + armyname[f], part) && ok;
    }

    std::vector<TrsSprite> flags;
    flags.push_back(flagof(1, rgb(0.78f, 0.76f, 0.70f), rgb(0.40f, 0.38f, 0.36f)));
    for (int n = 0; n < MAXNATION; n++) {
        Col c = nationcolour(n);
        flags.push_back(flagof(n, c, partner(c)));
    }
    ok = save(dir + "/flag.trs", flags) && ok;

    std::vector<TrsSprite> items;
    for (int it = 1; it < itemend(); it++) {
        int pic = item[it].pic;
        if (pic < 0 || pic >= MAXITEMPICTURES) continue;
        if (items.size() <= size_t(pic)) items.resize(size_t(pic) + 1, TrsSprite(1, 1));
        if (items[size_t(pic)].w == 1) items[size_t(pic)] = itempicture(it, pic);
    }
    ok = save(dir + "/item.trs", items) && ok;

    // Every nation's temple picture (its attribute 138), by number.
    std::vector<TrsSprite> temples(1, TrsSprite(1, 1));
    for (int n = 0; n < MAXNATION; n++)
        for (int i = 0; i < NATFX && nation[n].fxid[i] != 0; i++) {
            int pic = nation[n].fxval[i];
            if (nation[n].fxid[i] != LFX_TEMPLEPIC) continue;
            // The temple screen ends the game on a number it has no picture for.
            if (pic < 0 || pic > MAXTEMPLEPICTURES) {
                fprintf(stderr, "genarmy: bad templepic %d of nation %d\n", pic, n);
                return 1;
            }
            if (temples.size() <= size_t(pic)) temples.resize(size_t(pic) + 1, TrsSprite(1, 1));
            if (temples[size_t(pic)].w == 1) temples[size_t(pic)] = templepicture(pic);
        }
    ok = save(dir + "/build.trs", temples) && ok;
    return ok ? 0 : 1;
}
