// The score graphs (F2): one series of the score history a graph, a line
// a nation over the stored turns, on black.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/window/input.h"
#include "gfx/window/window.h"
#include "ui/map/overlays.h"
#include "ui/stats/statframe.h"
#include "ui/stats/stats.h"
#include "ui/toolkit/gui.h"

namespace {

constexpr int BLACKMODE = 4;
constexpr int NEXTGRAPH = 30;
// The next-graph id must fall between the graph ids (10 to 17) and the nation ids (from 100), or
// scoregraphs() would take it for one of them.
static_assert(NEXTGRAPH >= STAT_GRAPH + NGRAPHS && NEXTGRAPH < STAT_NATION);
constexpr int FLAGSAROW = 9;
constexpr float BAND = 25;
// The key at position g opens graph g, in the order of graphtitle: 'p' is 0 and 'v' is 7.
constexpr const char *DIRECTKEYS = "pfigrdav";

// The plot the area draws, worked out when the box is built.
graphplot shown;

void drawplot(float x, float y, float w, float h, int)
{
    // Plot units (800 by 500) are scaled to the cell actually given.
    float kx = w / PLOTW, ky = h / PLOTH;
    for (int b = 0; b * BAND < PLOTH; b++) {
        float c = b % 2 ? 0.16f : 0.1f;
        DrawColourQuad(x, y + b * BAND * ky, w, BAND * ky, c, c, c + 0.04f, 1);
    }
    // The raw GL vertices below need a further step from the 800 by 600 virtual screen to window
    // pixels: at 1600 by 1200 both factors are 2.
    float sx = float(screenw) / 800, sy = float(screenh) / 600;
    BindTex(0, BLEND_ALPHA);
    if (shown.victoryline) {
        glLineWidth(4 * sx);
        glColor4f(1, 1, 1, 0.5f);
        glBegin(GL_LINES);
        glVertex2f(x * sx, (y + shown.victoryy * ky) * sy);
        glVertex2f((x + w) * sx, (y + shown.victoryy * ky) * sy);
        glEnd();
    }
    for (const plotline &l : shown.lines) {
        glLineWidth(l.width * sx);
        glColor4f(l.r, l.g, l.b, 1);
        // A line strip needs two vertices, so a history of one turn is drawn as a point.
        glBegin(l.x.size() > 1 ? GL_LINE_STRIP : GL_POINTS);
        for (size_t i = 0; i < l.x.size(); i++) glVertex2f((x + l.x[i] * kx) * sx, (y + l.y[i] * ky) * sy);
        glEnd();
    }
    // GL keeps width and colour until they are changed, so both are reset for whatever is drawn
    // next.
    glLineWidth(1);
    glColor4f(1, 1, 1, 1);
}

}  // namespace

void graphslayout(int own)
{
    // This comes first because plotgraph() also clamps graphshown, and drawplot() reads the stored
    // result later, while the screen runs.
    shown = plotgraph(own);
    NewBox();
    // The plot fills the screen below the box, drawn before it: the one
    // area made ahead of the box's own.
    if (shown.points > 0) AddAreaCallback(0, 0, drawplot, PLOTX, PLOTY, PLOTW, PLOTH);
    SetTextScale(0.85f);
    BoxAlign(IT_LEFT);
    for (int g = 0; g < shown.graphs; g++) {
        AddListRow(STAT_GRAPH + g, g == shown.graph, "%s", graphtitle[g]);
        AddTooltip("Show next graph (tab), goto graph (p,f,i,g,r,d,a,v)");
    }
    AddGap(2);
    if (shown.points == 0) {
        AddBoxText(0, "No statistics available yet");
    } else {
        int inrow = 0;
        SetNewLine(0);
        for (int n = 0; n < MAXNATION; n++) {
            int c = kingdom[n].controller;
            // Only human (1) and AI (2) nations get a flag, the same test plotgraph() uses for
            // lines.
            if (c != 1 && c != 2) continue;
            if (inrow == FLAGSAROW) {
                SetNewLine(1);
                SetNewLine(0);
                inrow = 0;
            }
            SetItemShade(graphnation[n] ? 1.2f : 0.5f);
            AddIcon30(STAT_NATION + n, SPR_FLAGS, n + 1, 0);
            AddTooltip("%s, show/hide graph", nation[n].name);
            inrow++;
        }
        SetItemShade(1);
        SetNewLine(1);
    }
    addexit(2);
    AddShortcut(NEXTGRAPH, key_tab);
    AddShortcut(NEXTGRAPH, 'n');
    AddShortcut(NEXTGRAPH, ' ');
    // All eight keys are bound even with seven graphs; 'v' then yields id 17, which scoregraphs()
    // ignores.
    for (int g = 0; g < NGRAPHS; g++) AddShortcut(STAT_GRAPH + g, DIRECTKEYS[g]);
    PlaceBox(50, 540);
}

void scoregraphs(int own)
{
    // Every line is switched on at the program's first visit only; later visits keep the flags as
    // the player left them.
    static bool visited = false;
    if (!visited) {
        for (short &s : graphnation) s = 1;
        visited = true;
    }
    for (;;) {
        graphslayout(own);
        int graphs = shown.graphs;
        int id = RunScreen(1, BLACKMODE);
        int a = std::abs(id);
        if (id == STAT_EXIT) return;
        if (id == NEXTGRAPH) graphshown = (graphshown + 1) % graphs;
        else if (id == STAT_PREVGRAPH) graphshown = (graphshown + graphs - 1) % graphs;
        else if (a >= STAT_GRAPH && a < STAT_GRAPH + graphs) graphshown = a - STAT_GRAPH;
        else if (a >= STAT_NATION && a < STAT_NATION + MAXNATION) graphnation[a - STAT_NATION] ^= 1;
    }
}
