/*
 * Lists the three eras and waits until one that may be played, or Cancel, is chosen. The box is
 * reached through newgameboxes, where a static initialiser puts it at program start.
 */
#include "ui/newgame/era.h"

#include "core/rules/players.h"
#include "gfx/window/input.h"
#include "ui/toolkit/gui.h"
#include "world/newgame/boxes.h"

screenrows erarows(int grey)
{
    static const char *const names[3] = {"Early Ages", "Middle Ages", "Late Ages"};
    screenrows rows;
    // With grey at 0 the nations are not counted and every era is offered.
    for (int era = 1; era <= 3; era++) rows.push_back({era, names[era - 1], grey && eranations(era) < 2});
    rows.push_back({ERA_CANCEL, "Cancel"});
    return rows;
}

int chooseerabox(int grey)
{
    screenrows rows = erarows(grey);
    NewBox();
    SetBoxTitle("Select Era");
    SetTextScale(0.85f);
    for (const screenrow &r : rows) {
        if (r.id == ERA_CANCEL) AddGap(4);
        addrow(r);
    }
    AddShortcut(ERA_CANCEL, key_escape);
    PlaceBox(-1, -1);
    for (;;) {
        int id = waitanswer();
        if (id == ERA_CANCEL) return 0;
        const screenrow *r = findrow(rows, id);
        // Ids that are no era, and greyed ones, leave the box waiting.
        if (r && !r->greyed && id >= 1 && id <= 3) return id;
    }
}

[[maybe_unused]] static const int hooked = (newgameboxes.chooseera = chooseerabox, 0);
