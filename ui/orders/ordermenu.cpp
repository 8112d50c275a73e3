/*
 * Builds the order menu for one commander from his present situation, shows it and turns the
 * chosen row into an order. changeorder checks the commander, his unit and his province, then
 * ordermenurows picks one of three lists by who owns and who holds the place. The lists append
 * rows through addmenu, in the order they appear on screen, and smaller helpers supply the rows
 * that several lists share. runmenu draws the rows and returns the chosen id, which changeorder
 * passes on less 100. Rows reflect the state at the moment of opening, so the menu is refilled
 * each time.
 */
#include "ui/orders/ordermenu.h"

#include <cstdarg>
#include <cstdio>

#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/combatterms.h"
#include "core/rules/economy.h"
#include "core/rules/equip.h"
#include "core/rules/landquery.h"
#include "core/rules/magicclass.h"
#include "core/rules/research.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"
#include "ui/orders/changeoneorder.h"
#include "ui/orders/orderctx.h"
#include "ui/orders/selection.h"
#include "ui/toolkit/box.h"

constexpr int EN_ARENA = 38;
// Order codes as stored in hostord. A menu id is the code plus 100, so the sneak row is 102 and
// the death match row 149.
constexpr int ORD_SNEAK = 2, ORD_MOVE = 1, ORD_MOVEPATROL = 46, ORD_DEATHMATCH = 49;
constexpr uint32_t BEN2_GOD = 1u << 10;

// 136 + 7 - 1 = 142, and enemyrows uses 143 for its own preaching row. One more item ritual would
// make two different orders share an id.
static_assert(ID_ITEMRITUAL + ITEMRITUALS - 1 == 142, "the item rituals end before the preaching abroad");

