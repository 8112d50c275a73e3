/*
 * Parses the epithet text into the global table epithet, each row a phrase with up to five
 * conditions. loadepithetsfrom clears the table and walks the lines: an unindented line starts a
 * row with its quoted text, vetted by checktext, and the fields after it or on indented lines go
 * through addcond to the newest row. The code after each check relies on rowfail not returning. A
 * row with the text "end" closes the table.
 */
#include "core/content/epithets.h"

#include <cstring>

#include "core/content/rowtext.h"

epithetrow epithet[MAXEPITHET];

namespace {

// Backing store for the text pointers in epithet, slot for slot; a new load overwrites it.
char texts[MAXEPITHET][NAMELEN];
int nepithets = 0;

// The words that take a plain number, with the kind stored and the range accepted: earth=3 becomes
// kind 1003 with value 3. No kind here may be 0, which addcond takes as no match.
const struct {
    const char *key;
    int kind;
    long lo, hi;
} condkeys[] = {
    {"sovrant", EPC_SOVRANT, 1, 10},     {"group", EPC_GROUP, 0, EPIGROUPS - 1},
    {"fear", EPC_FEAR, 1, 99},           {"awe", EPC_AWE, 1, 99},
    {"strength", EPC_STRENGTH, 1, 99},   {"undead", EPC_UNDEAD, 0, 1},
    {"demon", EPC_DEMON, 0, 1},          {"immortal", EPC_IMMORTAL, 0, 1},
    {"immobile", EPC_IMMOBILE, 0, 1},    {"inanimate", EPC_INANIMATE, 0, 1},
    {"fire", EPC_PATH + 0, 1, 10},       {"air", EPC_PATH + 1, 1, 10},
    {"water", EPC_PATH + 2, 1, 10},      {"earth", EPC_PATH + 3, 1, 10},
    {"astral", EPC_PATH + 4, 1, 10},     {"death", EPC_PATH + 5, 1, 10},
    {"nature", EPC_PATH + 6, 1, 10},     {"blood", EPC_PATH + 7, 1, 10},
    {"elements", EPC_ELEMENTS, 1, 10},   {"sorcery", EPC_SORCERY, 1, 10},
    {"allpaths", EPC_ALLPATHS, 1, 10},
};

const rowword genderwords[] = {{"male", 1}, {"female", 0}, {nullptr, 0}};

void addcond(epithetrow &e, const rowfield &f)
{
    int kind = 0, val = 0;
    if (rowiskey(f, "gender")) {
        kind = EPC_MALE;
        val = rowwordof(rowone(f), genderwords, "gender");
    } else if (rowiskey(f, "nation")) {
        kind = EPC_NATION;
        val = rownation(rowone(f), "nation");
    } else if (rowiskey(f, "scale")) {
        if (f.n != 2) rowfail("scale takes a side and a value: scale=order,2");
        rowside side = rowscaleside(f.v[0], "scale");
        // The kind carries the direction and the value stays positive: with up false and scale 2
        // the kind is 2100 + 2 = 2102.
        kind = (side.up ? EPC_SCALEUP : EPC_SCALEDOWN) + side.scale;
        val = int(rownumber(f.v[1], 1, 3, "scale"));
    } else {
        for (const auto &k : condkeys)
            if (rowiskey(f, k.key)) {
                kind = k.kind;
                val = int(rownumber(rowone(f), k.lo, k.hi, k.key));
            }
        if (!kind) rowfail("no epithet condition called '%.*s'", f.keylen, f.key);
    }
    // A kind of 0 marks a free slot; the value cannot serve as the mark, since gender=female
    // stores 0.
    int n = 0;
    while (n < EPICONDS && e.kind[n]) n++;
    if (n >= EPICONDS) rowfail("more than %d conditions", EPICONDS);
    e.kind[n] = int16_t(kind);
    e.val[n] = int16_t(val);
}

// '#' stands for the title word only first or last, '!' for the pronoun only first.
void checktext(const char *s)
{
    int n = int(strlen(s));
    for (int i = 0; i < n; i++) {
        if (s[i] == '#' && i != 0 && i != n - 1) rowfail("\"%s\": a '#' stands first or last", s);
        if (s[i] == '!' && i != 0) rowfail("\"%s\": a '!' stands first", s);
    }
    // The length test lets a lone "#" pass, whose first and last character are the same one.
    if (s[0] == '#' && n > 1 && s[n - 1] == '#') rowfail("\"%s\": one title word per epithet", s);
    if (strcmp(s, "end") == 0) rowfail("\"end\" cannot be an epithet");
}

}  // namespace

void loadepithetsfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    memset(epithet, 0, sizeof epithet);
    nepithets = 0;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        if (q == p) {
            if (*q != '"') rowfail("an epithet row starts with its quoted text");
            // At most 999 rows, so that the end row still fits at index 999.
            if (nepithets >= MAXEPITHET - 1) rowfail("more than %d epithets", MAXEPITHET - 1);
            rowvalue t;
            q = rowquoted(q, end, &t);
            rowcopy(texts[nepithets], NAMELEN, t, "epithet");
            checktext(texts[nepithets]);
            epithet[nepithets].text = texts[nepithets];
            nepithets++;
        } else if (nepithets == 0) {
            rowfail("an indented line before the first epithet");
        }
        rowfield f;
        while (rownextfield(q, end, &f)) addcond(epithet[nepithets - 1], f);
    });
    epithet[nepithets].text = "end";
    rowfile = "";
    rowline = 0;
}

void loadepithets() { loadepithetsfrom("content/epithet.txt", needbuiltintext("epithet.txt")); }

int epithetcount() { return nepithets; }
