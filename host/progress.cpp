/*
 * Keeps the state of the progress window shown during long work and paces its redraws.
 * startprogress opens it with a title and perhaps a random tip, progress is then called over and
 * over with labels, and endprogress closes it; all three work on the shared hostprogress. A
 * progress call returns early when the last frame is too recent, so callers may call it as often
 * as they like. With settings.textonly no window is opened and progress only stores its label.
 */
#include "host/progress.h"

#include <cstring>

#include "core/base/clock.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"

hostprogressrec hostprogress = {"", "Please Wait", "", 0, 0, 0, 0.75f, 0.4f, 0};

// Keyboard and mouse hints, then advice on play; the first draw picks the list.
static const char *const interfacetips[] = {
    "Press 'Esc' to close windows.",
    "Right click on a unit to see everything about it.",
    "Press 't' to arrange the armies of a province.",
    "Hold Shift while clicking to select a row of units.",
    "Hold Alt while clicking to select every unit of that kind.",
    "Press Ctrl and a digit over an army to remember its orders.",
    "Press a digit over an army to give it remembered orders.",
    "Press 'Tab' in the army screen to show or hide researchers.",
    "Press 'r' in the unit box to rename a commander.",
    "Use the mouse wheel to zoom the map.",
    "Press 'h' in the nation list to host the turn.",
    "Press 'Enter' to end a turn quickly.",
    "end",
};
static const char *const gametips[] = {
    "Large squads are less likely to rout.",
    "A fortress protects the province's income while it is besieged.",
    "Laboratories let mages cast rituals and forge items.",
    "Temples spread your god's Sovrant.",
    "Prophets make the Sovrant of your god stronger where they preach.",
    "Commanders lead only as many units as their leadership allows.",
    "Archers behind a line of infantry live longer.",
    "Stealthy armies can pass enemy provinces unseen.",
    "Starving troops lose their strength; keep an eye on supply.",
    "High taxes breed unrest.",
    "Unrest lowers income and can make the province rise against you.",
    "Magic sites are found by mages who search the province.",
    "Research more to learn greater spells.",
    "Gems carried by a mage let him cast stronger battle spells.",
    "A dormant god awakens after some turns; an imprisoned one takes longer.",
    "Mercenaries fight for gold, and only for as long as you pay.",
    "Heroes of legend may join a nation whose Sovrant is strong.",
    "Province defence fights every army that enters without a fight of its own.",
    "A commander who dies in battle drops the items he carried.",
    "Global enchantments affect every province of the world.",
    "end",
};

// The rows before "end".
template <size_t N>
static int rows(const char *const (&list)[N])
{
    int n = 0;
    while (n < int(N) && strcmp(list[n], "end") != 0) n++;
    return n;
}

void startprogress(const char *title, int tip)
{
    if (settings.textonly) return;
    if (tip) {
        // A tip is for the eye only: it draws from the visual generator, so
        // that the game's own draws do not depend on a window being open.
        const char *t = vrnd(100) < 40 ? interfacetips[vrnd(rows(interfacetips))] : gametips[vrnd(rows(gametips))];
        strcpyn(hostprogress.tip, t, sizeof hostprogress.tip);
    }
    strcpyn(hostprogress.title, title ? title : "", sizeof hostprogress.title);
    // Dating the last draw 101 ms back puts the first progress call past its 50 ms limit, so the
    // window is drawn at once.
    hostprogress.lastdraw = msclock() - 101;
    hostprogress.open = 1;
    hostprogress.tipshown = tip;
    hostprogress.redraws = 0;
}

void progress(const char *label)
{
    bool force = label && !strcmp(label, "refresh");
    // A label is stored even while the window is closed. "refresh" is a command to draw now and is
    // not stored; null or empty text keeps the old label.
    if (label && label[0] && !force) strcpyn(hostprogress.label, label, sizeof hostprogress.label);
    if (!hostprogress.open || settings.textonly) return;
    int now = msclock();
    int elapsed = now - hostprogress.lastdraw;
    if (!force && elapsed <= 50) return;
    // After a long gap the pulse moves as if 250 ms had passed, by 0.4 * 0.25 = 0.1 at most, so it
    // does not leap.
    int step = elapsed < 250 ? elapsed : 250;
    hostprogress.pulse += hostprogress.pulsestep * float(step) / 1000.0f;
    // The pulse swings between 0.3 and 1.0 and turns round at each end; one sweep of 0.7 at 0.4 a
    // second takes 1.75 seconds.
    if (hostprogress.pulse > 1.0f) {
        hostprogress.pulse = 1.0f;
        hostprogress.pulsestep = -0.4f;
    }
    if (hostprogress.pulse < 0.3f) {
        hostprogress.pulse = 0.3f;
        hostprogress.pulsestep = 0.4f;
    }
    // The box itself waits for the screen toolkit; the timing above is
    // what keeps the window responsive, one frame per 50 ms at most.
    hostprogress.redraws++;
    hostprogress.lastdraw += elapsed;
}

void endprogress() { hostprogress.open = 0; }