namespace {

const char *const TIP_MOVEON = "(ctrl + click on map) Move to another province, don't sneak";
const char *const TIP_SNEAK = "(click on map) Sneak into another province. Sneaking units will not attack the province unless they are caught.";
const char *const TIP_RESEARCH = "(R) Research new spells";
const char *const TIP_RITUAL = "(C) Ritual spells are powerful spells that require one month of preparation and often a huge amount of magic gems to be completed.";
const char *const TIP_FORGE = "(F) Forge a magic item. Research in the school of construction in order to gain more powerful magic items to forge.";
const char *const TIP_ALCHEMY = "Alchemy can be used to turn magic gems into astral pearls or some type of gems into gold. It can also be used to turn astral pearls into magic gems of all types. Alchemy is instantaneous.";
const char *const TIP_PREACHHOME = "(P) Preaching will increase the sovrant strength in the current province. The sovrant strength can be increased to a maximum equal to the level of the priest, plus one if a temple is present.";
const char *const TIP_HEAL = "(H) All units in the current province will have a chance of being healed from battle afflictions.";
const char *const TIP_CALLGOD = "(G) Recalling the god will require the work of many priest for many months.";


// A destination of 0, or the province he already stands in, means he stays where he is.
bool hasdest(const comrec &c, int lnr) { return c.hosta1 >= 1 && c.hosta1 != lnr; }

// The assassins, seducers, the siren and the corrupter, who strike at
// enemy commanders from an enemy province or a besieged castle alike.
void strikers(const orderctx &o, menurows &m)
{
    if (hasfx(o, UFX_ASSASSIN) && o.mobile)
        addmenu(m, 148, 0,
            "The assassin tries to assassinate a random enemy commander. Only the assassin, the target and his "
            "bodyguards will fight. Assassinations are performed before movement.",
            "Assassinate Enemy Commander");
    // Both seduction effects lead to the same id, 157, so the order given is the same and only the
    // tooltip differs.
    if (hasfx(o, UFX_SEDUCECAPITAL) && o.mobile)
        addmenu(m, 157, 0,
            "The succubus tries to seduce and fly away with random enemy commander. If the seduction was "
            "unsuccessful an assassination attempt will follow. Only male commanders can be seduced.",
            "Seduce Enemy Commander");
    if (hasfx(o, UFX_SEDUCTION) && o.mobile)
        addmenu(m, 157, 0,
            "Try to seduce an enemy commander and run away to a neighboring friendly province. If the seduction "
            "was unsuccessful an assassination attempt will follow. Only male commanders can be seduced.",
            "Seduce Enemy Commander");
    // The lure depends on the province through lic and not on whether the commander is mobile,
    // unlike the other rows here.
    if (hasfx(o, UFX_LURE) && lic(o.lnr))
        addmenu(m, 161, 0,
            "The siren tries to lure an random enemy commander by singing the most beatiful song. If the lure is "
            "successful the enemy will throw himself into the sea in an attempt to reach her. Only male "
            "commanders can be seduced.",
            "Lure Enemy Commander");
    if (hasfx(o, UFX_CORRUPTION) && o.mobile)
        addmenu(m, 158, 0, "The Lord of Corruption tries to win the soul of a commander and fly away with him.",
            "Corrupt Enemy Commander");
}

// Offers the stealth order under one of two names. Both rows carry id 102; the caller supplies the
// tip for hiding because its effect differs between enemy and own land.
void sneakrow(const orderctx &o, menurows &m, const char *hidetip)
{
    const comrec &c = com[o.cnr];
    // A commander already on the sneak order gets no row, whether he is hiding or travelling,
    // since the order code would not change.
    if (!maysneak(o.cnr) || c.hostord == ORD_SNEAK) return;
    if (c.hostord == ORD_MOVE) addmenu(m, 102, 0, TIP_SNEAK, "Sneak");
    else addmenu(m, 102, 0, hidetip, "Hide");
}

// The preaching test for besieged and own provinces: undead priests and nations with the
// no-preaching effect are left out. Enemy provinces go through maypreach instead.
bool priestathome(const orderctx &o)
{
    return ispriest(o.cnr) && !o.undead && nationfx(o.nation, LFX_NOPREACH) <= 0;
}

// Being undead does not matter here, so a priest who may not preach at home can still be offered
// the sacrifice.
bool sacrificer(const orderctx &o) { return ispriest(o.cnr) && nationfx(o.nation, LFX_SACRIFICESOV) > 0; }

void callgodrow(const orderctx &o, menurows &m)
{
    if (maycallgod(o)) addmenu(m, 114, 'G', TIP_CALLGOD, "Call God");
}

// The laboratory's work: research, and for a mage rituals, forging and
// alchemy; empowerment for anyone.
void labrows(const orderctx &o, menurows &m, const char *empowertip)
{
    // Research depends on the commander's research value alone, so someone who is no mage can have
    // this row while the three below stay hidden.
    if (getresearch(o.cnr, 0) >= 1) addmenu(m, 104, 'R', TIP_RESEARCH, "Research");
    if (ismage(o.cnr)) {
        addmenu(m, 109, 'C', TIP_RITUAL, "Cast Ritual Spell");
        addmenu(m, 111, 'F', TIP_FORGE, "Forge Magic Item");
        addmenu(m, ID_ALCHEMY, 0, TIP_ALCHEMY, "Alchemy");
    }
    // The tip may be null, as besiegedrows passes it; addmenu then stores an empty one.
    addmenu(m, 105, 0, empowertip, "Empowerment");
}

void healrow(const orderctx &o, menurows &m)
{
    if (hasfx(o, UFX_HEALER)) addmenu(m, 116, 0, TIP_HEAL, "Heal Troops");
}

void alliesrow(const orderctx &o, menurows &m)
{
    if (callsallies(o)) addmenu(m, 117, 0, nullptr, "Summon Allies");
}

// The id carries the slot and not the site number: a site in slot 2 gives id 82, which reaches
// changeoneorder as -18.
void siterows(const orderctx &o, menurows &m)
{
    for (int k = 0; k < 4; k++) {
        int s = land[o.lnr].site[k];
        // The range test on s must come before site[s].name is read; ces then decides whether this
        // commander may enter.
        if (s > 0 && s < MAXSITE && ces(o.cnr, k) > 0) addmenu(m, ID_ENTERSITE + k, 0, nullptr, "Enter Site: %s", site[s].name);
    }
}

// Lists the rituals his items grant. Row i has id 136 + i, so the third is 138 and becomes order
// 38. The format must hold exactly one %s, for the spell name.
void itemritualrows(const orderctx &o, menurows &m, const char *format)
{
    for (int i = 0; i < ITEMRITUALS; i++) {
        int s = getitemrit(o.cnr, i);
        // The first index without a spell ends the list, so getitemrit has to return its rituals
        // without gaps.
        if (s <= 0) break;
        addmenu(m, ID_ITEMRITUAL + i, 0, nullptr, format, s < MAXSPELL ? spell[s].name : "???");
    }
}

// Tells whether a living commander of the nation already has the death match order. Once one has
// it, the row disappears from the menus of the whole nation, his own included.
bool indeathmatch(int nation)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        // The dead are skipped because a fallen commander's record can still hold the order and
        // would block the nation's place.
        if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == nation && com[c].hostord == ORD_DEATHMATCH)
            return true;
    }
    return false;
}

}  // namespace

