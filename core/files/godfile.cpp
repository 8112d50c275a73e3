/*
 * Reads a whole saved-god file into memory and judges it there, giving the first reason against it
 * as text. The checksum comes first, then the header's numbers, then a formwalk over the body to
 * its exact end; the game tables are only looked at, not changed.
 */
#include "core/files/godfile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/content/monster.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/formwalk.h"

// The saved-god file closes with this number.
constexpr int GODEND = 123;
// A saved god is no game's and of no turn.
constexpr int GODGAME = -1;

static int le32(const unsigned char *p) { return int(unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24); }

static const char *walkgod(const unsigned char *data, int len, int n)
{
    int stored = 0;
    if (calccrc(data, len, 1, &stored) != stored) return "its checksum is wrong";
    // The last two bytes are left out of the walk, so the closing number must end exactly where
    // they begin.
    formwalk w(data, len - 2, FILEVERSION);
    w.header();
    if (!w.ok()) return w.err;
    // The eight numbers after the magic: serial, version, turn, kind of
    // file, game, nation, 0, computer.
    int version = le32(data + 10), turn = le32(data + 14), game = le32(data + 22), nation = le32(data + 26);
    // This must precede the body walk, since the commander's length depends on the version.
    if (version < 264 || version > FILEVERSION) return "it is of a version this program does not read";
    if (game != GODGAME || turn != 0) return "it is not a saved god";
    if (nation != n) return "it is another nation's god";
    long unitat = w.at;
    w.unit();
    if (!w.ok()) return w.err;
    int type = int16_t(data[unitat + 16] | data[unitat + 17] << 8);
    if (type < 0 || type >= monsterend() || !monster[type].name[0]) return "its unit type is none the game knows";
    w.com();
    w.sovrant();
    w.i32();
    w.i32();
    int end = w.i32();
    // A failed read gives 0, so err is asked first to report the real reason.
    if (!w.ok()) return w.err;
    if (end != GODEND) return "it does not close as a saved god";
    if (w.at != w.n) return "it goes on after its end";
    return nullptr;
}

const char *godfilefault(const char *path, int n)
{
    int len = filesize("%s", path);
    if (len < 2) return "it is too short";
    unsigned char *data = static_cast<unsigned char *>(mymalloc(len));
    // The reasons are string literals, not pointers into data, so they outlive the buffer.
    const char *why = readfile(path, data, len) == len ? walkgod(data, len, n) : "it cannot be read back";
    myfree(data);
    return why;
}
