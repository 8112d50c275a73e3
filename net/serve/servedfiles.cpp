#include "net/serve/servedfiles.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/mods/mods.h"
#include "net/packet/packet.h"
#include "net/serve/server.h"
#include "world/maps/picname.h"

static bool endswith(const char *name, int len, const char *ext)
{
    int n = int(strlen(ext));
    return len >= n && nocasecmp(name + len - n, ext) == 0;
}

int servablename(const char *name, servedkind kind)
{
    int len = int(strlen(name));
    if (len <= 4) {
        dbgprint("localfile: too short\n");
        return 0;
    }
    bool ext = kind == SERVE_MOD ? endswith(name, len, ".sm") : endswith(name, len, ".tga") || endswith(name, len, ".rgb");
    if (!ext) {
        dbgprint("localfile: bad ext\n");
        return 0;
    }
    // A picture as a map may name one; a mod as a game may list one. Either
    // rule keeps the name inside one directory, and neither may look like a
    // drive, a home directory or carry control characters.
    if (strchr(name, ':') || strchr(name, '~')) return 0;
    for (const char *p = name; *p; p++)
        if (static_cast<unsigned char>(*p) < 32 || *p == 127) return 0;
    return kind == SERVE_MOD ? modfilenameok(name) : validpicname(name);
}

// Where the file lies: a picture in the game's directory, the local-map
// directory or the map directory, in that order; a mod in the mod
// directory. 0 when it is in none of them.
static int findserved(const char *name, servedkind kind, char *path, int size)
{
    if (kind == SERVE_MOD) {
        snprintf(path, size, "%s/%s", modpath, name);
        return fileexists("%s", path);
    }
    snprintf(path, size, "%s/%s/%s", savepath, servergame, name);
    if (fileexists("%s", path)) return 1;
    snprintf(path, size, "%s/%s", localmappath, name);
    if (fileexists("%s", path)) return 1;
    snprintf(path, size, "%s/%s", mappath, name);
    return fileexists("%s", path);
}

int putservedfile(const char *name, servedkind kind)
{
    char path[PATHLEN];
    if (!findserved(name, kind, path, sizeof path)) {
        dbgprint("File %s doesn't exist, can't send it\n", name);
        tcp_pi(0);
        return 0;
    }
    int size = filesize("%s", path);
    // The answer's head and the file must fit what a client takes.
    if (size > MAXRECEIVE - 16) {
        dbgprint("File %s is too large to send (%d bytes)\n", name, size);
        tcp_pi(0);
        return 0;
    }
    unsigned char *data = size > 0 ? static_cast<unsigned char *>(mymalloc(size)) : nullptr;
    if (size <= 0 || readfile(path, data, size) != size) {
        dbgprint("myloadmalloc: %s was empty\n", path);
        if (data) myfree(data);
        tcp_pi(0);
        return 0;
    }
    tcp_growbuf(size + 5000);
    tcp_pi(size);
    tcp_pbytes(data, size);
    myfree(data);
    return 1;
}
