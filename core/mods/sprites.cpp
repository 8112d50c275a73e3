/*
 * Keeps a table of replacement image paths keyed by archive and sprite number, searched in order
 * up to the highest entry in use. Installing, removing and looking up all pass the pair through
 * the same army mapping, so an entry stored under the army numbering is found again under it.
 * Installing or removing a path ends with a call to the texture hook, since textures already made
 * may show the old image.
 */
#include "core/mods/sprites.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"

namespace {

constexpr int SPRFILES = 26;
constexpr int SPRPERFILE = 500;
constexpr int ARMYFILE = 11;
constexpr int MAXRS = 1000;

struct replacement {
    int file;  // -1: unused
    int sprite;
    int flags;
    char *path;  // a tracked copy
};

replacement rs[MAXRS];
int hrs = -1;  // highest entry in use

// Unit sprites run as one number across the army archives; each archive
// holds one stretch of it.
struct armystretch {
    int first, file;
};
constexpr armystretch army[] = {
    {0, 11},     {308, 12},   {520, 13},   {786, 14},   {990, 15},   {1262, 16},
    {1588, 17},  {1906, 18},  {2086, 19},  {2486, 20},  {2782, 21},  {3200, 22},
};

void armymap(int &file, int &sprite)
{
    if (file != ARMYFILE || sprite < 0) return;
    // The search runs down from the last stretch and ends at the latest on the first, which starts
    // at 0. Sprite 600 stops at 520 and becomes sprite 80 of archive 13.
    int k = int(sizeof army / sizeof army[0]) - 1;
    while (sprite < army[k].first) k--;
    file = army[k].file;
    sprite -= army[k].first;
}

void drop()
{
    if (dropspritetextures) dropspritetextures();
}

}  // namespace

void (*dropspritetextures)() = nullptr;

void ConvArmyNbr(int *file, int *sprite)
{
    if (*file < 0 || *file >= SPRFILES || *sprite < 0) {
        dbgprint1("sprfile %d spr %d\n", *file, *sprite);
        fatal("ConvArmyNbr: error!");
    }
    armymap(*file, *sprite);
}

int RS(int file, int sprite, int flags, const char *path)
{
    dbgprint1("Replacing sprite %d %d\n", file, sprite);
    if (file < 0 || sprite < 0) return -1;
    armymap(file, sprite);
    if (file >= SPRFILES || sprite >= SPRPERFILE) return -1;
    // Removed entries are not reused: the entry is the one already kept for
    // this sprite, else the one after the highest.
    int i = 0;
    for (; i <= hrs; i++)
        if (rs[i].file == file && rs[i].sprite == sprite) break;
    if (i >= MAXRS) return -1;
    replacement &r = rs[i];
    if (i <= hrs && r.path) {
        myfree(r.path);
        r.path = nullptr;
    }
    if (!path) {
        // No later call can match -1, because negative numbers are turned away at the top. hrs is
        // left alone, so entries behind this one are still searched.
        r.file = r.sprite = -1;
        drop();
        return i;
    }
    int n = int(strlen(path));
    r.path = static_cast<char *>(mymalloc(n + 1));
    memcpy(r.path, path, size_t(n) + 1);
    r.file = file;
    r.sprite = sprite;
    r.flags = flags;
    if (i > hrs) hrs = i;
    drop();
    return i;
}

void clearrs()
{
    dbgprint1("Clearing replacment sprites\n");
    bool removed = false;
    for (int i = 0; i <= hrs; i++) {
        if (rs[i].path) {
            myfree(rs[i].path);
            removed = true;
        }
        rs[i] = {-1, -1, 0, nullptr};
    }
    // Later installs start again from entry 0.
    hrs = -1;
    if (removed) drop();
}

// The returned path belongs to the table: it is valid only until its entry is replaced, removed or
// cleared.
const char *replacementsprite(int file, int sprite, int *flags)
{
    if (file < 0 || sprite < 0) return nullptr;
    armymap(file, sprite);
    for (int i = 0; i <= hrs; i++)
        if (rs[i].file == file && rs[i].sprite == sprite) {
            if (flags) *flags = rs[i].flags;
            return rs[i].path;
        }
    return nullptr;
}
