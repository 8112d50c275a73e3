// The ".map" text of a generated map: its title and picture, a zoom from
// the distances between centres, the neighbours, and the terrain with the
// size and no-start bits that follow from the provinces' areas and links.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/base/progressbox.h"
#include "world/randmap/provinces.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmapstate.h"

static bool issea(int l) { return (geo[l].spec & GEO_SEA) != 0; }

// The zoom at which the closer fifth of the provinces stand 75 pixels apart.
static float zoom(int n)
{
    std::vector<float> d2(static_cast<size_t>(n));
    for (int i = 1; i <= n; i++) {
        // The start value is a squared distance, so gaps count as at most about 1,000 pixels. A
        // lone province keeps it and gets a zoom of about 0.075.
        float best = 999999;
        for (int j = 1; j <= n; j++) {
            if (j == i) continue;
            float dx = float(geo[i].x - geo[j].x), dy = float(geo[i].y - geo[j].y);
            float d = dx * dx + dy * dy;
            if (d < best) best = d;
        }
        d2[size_t(i - 1)] = best;
    }
    std::sort(d2.begin(), d2.end());
    auto pos = [&](int k) { return sqrtf(d2[size_t(std::clamp(k, 1, n) - 1)]); };
    // Averages two neighbouring ranks about a fifth of the way up the sorted gaps. With 100
    // provinces these are the 21st and 22nd; gaps of 40 and 60 pixels average 50 and give a zoom
    // of 1.5. The clamp in pos keeps the ranks valid for very small n.
    float g = (pos(std::min(n / 5 + 1, n - 1)) + pos(std::min(n / 5 + 2, n))) / 2;
    dbgprint("dist %f (%f %f %f)\n", double(g), double(pos(1)), double(pos(n / 2 + 1)), double(pos(n)));
    return 75 / g;
}

// Every province's area in one pass over the raster.
static std::vector<int64_t> areas(int n)
{
    std::vector<int64_t> a(size_t(n) + 1, 0);
    int64_t px = int64_t(rmap.w) * rmap.h;
    for (int64_t i = 0; i < px; i++) {
        int p = rmap.raster[i];
        if (p >= 1 && p <= n) a[size_t(p)]++;
    }
    return a;
}

// Writes everything to a temporary file beside the target and renames it at the end, so a failed
// write never leaves half a map under the real name. It also changes geo: the terrain bits set on
// the way stay in the records after the call.
void CreateMapFile(const char *path, const char *name, int progress)
{
    dbgprint(" Create Map File");
    char tmp[2700];
    snprintf(tmp, sizeof tmp, "%s.tmp", path);
    char failed[2700];
    snprintf(failed, sizeof failed, "Failed to create %s\n", path);
    FILE *f = fopen(tmp, "w");
    if (!f) fatal(failed);
    int n = nbrlands;
    // The map file's boxes follow the generator's, as they do without the
    // fade.
    if (progress && randmapfade) randmapfade(0);

    fprintf(f, "--\n-- A random map file of sov3\n--\n-- Made by the sov3 random map generator\n"
               "-- sov3, a game of pretender gods\n--\n\n");
    fprintf(f, "#sov2title %s\n", name);
    fprintf(f, "#imagefile %s.rgb\n", name);
    fprintf(f, "#sovversion %d\n", 304);
    fprintf(f, "#defaultmapzoom %f\n", double(zoom(n)));
    fprintf(f, "\n");
    fprintf(f, "#description \"This is a randomly created map. It has %d provinces and is %d x %d pixels large.\"\n",
            n, rmap.w, rmap.h);
    fprintf(f, "\n");

    std::vector<int64_t> area = areas(n);
    int64_t seaarea = 0, landarea = 0;
    int seaprovs = 0, landprovs = 0;
    for (int i = 1; i <= n; i++) {
        if (progress) progressbox("Random Map Generation", 100 * i / n, "Calculating sizes");
        if (issea(i)) {
            seaarea += area[size_t(i)];
            seaprovs++;
        } else {
            landarea += area[size_t(i)];
            landprovs++;
        }
    }

    dbgprint(" Set nbors");
    for (int j = 1; j <= n; j++)
        for (int i = 0; i < 20 && geo[j].nbor[i] > 0; i++) {
            // Each link is written once, from the lower number: province 3 with neighbour 5 writes
            // "3 5", and province 5 writes nothing for 3. A link must therefore stand in the lower
            // province's list. Pairs parted by border mountains are left out.
            int k = geo[j].nbor[i];
            if (j < k && !NoConnection(j, k)) fprintf(f, "#neighbour %d %d\n", j, k);
        }
    fprintf(f, "\n");

    // Must come after the rocks are planted, since rocks() and NearMountainBorder look for
    // GEO_MOUNTAIN.
    if (rmap.impassable && rmap.nnocon > 0)
        for (int j = 1; j <= n; j++)
            if (geo[j].spec & GEO_MOUNTAIN) geo[j].spec = (geo[j].spec & ~GEO_MOUNTAIN) | GEO_BORDERMOUNT;

    // This pass runs over all provinces before the next one, so nostart already holds every poorly
    // linked province when the limit of three quarters is tested. The limit does not hold this
    // pass back.
    int nostart = 0;
    for (int j = 1; j <= n; j++) {
        int links = LandNbors(j) + (issea(j) ? SeaNbors(j) : 0);
        if (links < 2) {
            geo[j].spec |= GEO_NOSTART;
            nostart++;
        }
    }

    for (int j = 1; j <= n; j++) {
        if (progress) progressbox("Random Map Generation", 100 * j / n, "Setting terrains");
        bool sea = issea(j);
        // Land and sea are each measured against their own mean. With a mean of 1,000 pixels, an
        // area under 750 is small and one over 1,300 is large.
        float mean = sea ? (seaprovs ? float(seaarea) / float(seaprovs) : 0)
                         : (landprovs ? float(landarea) / float(landprovs) : 0);
        float a = float(area[size_t(j)]);
        if (a < 0.75f * mean) geo[j].spec |= GEO_SMALL;
        else if (a > 1.3f * mean) geo[j].spec |= GEO_LARGE;
        // Further provinces are barred only while fewer than three quarters are, 75 of 100 for
        // instance, and lower numbers get their turn first. With 60 land provinces, a ContSize
        // under 12 bars a land province however many neighbours it has.
        if (!(geo[j].spec & GEO_NOSTART) && float(nostart) < 0.75f * float(n)) {
            bool nostarthere;
            if (!sea) nostarthere = LandNbors(j) <= 2 || float(ContSize(j)) < 0.2f * float(landprovs);
            else nostarthere = LandNbors(j) + SeaNbors(j) < 3;
            if (nostarthere) {
                geo[j].spec |= GEO_NOSTART;
                nostart++;
            }
        }
        fprintf(f, "#terrain %d %d\n", j, int(geo[j].spec));
    }
    if (progress) progressbox("Random Map Generation", 100, "Please wait");
    fprintf(f, "\n\n");

    // The error flag has to be read before fclose ends the stream, and fclose itself can fail
    // while flushing. Either failure skips the rename and removes the temporary file.
    bool ok = !ferror(f);
    if (fclose(f) != 0) ok = false;
    if (!ok || rename(tmp, path) != 0) {
        remove(tmp);
        fatal(failed);
    }
    if (progress && randmapfade) randmapfade(1);
}