void enemyrows(int cnr, menurows &m)
{
    orderctx o = orderctxof(cnr);
    const comrec &c = com[cnr];
    // Shown only to someone sneaking towards another province. A commander hiding here has no
    // journey to turn into an open move.
    if (c.hostord == ORD_SNEAK && hasdest(c, o.lnr)) addmenu(m, 101, 0, TIP_MOVEON, "Move without sneaking");
    sneakrow(o, m, "Hidden units will not attack the province");
    addmenu(m, 147, 0, nullptr, "Attack Current Province");
    strikers(o, m);
    if (hasfx(o, UFX_SPY)) addmenu(m, 134, 0, "Increase the unrest level of the province.", "Instill Uprising");
    // Preaching abroad is id 143, order 43, kept apart from the 106 used at home, though both have
    // the shortcut P.
    if (maypreach(o))
        addmenu(m, 143, 'P',
            "(P) Preaching will increase the sovrant strength in the current province. The sovrant strength can "
            "be increased to a maximum equal to the level of the priest. Preaching will increase the chance of "
            "being found while in enemy territory.",
            "Preach the Teachings of God");
}

// Rows for a castle the nation holds in a province it does not own. Moving, patrolling and
// searching are left out; breaking the siege is the way to act against the army outside.
void besiegedrows(int cnr, menurows &m)
{
    orderctx o = orderctxof(cnr);
    addmenu(m, 100, 0, nullptr, "Defend Castle");
    if (o.mobile) addmenu(m, 132, 'E', "(E) Attack the besieging armies.", "Break Siege");
    strikers(o, m);
    if (priestathome(o)) addmenu(m, 106, 'P', TIP_PREACHHOME, "Preach the Teachings of God");
    callgodrow(o, m);
    // Demolition and laboratory work both need a standing laboratory, so one test covers them.
    if (land[o.lnr].lab > 0) {
        addmenu(m, 145, 0, "Destroy the lab to prevent the besiegers from getting hold of it.", "Demolish Lab");
        labrows(o, m, nullptr);
    }
    if (sacrificer(o)) addmenu(m, 133, 0, nullptr, "Perform Blood Sacrifice");
    healrow(o, m);
    alliesrow(o, m);
    siterows(o, m);
    itemritualrows(o, m, "Cast Spell: %s");
}

