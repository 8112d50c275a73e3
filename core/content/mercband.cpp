/*
 * Parses the mercenary bands into the table and closes it with an end row. An unindented line
 * starts a band with its number and quoted name; fields on that line and on the indented lines
 * after it go to the same band through setfield. Since a band may span lines, finishrow checks it
 * only when the next band starts or the text ends. The parse state (nbands, seen, rowstart) is
 * shared by these functions, so loads must not overlap.
 */
#include "core/content/mercband.h"

#include <cstring>

#include "core/content/nation.h"
#include "core/content/rowtext.h"

mercbandrow mercband[MAXMERCBAND];

namespace {

// Counts the bands begun so far; the one still taking fields is at nbands - 1.
int nbands = 0;

// Fields a row must give, as bits.
enum { F_LEVEL = 1, F_ERAS = 2, F_COMMANDER = 4, F_COUNT = 8, F_SIZELIMIT = 16, F_PRICE = 32, F_XP = 64,
       F_TROOPS = 128, F_NATION = 256, F_FACTOR = 512, F_EQUIP = 1024, F_ITEMS = 2048, F_LEADER = 4096 };
// The other fields are optional, except that troops must be given exactly when count is above 0,
// which finishrow checks.
constexpr int REQUIRED = F_LEVEL | F_ERAS | F_COMMANDER | F_COUNT | F_SIZELIMIT | F_PRICE | F_XP;

const rowword erawords[] = {{"early", MERC_EARLY}, {"middle", MERC_MIDDLE}, {"late", MERC_LATE},
                            {"all", MERC_ALLERAS}, {nullptr, 0}};

const struct {
    const char *key;
    int bit;
} fieldkeys[] = {{"level", F_LEVEL},       {"eras", F_ERAS},     {"commander", F_COMMANDER}, {"count", F_COUNT},
                 {"sizelimit", F_SIZELIMIT}, {"price", F_PRICE}, {"xp", F_XP},              {"troops", F_TROOPS},
                 {"nation", F_NATION},     {"factor", F_FACTOR}, {"equip", F_EQUIP},         {"items", F_ITEMS},
                 {"leader", F_LEADER}};

// The field bits met in the current band. They catch a field given twice and, in finishrow, one
// left out.
int seen = 0;
int rowstart = 0;

void setfield(mercbandrow &b, const rowfield &f)
{
    int bit = 0;
    for (const auto &k : fieldkeys)
        if (rowiskey(f, k.key)) bit = k.bit;
    if (!bit) rowfail("no band field called '%.*s'", f.keylen, f.key);
    if (seen & bit) rowfail("%.*s given twice", f.keylen, f.key);
    seen |= bit;
    switch (bit) {
    case F_LEVEL: b.level = uint8_t(rownumber(rowone(f), 0, 2, "level")); break;
    case F_ERAS:
        // Each word adds its bit, so early and late together give 1 | 4 = 5.
        for (int i = 0; i < f.n; i++) b.eramask |= uint8_t(rowwordof(f.v[i], erawords, "eras"));
        break;
    case F_COMMANDER: b.comtype = rowmonster(rowone(f), "commander"); break;
    case F_TROOPS: b.trooptype = rowmonster(rowone(f), "troops"); break;
    case F_COUNT: b.count = int32_t(rownumber(rowone(f), 0, 500, "count")); break;
    case F_SIZELIMIT: b.sizelimit = int32_t(rownumber(rowone(f), 0, 500, "sizelimit")); break;
    case F_PRICE: b.minprice = int32_t(rownumber(rowone(f), 1, 30000, "price")); break;
    case F_XP: b.xp = int32_t(rownumber(rowone(f), 0, 200, "xp")); break;
    case F_NATION: b.specnation = rownation(rowone(f), "nation"); break;
    case F_FACTOR: b.bidfactor = int32_t(rownumber(rowone(f), 1, 1000, "factor")); break;
    case F_EQUIP: b.equip = int32_t(rownumber(rowone(f), 0, 4, "equip")); break;
    case F_LEADER: rowcopy(b.leader, NAMELEN, rowone(f), "leader"); break;
    case F_ITEMS:
        // The check comes before the copying, as items has just MERCITEMS places. Places left over
        // stay empty from the clearing at load and so end the list.
        if (f.n > MERCITEMS) rowfail("items: at most %d", MERCITEMS);
        for (int i = 0; i < f.n; i++) {
            rowitem(f.v[i], "items");
            rowcopy(b.items[i], NAMELEN, f.v[i], "items");
        }
        break;
    }
}

// A band is whole once its next row (or the table's end) is reached.
void finishrow()
{
    if (nbands == 0) return;
    // When a band is checked, the reader already stands on a later line. The line number is set
    // back to the band's first line for the messages, then restored.
    int line = rowline;
    rowline = rowstart;
    const mercbandrow &b = mercband[nbands - 1];
    if ((seen & REQUIRED) != REQUIRED) {
        for (const auto &k : fieldkeys)
            if ((k.bit & REQUIRED) && !(seen & k.bit)) rowfail("band \"%s\" has no %s", b.name, k.key);
    }
    if (b.count > 0 && !(seen & F_TROOPS)) rowfail("band \"%s\" has troops but no troops=", b.name);
    if (b.count == 0 && (seen & F_TROOPS)) rowfail("band \"%s\" names troops but counts none", b.name);
    // A factor changes the bids of the named nation, so it has no meaning without one.
    if ((seen & F_FACTOR) && !(seen & F_NATION)) rowfail("band \"%s\" has a bid factor but no nation", b.name);
    rowline = line;
}

}  // namespace

void loadmercbandsfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    // Clearing the whole table gives optional fields their zero or empty defaults and removes rows
    // of an earlier load.
    memset(mercband, 0, sizeof mercband);
    nbands = 0;
    seen = 0;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        if (q == p) {
            finishrow();
            rowvalue num, name;
            q = rowbare(q, end, &num);
            // The highest band number is 98, which leaves row 99 for the end row in a full table.
            int r = int(rownumber(num, 0, MAXMERCBAND - 2, "row"));
            if (r != nbands) rowfail("row %d where row %d comes next (rows run from 0 without a gap)", r, nbands);
            q = rowskip(q, end);
            if (q >= end || *q != '"') rowfail("the band's quoted name after its number");
            q = rowquoted(q, end, &name);
            mercbandrow &b = mercband[r];
            rowcopy(b.name, MERCBANDNAMELEN, name, "band name");
            // Zero is not the right default for these two: -1 means no nation, and a factor of 100
            // leaves a bid unchanged (bid x 100 / 100).
            b.specnation = -1;
            b.bidfactor = 100;
            nbands++;
            // This reset has to come after finishrow has judged the previous band and before this
            // line's own fields are read.
            seen = 0;
            rowstart = rowline;
        } else if (nbands == 0) {
            rowfail("an indented line before the first band");
        }
        rowfield f;
        while (rownextfield(q, end, &f)) setfield(mercband[nbands - 1], f);
    });
    // No further band line follows the last band, so it is checked here.
    finishrow();
    mercband[nbands].level = MERCENDLEVEL;
    strcpy(mercband[nbands].name, "end");
    mercband[nbands].specnation = -1;
    rowfile = "";
    rowline = 0;
}

void loadmercbands() { loadmercbandsfrom("content/mercband.txt", needbuiltintext("mercband.txt")); }
