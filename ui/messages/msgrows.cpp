/*
 * Turns stored reports into rows for the message list, and moves goods between a nation's treasury
 * or store and its outgoing message slots. msgrows walks the reports, keeps those msglisted
 * accepts, and gives each an icon, a first row of text and action ids, which rowof later turns
 * back into a message number. The goods and item senders make their checks before taking anything,
 * then write the slot through store; refundpmess goes the other way. A slot's target alone decides
 * whether it is in use, so the slot functions all rest on pmessused.
 */
#include "ui/messages/msgrows.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/base/okmsg.h"
#include "core/base/str.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/equip.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/text/font.h"

constexpr int FLAGFILE = 8, UNITFILE = 11, MISCFILE = 24, MISC2FILE = 25;
constexpr int LETTERICON = 78, RESEARCHICON = 151, BATTLEICON = 11;
constexpr int STORESLOTS = 50;
// 350 units of a row at scale 0.85.
constexpr float ROWFONTUNITS = 18.716578f;
constexpr int ROWCHARS = 1000;

// The bands cannot overlap: rowof(3007, ROW_READ) is -1, because the header asserts that ROW_READ
// + MAXMSG does not pass ROW_GOTO.
int rowof(int id, int base) { return id >= base && id < base + MAXMSG ? id - base : -1; }