// Rows for a province the nation owns. The castle may still be in other hands, in which case the
// commander is a besieger and loses the rows that need o.holds, such as site searching, building,
// pillaging and laboratory work.
void ownrows(int cnr, menurows &m)
{
    orderctx o = orderctxof(cnr);
    const comrec &c = com[cnr];
    const landrec &l = land[o.lnr];
    if (o.holds) {
        // A fortress under construction has a negative fort value, so fort < 1 covers it as well
        // as bare land and both read "Defend Province".
        addmenu(m, 100, 'D', "(D) Defend. This is the default order.", l.fort < 1 ? "Defend Province" : "Defend Castle");
    } else {
        addmenu(m, 100, 0, "The more units besieging the faster the castle gates will be breached.", "Maintain Siege");
        // Storming needs the walls brought down to 0 first; until then the siege row is the only
        // one for the castle.
        if (l.walls < 1 && o.mobile) addmenu(m, 131, 'T', "(T) Storm castle in an attempt to conquer it.", "Storm Castle");
    }
    if (o.mobile) {
        addmenu(m, ID_MOVEHINT, 0, "Select a commander and click on the main map in order to move to another province.",
            "Move");
        addmenu(m, 103, 'X', "(X) Try to find hidden enemy troops and reduce unrest by killing brigands.",
            "Patrol Province");
    }
    sneakrow(o, m, "Hidden units will not defend the province");
    int d = c.hosta1;
    // Needs a plain move already ordered, to a province the nation owns with a finished fortress
    // that it also holds. The bounds are tested before land[d] is read, because hosta1 is only
    // known to be a province once they pass.
    if (c.hostord == ORD_MOVE && d >= 1 && d <= nbrlands && d < MAXLANDS && land[d].owner == o.nation &&
        land[d].castle == o.nation && land[d].fort > 0)
        addmenu(m, 146, 0, nullptr, "Move and Patrol");
    // Lets him return to a plain move from either variant of it; someone already on order 1 needs
    // no such row.
    if (c.hostord == ORD_SNEAK || c.hostord == ORD_MOVEPATROL) addmenu(m, 101, 0, TIP_MOVEON, "Move");
    if (ismagic(cnr) && o.holds) addmenu(m, 107, 'S', "(S) Search for magic sites in this province.", "Search for Magic Sites");
    if (priestathome(o)) addmenu(m, 106, 'P', TIP_PREACHHOME, "Preach the Teachings of God");
    if (sacrificer(o))
        addmenu(m, 133, 0,
            "Blood sacrifices will help spreading a God's sovrant over the world. Only one blood sacrifice can be "
            "performed per temple every month.",
            "Perform Blood Sacrifice");
    if (!seaprov(o.lnr))
        addmenu(m, 108, 'B',
            "(B) Capture girls with the special blood required for blood magic. This is a possible but very "
            "difficult task for people without power in this path of magic.",
            "Blood Hunt");
    if (o.holds) {
        addmenu(m, ID_BUILD, 0, nullptr, "Construct Building");
        addmenu(m, 130, 0, "Pillage the province in order to find as much gold as possible.", "Pillage");
        if (l.lab > 0)
            labrows(o, m, "A quick but magically expensive way of increasing someones power in a path of magic.");
    }
    // A prophet of -1 means the nation has none. The god himself is kept out by his bit in ben2.
    if (kingdom[o.nation].prophet == -1 && !(unit[o.u].ben2 & BEN2_GOD))
        addmenu(m, 110, 0, "A prophet will spread sovrant like his pretender god but at a slower rate.", "Become Prophet");
    // At most one of these rows appears, the first that applies. The two reanimation rows share id
    // 121 and the key A, so adding both would put the same order and shortcut in the box twice.
    if (c.paths[PATH_HOLY] >= 1) {
        if (callspiritlvl(cnr) >= 1) addmenu(m, 154, 0, nullptr, "Call Spirits");
        else if (reanimlvl(cnr) >= 1) addmenu(m, 121, 'A', "(A) Turn the dead into undead.", "Reanimate");
        else if (reanimlvl2(cnr) >= 1) addmenu(m, 121, 'A', "(A) Create manikins from dead beasts and men.", "Awaken Manikins");
    }
    callgodrow(o, m);
    healrow(o, m);
    alliesrow(o, m);
    if (hasfx(o, UFX_CAPTURESLAVES))
        addmenu(m, 151, 'W', "(W) Capture and train slaves to be used in the army", "Capture Slaves");
    siterows(o, m);
    // Needs the arena enchantment in play, no contender from this nation yet, and a mobile
    // commander who is not aquatic.
    if (findench(EN_ARENA, 0, -1) >= 0 && !indeathmatch(o.nation) && o.mobile && !o.aquatic)
        addmenu(m, 149, 0,
            "Each nation may only send one contender to the arena death match. The winner will become very famous "
            "and receive the much sought after Champion's Trident.",
            "Compete in Arena Death Match");
    itemritualrows(o, m, "Cast Item Spell: %s");
}

