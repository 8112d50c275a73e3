/*
 * Shows one spell's card: its name, the lines from cardlines and, where there is one, its
 * description. The box is built once and stays until an answer other than 0.
 */
#include "ui/magic/spellcard.h"

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/spell.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/magic/spelllist.h"
#include "ui/magic/spellrows.h"
#include "ui/toolkit/gui.h"

namespace {
enum { ID_EXIT = 1 };
constexpr float CARDWIDTH = 450;
}  // namespace

void spellcard(int s)
{
    // Tested in this order so that a negative number is dropped without reaching spellinrange.
    if (s < 0 || !spellinrange(s, "spellcard") || !magiconscreen()) return;
    std::vector<std::string> lines = cardlines(s);
    NewBox();
    SetBoxMaxWidth(CARDWIDTH);
    SetBoxTitle("%s", spell[s].name);
    BoxAlign(IT_LEFT);
    AddGap(4);
    SetTextScale(0.8f);
    for (const std::string &l : lines) AddBoxText(0, "%s", l.c_str());
    AddGap(4);
    int d = getspldscr(s);
    // The index is checked before the table is read, and an entry may be null; the card then
    // simply has no description.
    if (d >= 0 && d < MAXSPELLDESCR && spelldescr[d]) AddBoxText(0, "%s", spelldescr[d]);
    SetTextScale(1);
    BoxAlign(IT_CENTRE);
    AddGap(4);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, key_escape);
    AddShortcut(ID_EXIT, key_return);
    PlaceBox(-1, -1);
    // A turn of the world map behind the box is no answer.
    while (RunScreen(1, 0) == 0) {}
}
