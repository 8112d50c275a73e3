/*
 * Reads the prophecy texts into one static store and fills their placeholders on demand. The
 * loader goes line by line: a ':' line closes the prophecy before it and opens a new one, text
 * lines gather in two paragraph buffers, and finish joins these into the store and enters the
 * pointer in texts. Pointers handed out by prophecy hold until the next load, which writes the
 * store from its beginning again. The same placeholder lookup serves the check at load and the
 * later expansion.
 */
#include "core/content/prophecy.h"

#include <cstring>

#include "core/content/content.h"
#include "core/content/rowtext.h"

namespace {

constexpr int STORE = 60000;
char store[STORE];
int used = 0;
const char *texts[MAXPROPHECYID];

// The placeholder words, in the order of their values below.
const char *const words[] = {"god", "title", "nation", "throne", "he", "his", "him"};
constexpr int NWORDS = int(sizeof words / sizeof words[0]);

// The word of the placeholder at p..e (without braces), its capital form
// flagged; -1 for none.
int placeholder(const char *p, const char *e, bool *cap)
{
    int n = int(e - p);
    if (n < 2) return -1;
    *cap = p[0] >= 'A' && p[0] <= 'Z';
    for (int w = 0; w < NWORDS; w++) {
        if (int(strlen(words[w])) != n) continue;
        // Only the first letter may change case: "God" matches god with cap set, while "GOD" fails
        // on the letters after it.
        if ((*cap ? p[0] - 'A' + 'a' : p[0]) != words[w][0]) continue;
        if (strncmp(p + 1, words[w] + 1, size_t(n - 1)) == 0) return w;
    }
    return -1;
}

const char *fillvalue(int w, const textfill &f)
{
    switch (w) {
    case 0: return f.god ? f.god : "";
    case 1: return f.title ? f.title : "";
    case 2: return f.nation ? f.nation : "";
    case 3: return f.throne ? f.throne : "";
    case 4: return f.female ? "she" : "he";
    case 5: return f.female ? "her" : "his";
    default: return f.female ? "her" : "him";
    }
}

// The prophecy being read: its id and paragraphs.
int cur = -1;
int curline = 0;
char para[2][PROPHECYLEN + 1];
int npara = 0;
bool inpara = false;

void finish()
{
    if (cur < 0) return;
    // finish runs only once a later key or the end of the text is reached, so faults are reported
    // at the prophecy's own key line and the reader's position is put back afterwards.
    int line = rowline;
    rowline = curline;
    if (npara != 2) rowfail("prophecy %d has %d paragraphs; a prophecy has two", cur, npara);
    int n1 = int(strlen(para[0])), n2 = int(strlen(para[1]));
    // The 2 is for the line breaks between: paragraphs of 500 and 698 characters give exactly 1200
    // and pass, one character more fails.
    int n = n1 + 2 + n2;
    if (n > PROPHECYLEN) rowfail("prophecy %d is longer than %d characters", cur, PROPHECYLEN);
    if (used + n + 1 > STORE) rowfail("the prophecies overflow their store");
    char *d = store + used;
    memcpy(d, para[0], size_t(n1));
    memcpy(d + n1, "\n\n", 2);
    memcpy(d + n1 + 2, para[1], size_t(n2));
    d[n] = 0;
    used += n + 1;
    texts[cur] = d;
    cur = -1;
    rowline = line;
}

// Every brace of a line opens or closes a known placeholder.
void checkline(const char *p, const char *end)
{
    rownopercent(p, int(end - p), "prophecy");
    for (const char *c = p; c < end; c++) {
        if (*c == '}') rowfail("a '}' that closes no placeholder");
        if (*c != '{') continue;
        const char *e = c + 1;
        while (e < end && *e != '}' && *e != '{') e++;
        bool cap;
        if (e >= end || *e != '}') rowfail("a '{' without its '}'");
        if (placeholder(c + 1, e, &cap) < 0)
            rowfail("unknown placeholder {%.*s}; the placeholders are {god} {title} {nation} {throne} {he} {his} "
                    "{him}, capitalised too",
                    int(e - c - 1), c + 1);
        c = e;
    }
}

void addline(const char *p, const char *end)
{
    checkline(p, end);
    if (!inpara) {
        if (npara >= 2) rowfail("prophecy %d has more than two paragraphs", cur);
        para[npara++][0] = 0;
        inpara = true;
    }
    char *d = para[npara - 1];
    int have = int(strlen(d));
    int n = int(end - p);
    if (have + 1 + n > PROPHECYLEN) rowfail("prophecy %d is longer than %d characters", cur, PROPHECYLEN);
    if (have) d[have++] = ' ';
    memcpy(d + have, p, size_t(n));
    d[have + n] = 0;
}

}  // namespace

const char *prophecy(int id) { return id > 0 && id < MAXPROPHECYID ? texts[id] : nullptr; }

int expandtext(char *dst, int size, const char *text, const textfill &fill)
{
    int n = 0;
    // Characters that do not fit are counted but not stored. With size 10 and 12 characters,
    // indexes 0 to 8 are written, the terminator goes to 9 and 12 is returned.
    auto put = [&](char c) {
        if (n < size - 1) dst[n] = c;
        n++;
    };
    for (const char *p = text; *p; p++) {
        if (*p == '{') {
            // When the braces hold no known word, only the '{' is copied and scanning goes on
            // behind it, so in "{x {god}" the inner placeholder is still filled.
            const char *e = strchr(p + 1, '}');
            bool cap = false;
            int w = e ? placeholder(p + 1, e, &cap) : -1;
            if (w >= 0) {
                const char *v = fillvalue(w, fill);
                for (int i = 0; v[i]; i++) {
                    bool up = i == 0 && cap && v[i] >= 'a' && v[i] <= 'z';
                    put(up ? char(v[i] - 'a' + 'A') : v[i]);
                }
                p = e;
                continue;
            }
        }
        put(*p);
    }
    if (size > 0) dst[n < size ? n : size - 1] = 0;
    return n;
}

void loadpropheciesfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    memset(texts, 0, sizeof texts);
    used = 0;
    cur = -1;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q < end && *q == '#' && q == p) return;  // a comment line
        if (q == p && q < end && *q == ':') {
            // The earlier prophecy must be stored first, since the check for a repeated id looks
            // at texts, which only finish fills.
            finish();
            rowvalue num;
            const char *r = rowbare(q + 1, end, &num);
            int id = int(rownumber(num, 1, MAXPROPHECYID - 1, "enchantment id"));
            if (!rowdone(r, end)) rowfail("a key line holds ':' and an enchantment id");
            if (texts[id]) rowfail("prophecy %d given twice", id);
            cur = id;
            curline = rowline;
            npara = 0;
            inpara = false;
            return;
        }
        if (q >= end) {
            // A blank line only ends the paragraph; the next text line opens the new one, so
            // several blank lines count as one.
            inpara = false;
            return;
        }
        if (cur < 0) rowfail("text before the first key");
        const char *b = end;
        while (b > q && (b[-1] == ' ' || b[-1] == '\t')) b--;
        addline(q, b);
    });
    // No key line follows the last prophecy, so it is stored here, while rowfile still names the
    // text for fault messages.
    finish();
    rowfile = "";
    rowline = 0;
}

void loadprophecies() { loadpropheciesfrom("content/prophecies.txt", needbuiltintext("prophecies.txt")); }
