// The built-in content: the text tables under content/ are compiled into the
// program and read into the content tables once at start-up.
#pragma once

constexpr int NAMELEN = 36;  // a name stored in a row: 35 characters and the terminator

// Fills every content table from the built-in text tables: unit types,
// weapons, armours, magic items, magic sites, nations, spells, fortress
// types, name lists and the two description tables. Any fault in the text
// ends the program with the file and line. Runs before the mods are applied.
void loadcontent();

// Loads the tables from the given texts instead of the built-in ones; files
// a caller leaves out count as empty. For tests of the loader.
struct contentsource {
    const char *file;  // "monster.txt", "weapon.txt", ...
    const char *text;
};
void loadcontentfrom(const contentsource *files, int n);

// The built-in text tables, generated at build time.
extern const contentsource builtincontent[];
extern const int nbuiltincontent;

// The built-in text of one content file ("monmagic.txt"), or null.
const char *builtintext(const char *name);
// The same for a file the program cannot do without: missing is fatal.
const char *needbuiltintext(const char *name);

// Calls f(begin, end) for every line of a content text, the line end (and a
// carriage return before it) left out; *line counts the lines as they go.
template <class F>
void eachcontentline(const char *text, int *line, F f)
{
    for (const char *p = text; *p;) {
        const char *e = p;
        while (*e && *e != '\n') e++;
        const char *le = e > p && e[-1] == '\r' ? e - 1 : e;
        ++*line;
        f(p, le);
        p = *e ? e + 1 : e;
    }
}

// Ends the program with a content fault at a file and line.
[[noreturn]] void contentfail(const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
