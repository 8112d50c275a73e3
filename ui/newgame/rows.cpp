/*
 * Helpers shared by the new-game boxes: finding and drawing rows, naming and describing nations,
 * and waiting for an answer. Rows are plain data until addrow turns them into box items.
 */
#include "ui/newgame/rows.h"

#include <cstring>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/nation.h"
#include "gfx/frame/frame.h"
#include "ui/toolkit/gui.h"

constexpr float GREY = 0.5f;

// The pointer leads into the caller's vector and holds only while that is neither changed nor
// destroyed.
const screenrow *findrow(const screenrows &rows, int id)
{
    for (const screenrow &r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

void addrow(const screenrow &r)
{
    // A greyed row gets the id 0, which waitanswer passes over, so clicking it does nothing.
    if (r.greyed)
        AddColourText(0, GREY, GREY, GREY, 1, "%s", r.text.c_str());
    else
        AddBoxText(r.id, "%s", r.text.c_str());
    if (!r.tip.empty()) AddTooltip("%s", r.tip.c_str());
}

std::string nationlabel(int n)
{
    if (n < 0 || n >= MAXNATION) return "Random";
    const nationrow &r = nation[n];
    return r.epithet[0] ? std::string(r.name) + ", " + r.epithet : std::string(r.name);
}

std::string nationbrief(int n)
{
    if (n < 0 || n >= MAXNATION) return "";
    int d = getdscr("brief%d nation%d", int(nation[n].era), n);
    if (d == 0) d = getdscr("brief%d %s", int(nation[n].era), nation[n].name);
    return descr[d] ? descr[d] : "";
}

std::string description(const char *key)
{
    int d = getdscr("%s", key);
    return d > 0 && descr[d] ? descr[d] : "";
}

// Negative ids are returned too; callers read them as right clicks or ignore them.
int waitanswer()
{
    int id;
    do id = RunScreen(1, 0);
    while (id == 0);
    return id;
}

std::string stars(const char *text) { return std::string(strlen(text), '*'); }
