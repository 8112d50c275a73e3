/*
 * Parses the garrison text line by line into four flat tables that the rest of the program reads.
 * A line in the first column opens a template or a chooser, and the indented lines below it go to
 * readstep or readoutcomes according to which one is open. What is open is kept in file-level
 * variables, so the helpers work only when called in text order from loadgarrisonsfrom. Jumps
 * between steps are filled in as the closing lines arrive, and references from choosers to
 * templates are checked once the whole text is read. A fault goes to rowfail.
 */
#include "core/content/garrisons.h"

#include <cstring>

#include "core/content/nation.h"
#include "core/content/rowtext.h"

// One pool shared by all templates: a template owns the n steps from its first, and a step's jump
// is an index into this pool, not an offset within the template.
gstep gsteps[MAXGSTEPS];
gtemplate gtemplates[MAXGTEMPLATES];
// Also a shared pool: each tier of a chooser owns a run of entries given by its first and n.
goutcome goutcomes[MAXGOUTCOMES];
gchooser gchoosers[NGTERRAINS][GERAS];

namespace {

int nsteps = 0, noutcomes = 0;
// At most one of curtmpl and curterrain is 0 or more while indented lines are read; that decides
// how such a line is parsed.
int curtmpl = -1;        // the template being read
int curterrain = -1, curera = -1;
// Set by the first gang or com line of a template and cleared at each template line.
bool hascommander = false;
bool chooserseen[NGTERRAINS][GERAS];
// A chance or pick not yet ended: its step, its else or latest variant, the
// variants' weights so far.
struct block {
    int open, mid, weights;
};
// A stack, innermost block last. Each block belongs to a step of its own, so the limit newstep
// puts on steps also keeps this array from overflowing.
block opened[MAXGSTEPS];
int nopened = 0;
// The tier of the last outcome line in the current chooser, or -1 before the first.
int lastouttier = -1;

// The position of a word is its GT_ value, so the order must match the enum in the header.
const char *const terrainwords[NGTERRAINS] = {"deepsea", "sea",      "cave",  "coast", "farm",
                                              "forest",  "mountain", "swamp", "waste", "land"};
const char *const erawords[GERAS] = {"early", "middle", "late"};

struct opword {
    const char *word;
    int op;
};
const opword opwords[] = {
    {"gang", GS_GANG},   {"com", GS_COM},     {"guards", GS_GUARDS},   {"squad", GS_SQUAD},   {"more", GS_MORE},
    {"eq", GS_EQ},       {"item", GS_ITEM},   {"named", GS_NAMED},     {"magic", GS_MAGIC},   {"order", GS_ORDER},
    {"site", GS_SITE},   {"kind", GS_KIND},   {"chance", GS_CHANCE},   {"else", GS_ELSE},     {"pick", GS_PICK},
    {"variant", GS_VARIANT}, {"end", GS_END},
};

// Does not skip leading blanks: at a blank or at the end the word is empty and after equals p.
const char *word(const char *p, const char *end, const char **after)
{
    const char *q = p;
    while (q < end && *q != ' ' && *q != '\t') q++;
    *after = q;
    return p;
}

// The length is compared first, so a mere prefix does not match: tier10 is not tier1.
bool iswordat(const char *p, const char *q, const char *w) { return int(strlen(w)) == q - p && !strncmp(p, w, q - p); }

// Moves the caller's p past the number, so several can be read in a row.
int readint(const char *&p, const char *end, int lo, int hi, const char *what)
{
    p = rowskip(p, end);
    rowvalue v;
    p = rowbare(p, end, &v);
    return int(rownumber(v, lo, hi, what));
}

// A number: digits, or with an S a multiple of the strength.
gterm readsimple(const char *&p, const char *end)
{
    // Starts as 0 * S / 1 + 0. Plain 12 becomes add 12, while 2S becomes mul 2 and a bare S mul 1;
    // the divisor stays 1 unless readparens sets it.
    gterm t{0, 1, 0};
    int k = -1;
    if (p < end && *p >= '0' && *p <= '9') {
        k = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            k = k * 10 + (*p++ - '0');
            // Tested after each digit, so k stops growing long before it could overflow and fits
            // the 16-bit fields.
            if (k > 999) rowfail("a number of units above 999");
        }
    }
    if (p < end && *p == 'S') {
        p++;
        t.mul = int16_t(k < 0 ? 1 : k);
    } else if (k >= 0) {
        t.add = int16_t(k);
    } else {
        rowfail("a count is a number, S or a term in parentheses, as in (S/2+1)d6");
    }
    return t;
}

