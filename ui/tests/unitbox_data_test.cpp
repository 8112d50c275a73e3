// The generated pictures the unit box draws: every sprite number it can
// ask for is in its archive (a number past the end is fatal when drawn) and
// shows something, and the ability icons are each their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/mem.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/item.h"
#include "core/tests/scratchdir.h"
#include "gfx/sprites/trs.h"
#include "ui/info/unitrows.h"

namespace {

// Collects, per archive number, the sprite numbers that the strip table, the item table and fixed
// ranges yield, then decodes each from the archive's bytes without a window. An Archive owns those
// bytes, and t() only points into them, so the Archive must outlive what t() returns. A second
// pass keys the ability icons by their pixels to find duplicates.
struct Archive {
    std::string bytes;
    trsfile t() const { return {reinterpret_cast<const uint8_t *>(bytes.data()), int(bytes.size())}; }
    int count() const { return sfs(t()); }
    // The sprite's pixels, "" for a number past the end.
    std::string pixels(int k, int *w, int *h) const
    {
        // Leaves w and h untouched here, so callers set them to 0 first.
        if (k < 0 || k >= count()) return "";
        uint8_t *p = dssdecode(t(), k, w, h);
        std::string s(reinterpret_cast<const char *>(p), size_t(*w) * size_t(*h) * 4);
        myfree(p);
        return s;
    }
    bool shows(int k) const
    {
        int w = 0, h = 0;
        std::string px = pixels(k, &w, &h);
        int opaque = 0;
        // Byte 3 of each four-byte pixel is its alpha.
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] != 0;
        // A 20 by 20 sprite needs at least 21 pixels that are not fully transparent (400 / 20 =
        // 20, and more is required); a missing or one-pixel sprite fails on its size.
        return w * h > 1 && opaque > w * h / 20;
    }
};

Archive archive(int file)
{
    std::string b = SOV3_BINARY;
    return {slurp(b.substr(0, b.rfind('/')) + "/data/" + trsname(file))};
}

TEST(UnitBoxData, EverySpriteTheBoxDrawsIsThere)
{
    if (!descr[0]) loadcontent();
    std::map<int, std::vector<int>> wanted;  // archive: numbers
    for (const striprow &r : striptable()) {
        // A negative icon2 means the row has no second icon.
        wanted[SPR_ABILITIES].push_back(r.icon);
        if (r.icon2 >= 0) wanted[SPR_ABILITIES].push_back(r.icon2);
    }
    for (int it = 1; it < itemend(); it++)
        if (item[it].name && item[it].name[0]) wanted[SPR_ITEMS].push_back(item[it].pic);
    for (int p = 0; p < 9; p++) wanted[SPR_MISC].push_back(MISC_GEM + p), wanted[SPR_MISC].push_back(MISC_PATH + p);
    for (int k = 1; k <= 5; k++) wanted[SPR_MISC].push_back(MISC_SLOT + k);
    for (int n : {MISC_RANDMAGIC, MISC_GEMS, MISC_LAB, MISC_RESEARCH}) wanted[SPR_MISC].push_back(n);

    for (auto &[file, numbers] : wanted) {
        Archive a = archive(file);
        ASSERT_FALSE(a.bytes.empty()) << trsname(file);
        EXPECT_LE(a.count(), 500) << trsname(file) << ": more than a file's textures hold";
        for (int k : numbers) {
            EXPECT_LT(k, a.count()) << trsname(file) << " " << k;
            EXPECT_TRUE(a.shows(k)) << trsname(file) << " " << k << " is empty";
        }
    }

    // No two ability icons alike.
    Archive sheet = archive(SPR_ABILITIES);
    std::map<std::string, int> seen;
    for (const striprow &r : striptable())
        for (int k : {r.icon, r.icon2}) {
            if (k < 0) continue;
            int w = 0, h = 0;
            // The size is part of the key, so equal bytes laid out as 2x8 and 4x4 stay distinct.
            std::string px = sheet.pixels(k, &w, &h) + std::to_string(w) + "x" + std::to_string(h);
            auto [at, fresh] = seen.emplace(px, k);
            // Rows may reuse one icon number; only different numbers with equal pixels fail.
            EXPECT_TRUE(fresh || at->second == k) << "icons " << at->second << " and " << k << " share their pixels";
        }
}

}  // namespace
