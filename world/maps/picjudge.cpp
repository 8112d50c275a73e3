/*
 * Checks a picture in two stages: its header is read for type and size, and only when both pass is
 * the whole picture decoded and at once freed. The first stage that fails gives the reason
 * returned.
 */
#include "world/maps/picjudge.h"

#include <cstdio>

#include "core/base/files.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "world/maps/bigmap.h"

// The picture's type and size from its header: 1, or 0 with the reason.
static int pictureheader(const char *path, int *w, int *h, const char **why)
{
    int len = filesize("%s", path);
    if (len <= 0) {
        *why = "it is empty";
        return 0;
    }
    uint8_t *b = static_cast<uint8_t *>(mymalloc(len));
    int got = readfile(path, b, len);
    int compr = 0, kind = got == len ? sgiinfo(b, len, w, h, &compr) : -3;
    // A result of -1 from the SGI check gives the file a second chance as a TGA; under 21 bytes
    // tgainfo is not tried.
    if (kind == -1) kind = len < 21 || tgainfo(b, len, w, h, nullptr, nullptr) < 0 ? -1 : 1;
    myfree(b);
    if (kind == -3) *why = "it cannot be read back";
    if (kind == -2) *why = "it is an SGI picture of a kind this program does not read";
    if (kind == -1) *why = "it is neither a TGA nor an SGI picture";
    return kind > 0;
}

const char *judgemappic(const char *path)
{
    // Static because the caller gets a pointer to it; the next failing call may overwrite it.
    static char why[200];
    const char *fault = nullptr;
    int w = 0, h = 0;
    if (!pictureheader(path, &w, &h, &fault)) return fault;
    // Judged before the image is made: a small file may claim a huge one.
    if (w < 1 || h < 1 || w > MAXBIGMAP || h > MAXBIGMAP) {
        snprintf(why, sizeof why, "it is %d x %d pixels, not 1 to %d across and up", w, h, MAXBIGMAP);
        return why;
    }
    uint8_t *img = loadimg32(path, &w, &h, 0);
    if (!img) {
        snprintf(why, sizeof why, "it does not read whole (%s)", lastimgfault()[0] ? lastimgfault() : "unreadable");
        return why;
    }
    myfree(img);
    return nullptr;
}