// (S), (2S), (S/3+1), (S-1), (S+2)
gterm readparens(const char *&p, const char *end)
{
    p++;
    gterm t = readsimple(p, end);
    if (p < end && *p == '/') {
        p++;
        gterm d = readsimple(p, end);
        // Refusing S and 0 here keeps the divisor of every stored term at 1 or more.
        if (d.mul != 0 || d.add < 1) rowfail("a divisor is a number from 1");
        t.div = d.add;
    }
    if (p < end && (*p == '+' || *p == '-')) {
        int sign = *p++ == '-' ? -1 : 1;
        gterm a = readsimple(p, end);
        if (a.mul != 0) rowfail("only one S in a term");
        t.add = int16_t(t.add + sign * a.add);
    }
    if (p >= end || *p != ')') rowfail("a term without its closing parenthesis");
    p++;
    return t;
}

gterm readterm(const char *&p, const char *end) { return p < end && *p == '(' ? readparens(p, end) : readsimple(p, end); }

// Sd6 gives GC_OPENS with n = S and 6 sides; d(2S)-1 gives GC_OPEN with 2S sides and plus -1;
// roll(S+2) gives GC_PLAIN; a bare 3 stays GC_EXACT with n = 3.
gcount readcount(const char *&p, const char *end)
{
    p = rowskip(p, end);
    gcount c{GC_EXACT, {0, 1, 0}, {0, 1, 0}, 0};
    if (end - p > 5 && strncmp(p, "roll(", 5) == 0) {
        // Skips only the word roll, because readparens steps over the parenthesis itself.
        p += 4;
        c.kind = GC_PLAIN;
        c.sides = readparens(p, end);
    } else if (p < end && *p == 'd') {
        p++;
        c.kind = GC_OPEN;
        c.sides = readterm(p, end);
    } else {
        c.n = readterm(p, end);
        if (p < end && *p == 'd') {
            p++;
            c.kind = GC_OPENS;
            c.sides = readterm(p, end);
        }
    }
    if (p < end && (*p == '+' || *p == '-')) {
        int sign = *p++ == '-' ? -1 : 1;
        gterm a = readsimple(p, end);
        if (a.mul != 0) rowfail("a count adds a plain number");
        c.plus = int16_t(sign * a.add);
    }
    // Catches leftovers glued to the count, such as a second +1, before they are taken for the
    // next field.
    if (p < end && *p != ' ' && *p != '\t') rowfail("a count is written as in Sd6, (S/2)d5, d(2S)-1 or 3");
    return c;
}

void readname(const char *&p, const char *end, char *dst, const char *what)
{
    p = rowskip(p, end);
    if (p >= end || *p != '"') rowfail("%s takes a quoted name", what);
    rowvalue v;
    p = rowquoted(p, end, &v);
    rowcopy(dst, NAMELEN, v, what);
}

int monsterof(const char *name, const char *what)
{
    rowvalue v{true, name, int(strlen(name))};
    return rowmonster(v, what);
}

// Appends a step to the open template. Steps of one template stay contiguous because the next
// template can only begin after this one is closed, so counting n is enough to delimit them.
gstep &newstep(int op)
{
    if (nsteps >= MAXGSTEPS) rowfail("more than %d template steps", MAXGSTEPS);
    gstep &s = gsteps[nsteps++];
    // Clears whatever an earlier load left in this slot; the -1 values then mark no jump, no unit
    // type and unchanged paths.
    s = gstep{};
    s.op = int8_t(op);
    s.jump = -1;
    s.mnr = s.troopmnr = -1;
    for (int8_t &l : s.paths) l = -1;
    gtemplates[curtmpl].n++;
    return s;
}

