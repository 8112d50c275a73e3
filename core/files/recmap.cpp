// The vegetation records of a battle-map file.
#include "core/state/mapobjects.h"
#include "core/base/fatal.h"
#include "core/files/recio.h"
#include "core/files/records.h"

// The floats go out as their 32-bit patterns, so they come back bit for bit. The list's order is
// the file's and must match the one in get_mo.
void put_mo(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMASSOBJS, "put_mo");
    const massobjrec &o = massobj[i];
    for (float v : {o.x, o.y, o.z, o.rot, o.bright, o.scale, o.ext[0], o.ext[1], o.ext[2],
                    o.ext[3]})
        putfloat(v, f);
    writeshort(o.kind, f);
}

void get_mo(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMASSOBJS, "get_mo");
    massobjrec &o = massobj[i];
    for (float *v : {&o.x, &o.y, &o.z, &o.rot, &o.bright, &o.scale, &o.ext[0], &o.ext[1],
                     &o.ext[2], &o.ext[3]})
        *v = getfloat(f);
    o.kind = getshort(f);
}

void put_mb(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMASSBOXES, "put_mb");
    putshorts(f, {massbox[i].first, massbox[i].count});
}

// Both shorts are stored as read; only the box index is checked here, not the range that first and
// count describe.
void get_mb(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMASSBOXES, "get_mb");
    getshorts(f, {&massbox[i].first, &massbox[i].count});
}
