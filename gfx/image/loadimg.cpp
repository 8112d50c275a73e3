// Reading a picture file of either format into an RGBA32 image.
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "gfx/image/imgfault.h"

static const char *fault = "";

void setimgfault(const char *why) { fault = why; }
const char *lastimgfault() { return fault; }

uint8_t *loadimg32(const char *path, int *w, int *h, int alphamode)
{
    uint8_t *b = static_cast<uint8_t *>(myloadmalloc(path));
    int len = myloadlen;
    int iw = 0, ih = 0, compr = 0;
    setimgfault("");
    int sgi = sgiinfo(b, len, &iw, &ih, &compr);
    dbgprint2("sgi %d\n", sgi);
    if (sgi == -2) {
        myfree(b);
        return nullptr;
    }
    if (sgi == -1) {
        int tga = len < 21 ? -1 : tgainfo(b, len, &iw, &ih, nullptr, nullptr);
        if (tga < 0) {
            dbgprint2("tga %d\n", tga);
            dbgprint1("Unsupported image format %s\n", path);
            myfree(b);
            return nullptr;
        }
    }
    // The header's size is judged against the file before anything is
    // allocated for it.
    int64_t bytes = int64_t(iw) * ih * 4;
    bool fits = sgi > 0 ? sgifits(b, len) : tgafits(b, len);
    if (fits && bytes <= 0) {
        setimgfault("empty image");
        fits = false;
    }
    if (fits && bytes > MAXIMAGEBYTES) {
        setimgfault("image too large");
        fits = false;
    }
    if (!fits) {
        dbgprint("%s: %s\n", path, lastimgfault());
        myfree(b);
        return nullptr;
    }
    uint8_t *img = static_cast<uint8_t *>(mymalloc(int(bytes)));
    // Rows a run-length file leaves short stay black and clear, never stale.
    memset(img, 0, size_t(bytes));
    int r = sgi > 0 ? sgidecode(b, len, img, alphamode, &iw, &ih) : tga2rgba32(b, len, img, alphamode, &iw, &ih);
    myfree(b);
    if (r < 0) {
        dbgprint("%s: %s\n", path, lastimgfault());
        myfree(img);
        return nullptr;
    }
    if (w) *w = iw;
    if (h) *h = ih;
    return img;
}