// Does nothing when no template is open, so it can be called at every line in the first column and
// again at the end of the text.
void closetemplate()
{
    if (curtmpl >= 0 && nopened > 0) rowfail("template %d: a chance or pick without its end", curtmpl);
    if (curtmpl >= 0 && gtemplates[curtmpl].n == 0) rowfail("template %d has no steps", curtmpl);
    curtmpl = -1;
}

// Takes one indented line: the first word selects the step, the switch reads its operands, and the
// checks after the switch apply to all steps. The step is already in the pool while its operands
// are read, so self is a valid jump target.
void readstep(const char *p, const char *end)
{
    const char *q;
    word(p, end, &q);
    int op = -1;
    for (const opword &w : opwords)
        if (iswordat(p, q, w.word)) op = w.op;
    if (op < 0) rowfail("no template step called '%.*s'", int(q - p), p);
    const char *what = p;
    p = q;
    gstep &s = newstep(op);
    int self = nsteps - 1;
    switch (op) {
    case GS_GANG:
        readname(p, end, s.name, "gang");
        s.mnr = int16_t(monsterof(s.name, "gang"));
        s.count = readcount(p, end);
        readname(p, end, s.troop, "gang");
        s.troopmnr = int16_t(monsterof(s.troop, "gang"));
        hascommander = true;
        break;
    case GS_COM:
        readname(p, end, s.name, "com");
        s.mnr = int16_t(monsterof(s.name, "com"));
        hascommander = true;
        break;
    case GS_GUARDS:
    case GS_SQUAD:
    case GS_MORE:
        s.count = readcount(p, end);
        readname(p, end, s.troop, "troops");
        s.troopmnr = int16_t(monsterof(s.troop, "troops"));
        break;
    case GS_EQ: s.value = int16_t(readint(p, end, 1, 4, "eq")); break;
    case GS_ITEM: {
        readname(p, end, s.name, "item");
        rowvalue v{true, s.name, int(strlen(s.name))};
        // Called for the check of the name; the step keeps only the name itself.
        rowitem(v, "item");
        // An item without a number is certain.
        s.value = 100;
        if (!rowdone(p, end)) s.value = int16_t(readint(p, end, 1, 100, "item chance"));
        break;
    }
    case GS_NAMED: readname(p, end, s.name, "named"); break;
    case GS_MAGIC: {
        rowfield f;
        int n = 0;
        while (rownextfield(p, end, &f)) {
            // Paths not named on the line keep the -1 from newstep.
            rowvalue key{false, f.key, f.keylen};
            int path = rowwordof(key, rowpaths, "magic");
            s.paths[path] = int8_t(rownumber(rowone(f), 0, 10, "magic"));
            n++;
        }
        if (n == 0) rowfail("magic sets at least one path, as in magic death=5 astral=2");
        break;
    }
    case GS_ORDER: s.value = int16_t(readint(p, end, 0, 99, "order")); break;
    case GS_SITE: {
        readname(p, end, s.name, "site");
        rowvalue v{true, s.name, int(strlen(s.name))};
        rowsite(v, "site");
        p = rowskip(p, end);
        if (!rowdone(p, end)) {
            word(p, end, &q);
            if (!iswordat(p, q, "found")) rowfail("a site is followed by nothing or by found");
            s.value = 1;
            p = q;
        }
        break;
    }
    case GS_KIND: s.value = int16_t(readint(p, end, 0, POPKINDS - 1, "kind")); break;
    case GS_CHANCE:
        s.value = int16_t(readint(p, end, 1, 99, "chance"));
        // The jump stays open until the matching else or end is read.
        opened[nopened++] = block{self, -1, 0};
        break;
    case GS_PICK:
        s.value = int16_t(readint(p, end, 2, 100, "pick"));
        opened[nopened++] = block{self, -1, 0};
        break;
    case GS_ELSE:
    case GS_VARIANT:
    case GS_END: {
        if (nopened == 0) rowfail("'%.*s' without its chance or pick", int(q - what), what);
        // The innermost open block, so an else, variant or end inside a nested block never touches
        // the outer one.
        block &b = opened[nopened - 1];
        gstep &o = gsteps[b.open];
        if (op == GS_ELSE) {
            if (o.op != GS_CHANCE || b.mid >= 0) rowfail("'else' belongs to a chance, once");
            // With a chance at step 10, else at 13 and end at 16, the chance jumps to 13 when it
            // fails, and the else jumps to 16 so that the first branch skips the second.
            o.jump = int16_t(self);
            b.mid = self;
        } else if (op == GS_VARIANT) {
            if (o.op != GS_PICK) rowfail("'variant' belongs to a pick");
            // Links the previous variant to this one. For a pick at 20, variants at 21 and 24 and
            // an end at 27, the jumps are 21 to 24, 24 to 27 and, set at the end, 20 to 27.
            if (b.mid >= 0) gsteps[b.mid].jump = int16_t(self);
            s.value = int16_t(readint(p, end, 1, 100, "variant"));
            b.weights += s.value;
            b.mid = self;
        } else {
            // A pick of 100 with variants of 60 and 40 passes; with 60 and 30 some draws would
            // select no variant.
            if (o.op == GS_PICK && b.weights != o.value)
                rowfail("the variants' weights add up to %d, not the pick's %d", b.weights, o.value);
            if (b.mid >= 0) gsteps[b.mid].jump = int16_t(self);
            // A chance that had an else keeps its jump there; without one it goes straight to the
            // end.
            if (o.op == GS_PICK || b.mid < 0) o.jump = int16_t(self);
            nopened--;
        }
        break;
    }
    }
    // A step between the pick and its first variant would belong to no variant.
    if (self > 0 && gsteps[self - 1].op == GS_PICK && op != GS_VARIANT) rowfail("a pick is followed by its variants");
    bool needscom = op == GS_GUARDS || op == GS_SQUAD || op == GS_MORE || op == GS_EQ || op == GS_ITEM ||
                    op == GS_NAMED || op == GS_MAGIC || op == GS_ORDER;
    if (needscom && !hascommander) rowfail("a step for a commander before any commander of the template");
    if (!rowdone(p, end)) rowfail("more than the step on the line");
}