// Province numbers start at 1, and the array size is tested besides the count, so a stray report
// value never indexes outside land.
static bool province(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

// The commander while he lives and serves the player.
static bool playerscom(int c, int player)
{
    // The range tests must stand before comfree and com[c], since c comes straight from a report.
    if (c < 0 || c > highestcom || c >= MAXCOMS || comfree(c)) return false;
    int u = com[c].unr;
    return u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == player;
}

static void icon(const messrec &r, msgrow &row)
{
    // The letter is set first, so a case that breaks off early still leaves a complete icon.
    row.sprfile = MISCFILE;
    row.sprnr = LETTERICON;
    switch (r.kind) {
    case MSG_LAND: {
        int owner = province(r.value[0]) ? land[r.value[0]].owner : -1;
        row.sprfile = FLAGFILE;
        // Flags are shifted by one: owner 0 shows sprite 1, and sprite 0 serves a province without
        // a valid owner or a number that is no province.
        row.sprnr = owner >= 0 && owner < MAXNATIONS ? owner + 1 : 0;
        break;
    }
    case MSG_COM: {
        // A commander whose record has gone keeps the letter.
        int c = r.value[0];
        if (c < 0 || c >= MAXCOMS || comfree(c) || com[c].unr >= MAXUNITS) break;
        int type = unit[com[c].unr].type;
        if (type < 0 || type >= MAXMONSTER) break;
        row.sprfile = UNITFILE;
        row.sprnr = monster[type].sprite;
        break;
    }
    case MSG_BATTLE:
        row.sprfile = MISC2FILE;
        row.sprnr = BATTLEICON;
        break;
    case MSG_RESEARCH: row.sprnr = RESEARCHICON; break;
    default: break;
    }
}

// The first row of the text wrapped as the list shows it. Two newlines
// always end a row, so the text past the first pair is never looked at,
// and only the first row is broken off: however many rows a letter would
// need, the breaker's row table is never filled.
static std::string firstrow(const char *text)
{
    // One more than the loop can copy, for the closing zero.
    char head[ROWCHARS + 1];
    int n = 0;
    while (n < ROWCHARS && text[n] && !(text[n] == '\n' && text[n + 1] == '\n')) n++;
    memcpy(head, text, n);
    head[n] = 0;
    // The breaker works on the copy, so the row starts it leaves in textrow point into head and
    // can be compared with end.
    int rows = SplitTextPart(head, head, ROWFONTUNITS, 1, nullptr);
    const char *p = head, *end = head + n;
    // Without a row the whole copied stretch is used; otherwise the row's end is held inside the
    // copy.
    if (rows > 0) end = textrow[0].start + textrow[0].len < end ? textrow[0].start + textrow[0].len : end;
    while (p < end && (*p == ' ' || *p == '\n')) p++;
    while (end > p && (end[-1] == ' ' || end[-1] == '\n')) end--;
    // A report that opens with two newlines stops the copy at n = 0 and ends here, as does one of
    // blanks only.
    if (end == p) return "...";
    return std::string(p, end);
}

std::vector<msgrow> msgrows(int player)
{
    std::vector<msgrow> rows;
    for (int m = 0; m <= highestmsg && m < MAXMSG; m++) {
        if (!msglisted(m, player)) continue;
        const messrec &r = mess[m];
        // The zeros for action and battle mean no button; the switch below fills in what the
        // report allows.
        msgrow row{m, 0, 0, firstrow(r.text), 0, nullptr, 0};
        icon(r, row);
        switch (r.kind) {
        case MSG_LAND:
            if (province(r.value[0])) row.action = ROW_GOTO + m, row.actiontext = "Goto province";
            break;
        case MSG_COM:
            // The commander is checked when the rows are made, so a report about a dead or lost
            // one is still listed, only without its button.
            if (playerscom(r.value[0], player)) row.action = ROW_GOTO + m, row.actiontext = "Goto commander";
            break;
        case MSG_BATTLE:
            // A battle keeps its province in value[1], not value[0]. Its ROW_GOTO id is taken by
            // "View Battle", so going to the province needs a band of its own.
            if (province(r.value[1])) row.action = ROW_BATTLELAND + m, row.actiontext = "Goto province";
            row.battle = ROW_GOTO + m;
            break;
        case MSG_RESEARCH:
            // Research rows share one id without the message number, since the screen they open
            // depends on the player only.
            row.action = ID_RESEARCH;
            row.actiontext = "View research";
            break;
        default: break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

static const char *const months[12] = {"Early Spring", "Spring",      "Late Spring",  "Early Summer",
                                       "Summer",       "Late Summer", "Early Fall",   "Fall",
                                       "Late Fall",    "Early Winter", "Winter",      "Late Winter"};

// The second modulo brings negative months into range: -1 gives -1 + 12 = 11, Late Winter.
const char *monthname(int month) { return months[((month % 12) + 12) % 12]; }

std::string msgdate(int turn)
{
    // Turn 30 gives month 6 and 30 / 12 + 1 = 3: "Early Fall in the year 3". Negative turns count
    // as turn 0, which keeps the year from falling below the first.
    if (turn < 0) turn = 0;
    char t[100];
    if (turn / 12 == 0) snprintf(t, sizeof t, "%s in the first year of the vorquill wars", monthname(turn));
    else snprintf(t, sizeof t, "%s in the year %d of the vorquill wars", monthname(turn), turn / 12 + 1);
    return t;
}

// ---- Outgoing messages.

static bool sender(int player) { return player >= 0 && player < MAXNATIONS; }

int pmessused(int player, int slot)
{
    if (!sender(player) || slot < 0 || slot >= NPMESS) return 0;
    int t = pmess[player][slot].target;
    return (t >= 0 && t < MAXNATIONS) || t == -2;
}

int freepmess(int player)
{
    // Needed although pmessused tests the player too: it answers 0 for a bad one, which would make
    // slot 0 look free.
    if (!sender(player)) return -1;
    for (int s = 0; s < NPMESS; s++)
        if (!pmessused(player, s)) return s;
    return -1;
}

int usedpmess(int player)
{
    int n = 0;
    for (int s = 0; s < NPMESS; s++) n += pmessused(player, s);
    return n;
}

// Fails only for a bad player or when no slot is free. Callers that take goods test both first, so
// the goods cannot be lost here.
static int store(int player, int target, int type, int amount, const char *text)
{
    int s = freepmess(player);
    if (s < 0) return -1;
    pmessrec &p = pmess[player][s];
    p.target = int8_t(target);
    p.type = int8_t(type);
    p.amount = amount;
    strcpyn(p.text, text, PMESSTEXTLEN + 1);
    return s;
}

static bool receiver(int target, bool everyone) { return (target >= 0 && target < MAXNATIONS) || (everyone && target == -2); }

int sendletter(int player, int target, const char *text)
{
    if (!text || !text[0] || !receiver(target, true)) return -1;
    return store(player, target, PM_TEXT, 0, text);
}

// The treasury entry a kind of goods comes from; null for none.
static int16_t *entry(kingdomrec &k, int type)
{
    // The pointer leads into the live record, so writing through it changes the treasury. Gems
    // fill entries 0 to 6, slaves entry 7.
    if (type >= PM_GEMS && type < PM_GEMS + 7) return &k.treasury[type - PM_GEMS];
    if (type == PM_SLAVES) return &k.treasury[7];
    return nullptr;
}

int sendgoods(int player, int target, int type, int amount)
{
    // A negative amount would add to the treasury, and goods need a single receiver, so -2 is
    // refused here.
    if (!sender(player) || !receiver(target, false) || amount <= 0 || freepmess(player) < 0) return -1;
    kingdomrec &k = kingdom[player];
    if (type == PM_GOLD) {
        if (amount > k.gold) return -1;
        k.gold -= amount;
    } else {
        int16_t *e = entry(k, type);
        if (!e || amount > *e) return -1;
        *e = int16_t(*e - amount);
    }
    return store(player, target, type, amount, "");
}

int senditem(int player, int target, int storepos)
{
    if (!sender(player) || !receiver(target, false) || storepos < 0 || storepos >= STORESLOTS) return -1;
    int it = kingdom[player].store[storepos];
    // Anything below 1 is an empty position.
    if (it < 1 || it >= MAXITEM || freepmess(player) < 0) return -1;
    kingdom[player].store[storepos] = -1;
    return store(player, target, PM_ITEM, it, "");
}

int refundpmess(int player)
{
    if (!sender(player)) return 0;
    kingdomrec &k = kingdom[player];
    int kept = 0;
    for (int s = 0; s < NPMESS; s++) {
        if (!pmessused(player, s)) continue;
        pmessrec &p = pmess[player][s];
        if (p.type == PM_ITEM && p.amount > 0) {
            // Another screen may have filled the store meanwhile: forcing
            // the item in would throw away what lies in its last entry.
            if (item2lab(player, p.amount, 0) < 0) {
                const char *name = p.amount < MAXITEM && item[p.amount].name ? item[p.amount].name : "item";
                OkMsg("The item store is full, so the %s stays in its message.", name);
                kept++;
                // Skips the clearing below: the slot stays in use and the message still holds the
                // item.
                continue;
            }
        } else if (p.type == PM_GOLD) {
            // Summed in 64 bits so that the cap sees the true total: 2147483000 + 1000 would
            // overflow an int and is held at 2147483647.
            long long g = (long long)k.gold + p.amount;
            k.gold = int32_t(g > INT_MAX ? INT_MAX : g);
        } else if (int16_t *e = entry(k, p.type)) {
            int v = *e + p.amount;
            *e = int16_t(v > 32767 ? 32767 : v);
        }
        // The target of -1 is what makes pmessused report the slot as free.
        p.target = -1;
        p.type = 0;
        p.amount = 0;
        p.text[0] = 0;
    }
    return kept;
}
