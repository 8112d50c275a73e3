// "Select Physical Form": the forms a nation's god may take, strongest
// Sovrant first.
#include <algorithm>

#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/unitfx.h"
#include "gfx/window/input.h"
#include "ui/gods/designer.h"
#include "ui/gods/formbox.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/gui.h"
#include "world/gods/forms.h"

constexpr int PERROW = 8;
constexpr float ICONSTEP = 56;  // an icon of 50 and its gap

// A form without the effect gives -1 and counts as strength 1, as does any value below 1, so that
// these forms sort together at the end.
static int formsov(int t)
{
    int s = monfx(t, UFX_STARTSOV, -1);
    return s >= 1 ? s : 1;
}

std::vector<int> formorder(int n)
{
    std::vector<int> forms;
    for (int t = 1; t < monsterend(); t++)
        if (validgod(n, t)) forms.push_back(t);
    // The forms were gathered in rising type number, and the stable sort keeps that order between
    // forms equal in both Sovrant and size.
    std::stable_sort(forms.begin(), forms.end(), [](int a, int b) {
        int sa = formsov(a), sb = formsov(b);
        if (sa != sb) return sa > sb;
        return monster[a].size > monster[b].size;
    });
    return forms;
}

int chooseform(int n, int cancellable)
{
    dbgprint("Design God\n");
    // Made once: looking at a form's info changes neither the list nor its order.
    std::vector<int> forms = formorder(n);
    dbgprint("Design God2\n");
    for (;;) {
        NewBox();
        SetBoxTitle("Select Physical Form");
        SetBoxMaxHeight(500);
        // Eight icons of 56 and a margin of 40: 488.
        SetBoxMinWidth(PERROW * ICONSTEP + 40);
        BoxAlign(IT_LEFT);
        SetTextSize(50);
        SetNewLine(0);
        for (size_t i = 0; i < forms.size(); i++) {
            int t = forms[i];
            AddIcon50(ROW_FORM + t, SPR_UNITS, monster[t].sprite, 0);
            AddTooltip("%s - %d points, (right click) info", monster[t].name, int(monster[t].gcost));
            // The row ends after its eighth icon.
            if ((i + 1) % PERROW == 0) {
                SetNewLine(1);
                SetNewLine(0);
            }
        }
        SetNewLine(1);
        BoxAlign(IT_CENTRE);
        SetTextScale(1);
        if (cancellable) {
            AddGap(3);
            AddBoxText(FORM_CANCEL, "Cancel");
            AddShortcut(FORM_CANCEL, key_escape);
        }
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == FORM_CANCEL && cancellable) return -1;
        // A left click gives ROW_FORM + t and a right click its negative, so 1042 and -1042 both
        // mean type 42. Cancel's id 9 would give -991, which the range test drops.
        int t = (id < 0 ? -id : id) - ROW_FORM;
        // The search in forms comes after the range test and keeps out types that exist but are
        // not valid for this nation.
        if (t < 1 || t >= monsterend() || std::find(forms.begin(), forms.end(), t) == forms.end()) continue;
        if (id > 0) return t;
        // The info box returns here and the loop builds the chooser again.
        showformcommander(n, t);
    }
}