void readoutcomes(int tier, const char *p, const char *end)
{
    gchooser &c = gchoosers[curterrain][curera];
    // A tier may continue on the very next outcome line, but not after another tier's, whose
    // entries would then lie inside its run. If tier1 takes entries 40 to 42 and tier2 starts at
    // 43, tier1 can no longer grow.
    if (c.n[tier] > 0 && lastouttier != tier) rowfail("tier%d given twice", tier + 1);
    if (c.n[tier] == 0) c.first[tier] = int16_t(noutcomes);
    lastouttier = tier;
    for (p = rowskip(p, end); !rowdone(p, end); p = rowskip(p, end)) {
        const char *q;
        word(p, end, &q);
        if (noutcomes >= MAXGOUTCOMES) rowfail("more than %d outcomes", MAXGOUTCOMES);
        // The default stands for nothing: template 0 and no kind.
        goutcome o{0, -1};
        if (!iswordat(p, q, "nothing")) {
            const char *slash = p;
            while (slash < q && *slash != '/') slash++;
            if (slash >= q) rowfail("an outcome is template/kind or nothing");
            rowvalue t{false, p, int(slash - p)}, k{false, slash + 1, int(q - slash - 1)};
            // Only the range is checked here, since the template may come later in the text.
            o.tmpl = int16_t(rownumber(t, 1, MAXGTEMPLATES - 1, "template"));
            o.kind = int16_t(rownumber(k, 0, POPKINDS - 1, "kind"));
        }
        goutcomes[noutcomes++] = o;
        c.n[tier]++;
        p = q;
    }
    if (c.n[tier] == 0) rowfail("a tier without outcomes");
}

