/*
 * Parses the event text into the global table event. loadeventsfrom resets the table and its text
 * store, then takes the lines in order: an unindented line opens the next row with number, kind
 * and text, and indented lines extend the row opened last. Text goes through addtext into
 * textstore; "when" and "then" lines go through readcodes, which finds each word in reqwords or
 * effwords and has codevalue turn its value into a code and a number. The code after each check
 * relies on rowfail not returning.
 */
#include "core/content/event.h"

#include <cstring>

#include "core/content/content.h"
#include "core/content/rowtext.h"

eventrow event[MAXEVENT];

namespace {

// Shared by the texts of all rows, including the shorter copies that addtext leaves behind when it
// extends a text.
constexpr int TEXTSTORE = 250000;
char textstore[TEXTSTORE];
int textused = 0;
int nevents = 0;

const rowword kindwords[] = {{"good", EVK_GOOD}, {"raregood", EVK_RAREGOOD}, {"bad", EVK_BAD},
                             {"rarebad", EVK_RAREBAD}, {nullptr, 0}};

const rowword erawords[] = {{"early", 1}, {"middle", 2}, {"late", 3}, {nullptr, 0}};

// Seasons by the month: months 0..2 are spring, 3..5 summer and so on.
const rowword seasonwords[] = {{"spring", 0}, {"summer", 1}, {"autumn", 2}, {"winter", 3}, {nullptr, 0}};

// The kind of value a code takes.
enum valkind {
    V_NUM, V_FLAG, V_MON, V_NATION, V_SIDE, V_PATH, V_GEMLOSS, V_ERA, V_SEASON, V_FORT, V_SITE, V_SHIFT, V_ONE
};

struct codeword {
    const char *word;
    // For V_SHIFT this is a step count of 1 to 3, and for V_SIDE a placeholder; codevalue builds
    // the real code from the side.
    int code;
    valkind v;
    // V_FLAG reads this range too, so its rows must give 0 and 1; codevalue ignores it for the
    // other kinds.
    long lo, hi;  // V_NUM
};

const codeword reqwords[] = {
    {"lab", EVQ_LAB, V_FLAG, 0, 1},
    {"population", EVQ_POPULATION, V_NUM, 0, 32767},
    {"coast", EVQ_COAST, V_FLAG, 0, 1},
    {"minunrest", EVQ_MINUNREST, V_NUM, 0, 500},
    {"temple", EVQ_TEMPLE, V_FLAG, 0, 1},
    {"land", EVQ_LAND, V_FLAG, 0, 1},
    {"maxunrest", EVQ_MAXUNREST, V_NUM, 0, 500},
    {"maxunits", EVQ_MAXUNITS, V_NUM, 0, 32767},
    {"gem", EVQ_GEM, V_PATH, 0, 0},
    {"commander", EVQ_COMMANDER, V_FLAG, 0, 1},
    {"sovrant", EVQ_SOVRANT, V_NUM, 0, 10},
    {"mountain", EVQ_MOUNTAIN, V_FLAG, 0, 1},
    {"forest", EVQ_FOREST, V_FLAG, 0, 1},
    {"fort", EVQ_FORT, V_FLAG, 0, 1},
    {"sovrantatmost", EVQ_SOVRANTATMOST, V_NUM, 0, 10},
    {"nativeowner", EVQ_NATIVEOWNER, V_ONE, 0, 0},
    {"nation", EVQ_NATION, V_NATION, 0, 0},
    {"hassovrant", EVQ_HASSOVRANT, V_FLAG, 0, 1},
    {"turn", EVQ_TURN, V_NUM, 0, 32767},
    {"fullowner", EVQ_FULLOWNER, V_NATION, 0, 0},
    {"nonealive", EVQ_NONEALIVE, V_MON, 0, 0},
    {"swamp", EVQ_SWAMP, V_FLAG, 0, 1},
    {"waste", EVQ_WASTE, V_FLAG, 0, 1},
    {"present", EVQ_PRESENT, V_MON, 0, 0},
    {"season", EVQ_SEASON, V_SEASON, 0, 0},
    {"notseason", EVQ_NOTSEASON, V_SEASON, 0, 0},
    {"freesites", EVQ_FREESITES, V_NUM, 1, 4},
    {"freshwater", EVQ_FRESHWATER, V_FLAG, 0, 1},
    {"era", EVQ_ERA, V_ERA, 0, 0},
    {"notera", EVQ_NOTERA, V_ERA, 0, 0},
    {"scale", 0, V_SIDE, 0, 3},
    {nullptr, 0, V_NUM, 0, 0},
};

// The dice words count up from a base code: units16d6 is 24 + 15 = 39, the last one below
// EVE_RITUAL at 40. The commanders words do not follow their number: commanders4 is 20 + 2 and
// commanders5 is 20 + 3.
const codeword effwords[] = {
    {"side", EVE_SIDE, V_NATION, 0, 0},
    {"attack", EVE_ATTACK, V_MON, 0, 0},
    {"income", EVE_INCOME, V_NUM, -1000, 1000},
    {"popkill", EVE_POPKILL, V_NUM, 1, 100},
    {"migrate", EVE_MIGRATE, V_NUM, 1, 100},
    {"unrest", EVE_UNREST, V_NUM, -500, 500},
    {"lab", EVE_LAB, V_FLAG, 0, 1},
    {"gems1d6", EVE_GEMS, V_PATH, 0, 0},
    {"gems2d6", EVE_GEMS + 1, V_PATH, 0, 0},
    {"gems3d6", EVE_GEMS + 2, V_PATH, 0, 0},
    {"gems4d6", EVE_GEMS + 3, V_PATH, 0, 0},
    {"commander", EVE_COMMANDERS, V_MON, 0, 0},
    {"commanders2", EVE_COMMANDERS + 1, V_MON, 0, 0},
    {"commanders4", EVE_COMMANDERS + 2, V_MON, 0, 0},
    {"commanders5", EVE_COMMANDERS + 3, V_MON, 0, 0},
    {"units1d6", EVE_UNITS, V_MON, 0, 0},
    {"units2d6", EVE_UNITS + 1, V_MON, 0, 0},
    {"units3d6", EVE_UNITS + 2, V_MON, 0, 0},
    {"units4d6", EVE_UNITS + 3, V_MON, 0, 0},
    {"units5d6", EVE_UNITS + 4, V_MON, 0, 0},
    {"units6d6", EVE_UNITS + 5, V_MON, 0, 0},
    {"units7d6", EVE_UNITS + 6, V_MON, 0, 0},
    {"units8d6", EVE_UNITS + 7, V_MON, 0, 0},
    {"units9d6", EVE_UNITS + 8, V_MON, 0, 0},
    {"units10d6", EVE_UNITS + 9, V_MON, 0, 0},
    {"units11d6", EVE_UNITS + 10, V_MON, 0, 0},
    {"units12d6", EVE_UNITS + 11, V_MON, 0, 0},
    {"units13d6", EVE_UNITS + 12, V_MON, 0, 0},
    {"units14d6", EVE_UNITS + 13, V_MON, 0, 0},
    {"units15d6", EVE_UNITS + 14, V_MON, 0, 0},
    {"units16d6", EVE_UNITS + 15, V_MON, 0, 0},
    {"ritual", EVE_RITUAL, V_NUM, 1, 32767},
    {"item", EVE_ITEM, V_NUM, 0, 9},
    {"gold", EVE_GOLD, V_NUM, -30000, 30000},
    {"sovrantroll", EVE_SOVRANTROLL, V_NUM, 1, 10},
    {"equip", EVE_EQUIP, V_NUM, 0, 9},
    {"fort", EVE_FORT, V_FORT, 0, 0},
    {"sovrantto", EVE_SOVRANTTO, V_NATION, 0, 0},
    {"defence", EVE_DEFENCE, V_NUM, -125, 125},
    {"temple", EVE_TEMPLE, V_FLAG, 0, 1},
    {"revolt", EVE_REVOLT, V_ONE, 0, 0},
    {"gemloss", EVE_GEMLOSS, V_GEMLOSS, 0, 0},
    {"shift1", 1, V_SHIFT, 0, 0},
    {"shift2", 2, V_SHIFT, 0, 0},
    {"shift3", 3, V_SHIFT, 0, 0},
    {"heroes", EVE_HEROES, V_ONE, 0, 0},
    {"curse", EVE_CURSE, V_NUM, 1, 100},
    {"disease", EVE_DISEASE, V_NUM, 1, 100},
    {"slay", EVE_SLAY, V_MON, 0, 0},
    {"sovrantchange", EVE_SOVRANTCHANGE, V_NUM, -10, 10},
    {"site", EVE_SITE, V_SITE, 0, 0},
    {nullptr, 0, V_NUM, 0, 0},
};

const codeword *findcode(const codeword *t, const rowfield &f)
{
    for (; t->word; t++)
        if (rowiskey(f, t->word)) return t;
    return nullptr;
}

// A nation as an effect takes it: -1 a random other nation, -2 the owner.
int sidevalue(const rowvalue &v, const char *what)
{
    if (rowis(v, "other")) return -1;
    if (rowis(v, "owner")) return -2;
    return rownation(v, what);
}

// Reads the value of a code word into *code and *val.
void codevalue(const codeword &c, const rowfield &f, bool effect, int *code, int *val)
{
    *code = c.code;
    // Handled before the switch because scale has two values, while the rest go through rowone.
    // The side picks the base code, so an up side on scale 3 with value 2 gives code 43 and value
    // 2.
    if (c.v == V_SIDE) {
        if (f.n != 2) rowfail("scale takes a side and a value: scale=death,3");
        rowside side = rowscaleside(f.v[0], "scale");
        // The codes run only to 44 and 54, for scales 0 to 4; scale 5 would give 45 or 55, which
        // no requirement has.
        if (side.scale > 4) rowfail("scale: no requirement reads the Magic/Drain scale");
        *code = (side.up ? EVQ_SCALEMIN : EVQ_SCALEMAX) + side.scale;
        *val = int(rownumber(f.v[1], 1, 3, "scale"));
        return;
    }
    const rowvalue &v = rowone(f);
    switch (c.v) {
    case V_NUM:
    case V_FLAG: *val = int(rownumber(v, c.lo, c.hi, c.word)); break;
    case V_ONE: *val = int(rownumber(v, 1, 1, c.word)); break;
    case V_MON: *val = rowmonster(v, c.word); break;
    // Only effects take "other" and "owner"; a requirement goes straight to rownation.
    case V_NATION: *val = effect ? sidevalue(v, c.word) : rownation(v, c.word); break;
    case V_PATH: *val = rowwordof(v, rowpaths, c.word); break;
    case V_GEMLOSS: *val = rowis(v, "all") ? EVE_ALLGEMS : rowwordof(v, rowpaths, c.word); break;
    case V_ERA: *val = rowwordof(v, erawords, c.word); break;
    case V_SEASON: *val = rowwordof(v, seasonwords, c.word); break;
    case V_FORT: *val = rowfort(v, c.word); break;
    case V_SITE: *val = rowsite(v, c.word); break;
    case V_SHIFT: {
        // The word's step and the side make the code together: shift2 gives 54 + 2 - 1 = 55 on an
        // up side and 57 + 2 - 1 = 58 on a down side.
        rowside side = rowscaleside(v, c.word);
        *code = (side.up ? EVE_SHIFTUP : EVE_SHIFTDOWN) + c.code - 1;
        *val = side.scale;
        break;
    }
    case V_SIDE: break;
    }
}

// Appends a piece to the row's text by writing the joined whole as a new copy at the end of the
// store; the old copy stays there unused. A first piece of 10 characters takes 11 bytes, and a
// second of 5 then gives n = 10 + 1 + 5 = 16 and takes 17 more. The caller must have set e.text,
// to "" for a new row, as strlen reads it.
void addtext(eventrow &e, const rowvalue &v)
{
    rownopercent(v.s, v.len, "text");
    int have = int(strlen(e.text));
    int n = have + (have ? 1 : 0) + v.len;
    if (n > EVENTTEXTLEN) rowfail("an event text longer than %d characters", EVENTTEXTLEN);
    if (textused + n + 1 > TEXTSTORE) rowfail("the event texts overflow their store");
    char *d = textstore + textused;
    memcpy(d, e.text, size_t(have));
    if (have) d[have++] = ' ';
    memcpy(d + have, v.s, size_t(v.len));
    d[n] = 0;
    e.text = d;
    textused += n + 1;
}

// The fields of a "when" or "then" line.
void readcodes(eventrow &e, const char *p, const char *end, bool effect)
{
    int8_t *codes = effect ? e.eff : e.req;
    int16_t *vals = effect ? e.effval : e.reqval;
    int room = effect ? EVENTEFFS : EVENTREQS - 1;  // one requirement slot always stays 0
    rowfield f;
    bool any = false;
    while (rownextfield(p, end, &f)) {
        const codeword *c = findcode(effect ? effwords : reqwords, f);
        if (!c) rowfail("%s: no %s called '%.*s'", effect ? "then" : "when", effect ? "effect" : "requirement",
                        f.keylen, f.key);
        // The search for a free slot starts over for each field, so several "when" lines of a row
        // add to one list. A fifth requirement fails here, as does a seventh effect.
        int n = 0;
        while (n < room && codes[n] > 0) n++;
        if (n >= room) rowfail("more than %d %s", room, effect ? "effects" : "requirements");
        int code = 0, val = 0;
        codevalue(*c, f, effect, &code, &val);
        // Codes must fit in int8_t; the highest now is EVE_SITE at 65.
        codes[n] = int8_t(code);
        vals[n] = int16_t(val);
        any = true;
    }
    if (!any) rowfail("%s without a field", effect ? "then" : "when");
}

}  // namespace

void loadeventsfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    memset(event, 0, sizeof event);
    // Rewinding the store makes the texts of an earlier load invalid, since new ones overwrite
    // them.
    textused = 0;
    nevents = 0;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        if (q == p) {
            rowvalue num, kind, t;
            q = rowbare(q, end, &num);
            // The highest number is 998, which leaves index 999 for the end row.
            int r = int(rownumber(num, 0, MAXEVENT - 2, "row"));
            // The number must equal the count of rows so far, so that event[r] here and
            // event[nevents - 1] on the indented lines are the same row.
            if (r != nevents) rowfail("row %d where row %d comes next (rows run from 0 without a gap)", r, nevents);
            q = rowskip(q, end);
            if (q >= end || *q == '"') rowfail("the kind of the event (good, raregood, bad, rarebad) after its number");
            q = rowbare(q, end, &kind);
            eventrow &e = event[r];
            e.kind = int8_t(rowwordof(kind, kindwords, "kind"));
            // Must come before addtext, which measures the old text; after the memset the pointer
            // is null.
            e.text = "";
            q = rowskip(q, end);
            if (q >= end || *q != '"') rowfail("the event's quoted text after its kind");
            q = rowquoted(q, end, &t);
            if (t.len == 0) rowfail("an empty event text");
            addtext(e, t);
            if (!rowdone(q, end)) rowfail("the row line holds the number, the kind and the text only");
            nevents++;
            return;
        }
        if (nevents == 0) rowfail("an indented line before the first row");
        eventrow &e = event[nevents - 1];
        // For the two keywords the length is tested first, so that strncmp stays within the line;
        // a bare "when" with nothing behind it ends in the last branch.
        if (*q == '"') {
            rowvalue t;
            q = rowquoted(q, end, &t);
            if (t.len == 0) rowfail("an empty piece of text");
            addtext(e, t);
            if (!rowdone(q, end)) rowfail("a text line holds one quoted piece");
        } else if (end - q > 5 && strncmp(q, "when ", 5) == 0) {
            readcodes(e, q + 5, end, false);
        } else if (end - q > 5 && strncmp(q, "then ", 5) == 0) {
            readcodes(e, q + 5, end, true);
        } else {
            rowfail("an event line is a quoted text, \"when\" and requirements or \"then\" and effects");
        }
    });
    // The end row sits right behind the last event and is not counted in nevents; with no events
    // at all it is row 0.
    event[nevents].kind = EVK_END;
    event[nevents].text = "end";
    rowfile = "";
    rowline = 0;
}

void loadevents() { loadeventsfrom("content/event.txt", needbuiltintext("event.txt")); }

int eventcount() { return nevents; }