// Ownership is tested before holding, so the owner of a province gets ownrows even while another
// nation sits in the castle.
void ordermenurows(int cnr, menurows &m)
{
    // Resetting the count is what empties the menu. The caller reuses one menurows, and old rows
    // would otherwise stay in front of the new ones.
    m.n = 0;
    orderctx o = orderctxof(cnr);
    if (o.owns) ownrows(cnr, m);
    else if (o.holds) besiegedrows(cnr, m);
    else enemyrows(cnr, m);
    // Added last and for all three situations, as changing shape does not depend on who owns the
    // land.
    if (hasfx(o, UFX_SHAPECHANGE)) addmenu(m, ID_SHAPE, 0, "Changing shape is instantaneous", "Change Shape");
}

void addmenu(menurows &m, int id, int key, const char *tip, const char *format, ...)
{
    // Checked before the count is raised, so n never passes MAXMENU and surplus rows are dropped
    // silently.
    if (m.n >= MAXMENU) return;
    menuentry &e = m.e[m.n++];
    e.id = id;
    e.key = key;
    strcpyn(e.tip, tip ? tip : "", sizeof e.tip);
    va_list args;
    va_start(args, format);
    // Text longer than 99 characters is cut to fit, with its terminator kept.
    vsnprintf(e.text, sizeof e.text, format, args);
    va_end(args);
}

int runmenu(const char *title, const menurows &m)
{
    NewBox();
    SetBoxTitle("%s", title);
    // A mage priest at his laboratory has some twenty entries: they fit
    // the screen without a scrollbar.
    SetBoxMaxHeight(520);
    SetTextScale(0.8f);
    for (int i = 0; i < m.n; i++) {
        const menuentry &e = m.e[i];
        // Passed through "%s" because the finished text may hold a percent sign, which must not be
        // read as a format again.
        AddBoxText(e.id, "%s", e.text);
        if (e.tip[0]) AddTooltip("%s", e.tip);
        if (e.key) AddShortcut(e.id, e.key);
    }
    AddGap(3);
    SetTextScale(0.85f);
    AddBoxText(ID_CANCEL, "Cancel");
    AddShortcut(ID_CANCEL, key_escape);
    AddShortcut(ID_CANCEL, key_return);
    AddShortcut(ID_CANCEL, ' ');
    PlaceBox(-2, -2);
    int id;
    // 0 means that nothing has been chosen yet, so the box keeps running; hence no row may have id
    // 0.
    while ((id = RunScreen(1, 0)) == 0) {}
    return id;
}

void changeorder(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) {
        fatal("changeorder: bad cnr");
        return;
    }
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) {
        fatal("changeorder: bad unr");
        return;
    }
    if (unit[u].lnr < 0 || unit[u].lnr >= MAXLANDS) {
        fatal("changeorder: bad lnr");
        return;
    }
    // Static because 64 entries of 428 bytes make about 27 KB, which is a lot for the stack.
    // ordermenurows refills it on every call.
    static menurows m;
    ordermenurows(cnr, m);
    int id = runmenu(com[cnr].name, m);
    // This row only explains how to move; it is caught here because 998 is no order id.
    if (id == ID_MOVEHINT) {
        OkMsg("Follow these steps in order to move your commander to another province\n\n* Select commander on "
              "main screen by clicking on him\n\n* Click on a neigboring province on the map\n\n* An arrow will "
              "indicate your move order");
        return;
    }
    if (id == ID_CANCEL || id < 1) return;
    int nation = unit[u].owner;
    // Clicking a commander outside the selection gives the order to him alone and leaves the
    // selected ones as they were.
    bool selected = false;
    for (int i = 0; i <= selection.last; i++)
        if (selection.cnr[i] == cnr) selected = true;
    if (!selected) {
        // Ids below 100 become negative codes: alchemy, 95, arrives as -5 and the change of shape,
        // 96, as -4.
        changeoneorder(cnr, id - 100);
        return;
    }
    // Each selected commander of the nation, under his own conditions.
    for (int i = 0; i <= selection.last; i++) {
        int c = selection.cnr[i];
        // Selection entries are bare numbers that may have gone stale, so each is checked again
        // before its unit is read.
        if (c < 0 || c >= MAXCOMS || com[c].unr < 0 || com[c].unr >= MAXUNITS) continue;
        if (unit[com[c].unr].owner == nation) changeoneorder(c, id - 100);
    }
}
