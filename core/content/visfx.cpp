/*
 * Parses the text of the effects table line by line into visfx. A line that starts in the first
 * column opens a row with its number and quoted name; the fields after the name, and those on the
 * indented lines below, go into that row. The open row is remembered in current, so the order of
 * lines matters. rowfile and rowline are kept up during the parse so that a fault can be reported
 * with its place.
 */
#include "core/content/visfx.h"

#include <cstdlib>
#include <cstring>

#include "core/content/content.h"
#include "core/content/rowtext.h"

visfxrow visfx[MAXVISFX];

namespace {

const rowword flagwords[] = {{"blink", int(VFX_BLINK)},     {"damped", int(VFX_DAMPED)},
                             {"alpha", int(VFX_ALPHA)},     {"nolight", int(VFX_NOLIGHT)},
                             {"weaklight", int(VFX_WEAKLIGHT)}, {nullptr, 0}};

// strtof needs a terminated string and the value comes with a length, so it is copied first; 30
// characters and the null fit in buf.
float number(const rowvalue &v, const char *what)
{
    if (v.quoted || v.len <= 0 || v.len > 30) rowfail("%s: a number", what);
    char buf[32];
    memcpy(buf, v.s, size_t(v.len));
    buf[v.len] = 0;
    char *end;
    float f = strtof(buf, &end);
    if (*end) rowfail("%s: \"%s\" is no number", what, buf);
    return f;
}

void field(visfxrow &r, const rowfield &f)
{
    // The field "alpha" here sets a float, while the flag word "alpha" sets a bit of kind.
    static const struct {
        const char *key;
        float visfxrow::*m;
    } plain[] = {{"interval", &visfxrow::interval}, {"count", &visfxrow::count},     {"size", &visfxrow::size},
                 {"speed", &visfxrow::speed},       {"gravity", &visfxrow::gravity}, {"growth", &visfxrow::growth},
                 {"alpha", &visfxrow::alpha}};
    if (rowiskey(f, "kind")) {
        // Replaces the low byte alone, so kind and flags may come in either order: kind 3 over
        // 0x400 gives 0x403.
        r.kind = (r.kind & ~0xffu) | uint32_t(rownumber(rowone(f), 0, 18, "kind"));
        return;
    }
    if (rowiskey(f, "flags")) {
        for (int i = 0; i < f.n; i++) r.kind |= uint32_t(rowwordof(f.v[i], flagwords, "flag"));
        return;
    }
    if (rowiskey(f, "colour")) {
        if (f.n != 3) rowfail("colour: red,green,blue");
        for (int i = 0; i < 3; i++) r.colour[i] = number(f.v[i], "colour");
        return;
    }
    for (const auto &p : plain)
        if (rowiskey(f, p.key)) {
            r.*p.m = number(rowone(f), p.key);
            return;
        }
    rowfail("unknown field \"%.*s\"", f.keylen, f.key);
}

bool given[MAXVISFX];
int current = -1;

}  // namespace

void loadvisfxfrom(const char *file, const char *text)
{
    rowfile = file;
    rowline = 0;
    // Rows the text does not mention stay zero, which is kind 0.
    memset(visfx, 0, sizeof visfx);
    memset(given, 0, sizeof given);
    current = -1;
    eachcontentline(text, &rowline, [](const char *p, const char *end) {
        const char *q = rowskip(p, end);
        if (q >= end || *q == '#') return;
        if (q == p) {
            rowvalue num, name;
            q = rowbare(q, end, &num);
            int r = int(rownumber(num, 0, MAXVISFX - 1, "row"));
            if (given[r]) rowfail("row %d twice", r);
            given[r] = true;
            q = rowskip(q, end);
            if (q >= end || *q != '"') rowfail("the row's quoted name after its number");
            q = rowquoted(q, end, &name);
            if (name.len > VISFXNAME) rowfail("a name longer than %d characters", VISFXNAME);
            memcpy(visfx[r].name, name.s, size_t(name.len));
            visfx[r].name[name.len] = 0;
            current = r;
        } else if (current < 0) {
            rowfail("an indented line before the first row");
        }
        // q stands behind the quoted name on a row line, or at the first word of an indented line.
        rowfield f;
        while (rownextfield(q, end, &f)) field(visfx[current], f);
    });
    rowfile = "";
    rowline = 0;
}

void loadvisfx() { loadvisfxfrom("content/visfx.txt", needbuiltintext("visfx.txt")); }
