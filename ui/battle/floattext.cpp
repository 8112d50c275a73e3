/*
 * Keeps short texts in a fixed table, moves and fades them, and draws them in the battle scene.
 * viewunittext and viewdmgtext work out a point just above the ground and pass it to addfloattext,
 * which fills a free record. movefloattexts then ages the records and drawfloattexts prints them.
 * An empty text marks a free record, and hghfloattext bounds the loops, so both must be kept in
 * step.
 */
#include "ui/battle/floattext.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstring>

#include "battle/view/btlview.h"
#include "core/base/settings.h"
#include "core/state/btlstate.h"
#include "gfx/gl/bindtex.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/text/font.h"
#include "gfx/window/window.h"
#include "ui/battle/viewer.h"

floattextrec floattext[MAXFLOATTEXTS];
int hghfloattext = -1;

int addfloattext(float x, float y, float z, float rise, float r, float g, float b, float a, float fade,
                 const char *text)
{
    if (!btlstate.watching || !settings.arcade || !text || !text[0]) return -1;
    // Takes the first gap, or the record just past the highest one in use; a full table drops the
    // new text.
    int i = 0;
    while (i <= hghfloattext && floattext[i].text[0]) i++;
    if (i >= MAXFLOATTEXTS) return -1;
    if (i > hghfloattext) hghfloattext = i;
    floattextrec &f = floattext[i];
    f.x = x, f.y = y, f.z = z;
    f.rise = rise;
    f.r = r, f.g = g, f.b = b, f.a = a;
    f.fade = fade;
    // Cuts the text to the record's ten characters.
    snprintf(f.text, sizeof f.text, "%s", text);
    viewer.texts++;
    return i;
}

void movefloattexts(float t)
{
    for (int i = 0; i <= hghfloattext; i++) {
        floattextrec &f = floattext[i];
        if (!f.text[0]) continue;
        // A text whose alpha runs out is freed at once, and the mark then sinks past free records
        // at the top.
        f.a -= t * f.fade;
        if (f.a > 0) f.y += t * f.rise;
        else f.text[0] = 0;
    }
    while (hghfloattext >= 0 && !floattext[hghfloattext].text[0]) hghfloattext--;
}

void drawfloattexts()
{
    if (hghfloattext < 0) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (int i = 0; i <= hghfloattext; i++) {
        const floattextrec &f = floattext[i];
        if (!f.text[0]) continue;
        glColor4f(f.r, f.g, f.b, f.a);
        glPushMatrix();
        glTranslatef(f.x, f.y, f.z);
        glScalef(0.2f, 0.2f, 0.2f);
        PrintCentered(f.text);
        glPopMatrix();
    }
    glColor4f(1, 1, 1, 1);
    UnbindTex();
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

void clearfloattexts()
{
    for (floattextrec &f : floattext) f.text[0] = 0;
    hghfloattext = -1;
}

void viewunittext(int unr, float r, float g, float b, float a, float fade, const char *text)
{
    if (!HaveGLWindow()) return;
    float x, z;
    unitpos(unr, &x, &z);
    if (x < 0) return;
    addfloattext(x, HfHeight(x, z + 0.05f) + 0.1f, z + 0.05f, 1.75f, r, g, b, a, fade, text);
}

void viewdmgtext(float x, float z, int number)
{
    if (number == 0 || !HaveGLWindow()) return;
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    // Alpha 1.5 fading by 4 a second stays fully opaque for 0.125 s and is gone after 0.375 s.
    addfloattext(x, HfHeight(x, z) + 0.1f, z + 0.05f, 1.75f, 1, 0.5f, 0.5f, 1.5f, 4, text);
}
