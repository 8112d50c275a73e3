/*
 * Keeps two tables of titles and explanations, one for icons and one for hero abilities, and
 * answers queries by number. The four query functions share one lookup, which reads the built-in
 * text on first use and gives an empty text for a number out of range. Reading empties both tables
 * and refills them line by line, so a pointer handed out earlier must not be kept across a reload.
 */
#include "core/content/abilityhelp.h"

#include <cstring>
#include <string>

#include "core/content/content.h"
#include "core/content/rowtext.h"

namespace {

struct helpentry {
    std::string title, text;
};
helpentry icons[MAXHELPICON], heroes[MAXHEROKIND];
bool loaded = false;

void load()
{
    if (!loaded) loadabilityhelpfrom("content/abilityhelp.txt", needbuiltintext("abilityhelp.txt"));
}

const char *field(const helpentry *t, int n, int size, bool title)
{
    load();
    // Checked before indexing: with a size of 200, both -1 and 200 give an empty text.
    if (n < 0 || n >= size) return "";
    return title ? t[n].title.c_str() : t[n].text.c_str();
}

}  // namespace

const char *icontitle(int icon) { return field(icons, icon, MAXHELPICON, true); }
const char *icontext(int icon) { return field(icons, icon, MAXHELPICON, false); }
const char *herotitle(int kind) { return field(heroes, kind, MAXHEROKIND, true); }
const char *herotext(int kind) { return field(heroes, kind, MAXHEROKIND, false); }

void loadabilityhelpfrom(const char *file, const char *text)
{
    for (helpentry &e : icons) e = {};
    for (helpentry &e : heroes) e = {};
    // Marked before reading: a fault ends the program, and no query may
    // read the file again meanwhile.
    loaded = true;
    rowfile = file;
    rowline = 0;
    // Static because the lambda captures nothing yet needs it from line to line; reset on each
    // call since it outlives the load.
    static helpentry *open;
    open = nullptr;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        const char *b = end;
        while (b > q && (b[-1] == ' ' || b[-1] == '\t')) b--;
        for (const char *c = q; c < b; c++)
            if (*c == '%') rowfail("a '%%' in an ability text");
        // An indented line continues the entry opened last, joined to its earlier lines by one
        // blank.
        if (q > p) {
            if (!open) rowfail("an explanation before the first entry");
            if (!open->text.empty()) open->text += ' ';
            open->text.append(q, size_t(b - q));
            return;
        }
        // A new entry closes the one before it; the same check after the loop covers the last
        // entry.
        if (open && open->text.empty()) rowfail("an entry without explanation");
        rowvalue kind, num;
        const char *r = rowbare(q, b, &kind);
        r = rowbare(rowskip(r, b), b, &num);
        bool icon = rowis(kind, "icon");
        if (!icon && !rowis(kind, "hero")) rowfail("a line that is neither \"icon N Title\" nor \"hero N Title\"");
        long n = rownumber(num, 0, (icon ? MAXHELPICON : MAXHEROKIND) - 1, icon ? "icon" : "hero ability");
        helpentry &e = (icon ? icons : heroes)[n];
        if (!e.title.empty()) rowfail("%s %ld given twice", icon ? "icon" : "hero", n);
        r = rowskip(r, b);
        if (r >= b) rowfail("%s %ld without a title", icon ? "icon" : "hero", n);
        e.title.assign(r, size_t(b - r));
        open = &e;
    });
    if (open && open->text.empty()) rowfail("an entry without explanation");
    rowfile = "";
    rowline = 0;
}