void readchooser(const char *p, const char *end)
{
    const char *q;
    p = rowskip(p, end);
    word(p, end, &q);
    curterrain = -1;
    for (int k = 0; k < NGTERRAINS; k++)
        if (iswordat(p, q, terrainwords[k])) curterrain = k;
    if (curterrain < 0) rowfail("no terrain called '%.*s'", int(q - p), p);
    p = rowskip(q, end);
    word(p, end, &q);
    curera = -1;
    for (int k = 0; k < GERAS; k++)
        if (iswordat(p, q, erawords[k])) curera = k;
    if (curera < 0) rowfail("no era called '%.*s'", int(q - p), p);
    if (chooserseen[curterrain][curera]) rowfail("a second chooser for %s %s", terrainwords[curterrain], erawords[curera]);
    chooserseen[curterrain][curera] = true;
    p = q;
    gchooser &c = gchoosers[curterrain][curera];
    // Empties the tiers of an earlier load; readoutcomes relies on n being 0 to set first.
    c = gchooser{};
    c.tier1 = int16_t(readint(p, end, 0, 100, "tier 1 threshold"));
    c.tier2 = int16_t(readint(p, end, 0, 100, "tier 2 threshold"));
    lastouttier = -1;
    if (!rowdone(p, end)) rowfail("a chooser line holds terrain, era and the two thresholds");
}

}  // namespace

void loadgarrisonsfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    // Resetting the counters and the template table lets a second call replace the first load
    // entirely. Old steps and outcomes may stay in the pools, as new ones overwrite them from
    // index 0.
    nsteps = noutcomes = 0;
    curtmpl = curterrain = curera = -1;
    nopened = 0;
    for (gtemplate &t : gtemplates) t = gtemplate{};
    memset(chooserseen, 0, sizeof chooserseen);
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        // Blank lines and lines starting with #, indented or not, neither close nor open anything.
        if (q >= end || *q == '#') return;
        const char *w;
        word(q, end, &w);
        // No blanks were skipped, so the line starts in the first column.
        if (q == p) {
            closetemplate();
            // Without this, an earlier chooser would still count as open beside a new template.
            curterrain = -1;
            if (iswordat(q, w, "template")) {
                q = w;
                int t = readint(q, end, 1, MAXGTEMPLATES - 1, "template");
                // Having steps is a sufficient test for being given, because closetemplate refuses
                // a template without any.
                if (gtemplates[t].n > 0) rowfail("template %d given twice", t);
                curtmpl = t;
                hascommander = false;
                gtemplates[t].first = int16_t(nsteps);
                q = rowskip(q, end);
                if (!rowdone(q, end)) {
                    const char *e;
                    word(q, end, &e);
                    if (!iswordat(q, e, "quarterpop")) rowfail("a template line holds its number and quarterpop");
                    gtemplates[t].quarterpop = 1;
                    if (!rowdone(e, end)) rowfail("a template line holds its number and quarterpop");
                }
            } else if (iswordat(q, w, "chooser")) {
                readchooser(w, end);
            } else {
                rowfail("a line in the first column starts a template or a chooser");
            }
        } else if (curtmpl >= 0) {
            readstep(q, end);
        } else if (curterrain >= 0) {
            int tier = iswordat(q, w, "tier1") ? 0 : iswordat(q, w, "tier2") ? 1 : iswordat(q, w, "tier3") ? 2 : -1;
            if (tier < 0) rowfail("a chooser holds tier1, tier2 and tier3 lines");
            readoutcomes(tier, w, end);
        } else {
            rowfail("an indented line before the first template or chooser");
        }
    });
    // The last template has no later first-column line to close it.
    closetemplate();
    // All 30 pairs of terrain and era need a chooser with three filled tiers, so a lookup by
    // terrain and era finds outcomes for whichever tier is drawn.
    for (int k = 0; k < NGTERRAINS; k++)
        for (int e = 0; e < GERAS; e++) {
            if (!chooserseen[k][e]) rowfail("no chooser for %s %s", terrainwords[k], erawords[e]);
            const gchooser &c = gchoosers[k][e];
            for (int tier = 0; tier < 3; tier++) {
                if (c.n[tier] == 0) rowfail("the chooser for %s %s has no tier%d", terrainwords[k], erawords[e], tier + 1);
                for (int i = 0; i < c.n[tier]; i++) {
                    int t = goutcomes[c.first[tier] + i].tmpl;
                    // Template 0 is the outcome nothing and needs no steps.
                    if (t > 0 && gtemplates[t].n == 0)
                        rowfail("the chooser for %s %s names template %d, which is not given", terrainwords[k],
                                erawords[e], t);
                }
            }
        }
    rowfile = "";
    rowline = 0;
}

void loadgarrisons() { loadgarrisonsfrom("content/garrisons.txt", needbuiltintext("garrisons.txt")); }
