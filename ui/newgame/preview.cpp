/*
 * Shows the map held in mapinfo and maptiles and asks whether to play on it, go back or delete it.
 * The picture is drawn through a callback item, so the toolkit decides where its cell lies. The
 * box is built again when an answer does not end it.
 */
#include "ui/newgame/preview.h"

#include <algorithm>

#include "gfx/window/input.h"
#include "ui/map/mapdraw.h"
#include "ui/map/mapview.h"
#include "ui/menus/menus.h"
#include "ui/newgame/rows.h"
#include "ui/toolkit/gui.h"
#include "world/maps/mapinfo.h"
#include "world/maps/maptiles.h"
#include "world/newgame/boxes.h"
#include "world/newgame/choosemap.h"

void mappreview(float x, float y, float w, float h)
{
    SetMapViewport(x, y, w, h);
    if (maptiles.w <= 0 || maptiles.h <= 0) return;
    // The larger ratio fills the cell: for 1600 by 900 tiles in 400 by 300 the zoom is 0.333, and
    // the width of 533 is cut to 400.
    float z = std::max(w / float(maptiles.w), h / float(maptiles.h));
    DrawMapImage(0, maptiles.w / 2.0f, maptiles.h / 2.0f, z, x, y, w, h, 1, 1);
}

static void previewcell(float x, float y, float w, float h, int) { mappreview(x, y, w, h); }

int deletemap()
{
    for (;;) {
        NewBox();
        SetBoxTitle("%s", mapinfo.title);
        SetBoxMinWidth(PREVIEWW + 40);
        SetTextSize(PREVIEWH);
        int cell = AddCallbackItem(0, 0, previewcell);
        // The index is tested first, since a negative one would write outside bitem.
        if (cell >= 0) bitem[cell].width = PREVIEWW;
        SetTextScale(0.85f);
        AddGap(2);
        AddBoxText(0, "%s", mapinfo.descr[0] ? mapinfo.descr : "No description available.");
        SetTextScale(1);
        AddGap(3);
        AddBoxText(PREVIEW_OK, "Ok");
        AddShortcut(PREVIEW_OK, key_return);
        AddBoxText(PREVIEW_DELETE, "Delete map");
        AddShortcut(PREVIEW_DELETE, key_delete);
        AddBoxText(PREVIEW_CANCEL, "Cancel");
        AddShortcut(PREVIEW_CANCEL, key_escape);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == PREVIEW_OK) return 1;
        if (id == PREVIEW_CANCEL) return 0;
        // A refused question falls through to the loop, which builds the preview again.
        if (id == PREVIEW_DELETE && confirm("Delete Map?")) {
            deletemapfiles(mapinfo.mapfile, mapinfo.imagefile);
            return 0;
        }
    }
}

[[maybe_unused]] static const int hooked = (newgameboxes.deletemap = deletemap, 0);
