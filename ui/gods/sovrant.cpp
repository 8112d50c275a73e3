// "Design Sovrant": the Sovrant's strength and its six scales.
#include <cstdio>
#include <cstdlib>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/nation.h"
#include "core/rules/economy.h"
#include "core/state/kingdoms.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "gfx/window/input.h"
#include "ui/gods/designer.h"
#include "ui/map/overlays.h"
#include "ui/map/scaletext.h"
#include "ui/toolkit/gui.h"
#include "world/gods/cost.h"
#include "world/gods/design.h"

// The scales stand seven sprites apart, which leaves room for values from -3 to 3: scale 1 at -2
// is 33 + 7 - 2 = 38.
constexpr int ICON_SCALE = 33;  // + 7 x scale + value
constexpr float ROWSCALE = 1.4f;  // a scale's row: its icon and two lines

screenrows sovrantrows(int n)
{
    screenrows rows;
    char t[SCALETEXTLEN + 200];
    snprintf(t, sizeof t, "%d points left", designpoints());
    rows.push_back({0, t});
    snprintf(t, sizeof t, "Sovrant strength: %d", int(com[godesign.cnr].sovstr));
    rows.push_back({DD_STRENGTH, t, 0, description("Sovrant Strength")});
    for (int k = 0; k < NSCALES; k++) {
        int v = sovrant[n].scale[k];
        char effect[SCALETEXTLEN];
        scaletext(n, k, v, effect);
        // The sign shows in the scale's name, so the number is given without it. The line break
        // parts the heading from the effect, and DD splits the row there.
        snprintf(t, sizeof t, "%s: %d\n%s", scalename(k, v), abs(v), effect);
        char key[40];
        // The name at value 0 makes the key, so that the tip stays the same whatever the setting.
        snprintf(key, sizeof key, "brief %s", scalename(k, 0));
        std::string tip = description(key);
        // The heat scale alone has a preferred setting. Positive means cold: 2 reads "cold 2", -1
        // reads "heat 1", and 0 adds no sentence.
        int ideal = k == SC_HEAT ? getidealcold(n) : 0;
        if (ideal != 0) {
            char pref[300];
            snprintf(pref, sizeof pref, ideal > 0 ? "%s %s prefers a setting of cold %d." : "%s %s prefers a setting of heat %d.",
                     tip.c_str(), nation[n].name, abs(ideal));
            tip = pref;
        }
        rows.push_back({ROW_SCALE + k, t, 0, tip});
    }
    rows.push_back({DD_EXIT, "Exit"});
    return rows;
}

// The strength may not be stepped below minimum; designgod passes the design's basestr for it.
// Steps apply at once, so Exit merely leaves.
void DD(int n, int minimum)
{
    if (n < 0 || n >= MAXNATIONS) fatal("DD: bad player");
    if (godesign.cnr < 0 || comfree(godesign.cnr)) fatal("DD: bad god");
    dbgprint("DD minsov %d\n", minimum);
    for (;;) {
        screenrows rows = sovrantrows(n);
        NewBox();
        SetBoxTitle("Design Sovrant");
        SetBoxMinWidth(325);
        SetBoxMaxWidth(325);
        SetTextScale(0.85f);
        for (const screenrow &r : rows) {
            // Negative for the ids below 60, such as -16 for the strength and -59 for Exit, so
            // those never pass for a scale.
            int k = r.id - ROW_SCALE;
            if (r.id == DD_STRENGTH) {
                addrow(r);
                BoxAlign(IT_LEFT);
                SetNewLine(0);
                TabTo(20);
                // One small icon for each point of strength, with the strength's id, so that the
                // icons can be clicked like the text.
                for (int i = 0; i < com[godesign.cnr].sovstr; i++) AddScaledSprite(DD_STRENGTH, SPR_ICONS, ICON_OWNSOV, 0, 0.6f);
                SetNewLine(1);
                BoxAlign(IT_CENTRE);
                AddGap(2);
            } else if (k >= 0 && k < NSCALES) {
                int v = sovrant[n].scale[k];
                BoxAlign(IT_LEFT);
                SetTextScale(ROWSCALE);
                SetNewLine(0);
                AddIcon30(r.id, SPR_ICONS, ICON_SCALE + 7 * k + v, 0);
                TabTo(45);
                // Cut at the first line break: "name: value" goes before it and the whole effect
                // after it, as two texts under one id.
                size_t nl = r.text.find('\n');
                AddBoxText2(r.id, r.id, "%s\n%s", r.text.substr(0, nl).c_str(), r.text.substr(nl + 1).c_str());
                if (!r.tip.empty()) AddTooltip("%s", r.tip.c_str());
                SetNewLine(1);
                SetTextScale(0.85f);
                BoxAlign(IT_CENTRE);
            } else {
                if (r.id == DD_EXIT) AddGap(3);
                addrow(r);
            }
        }
        AddShortcut(DD_EXIT, key_escape);
        AddShortcut(DD_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == DD_EXIT) return;
        if (id == DD_STRENGTH || id == -DD_STRENGTH) {
            // Left click up, right click down. The floor is tested here, before the step: with a
            // minimum of 3, a strength of 3 stays.
            if (id > 0) stepstrength(1);
            else if (com[godesign.cnr].sovstr > minimum) stepstrength(-1);
            continue;
        }
        int k = (id < 0 ? -id : id) - ROW_SCALE;
        // The sides are the other way round from the strength: a left click on scale 1 (61) steps
        // its value by -1, a right click (-61) by +1.
        if (k >= 0 && k < NSCALES) stepscale(k, id > 0 ? -1 : 1);
        fsds(n);
    }
}
