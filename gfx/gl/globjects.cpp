/*
 * A table of callbacks by owner, zeroed before dynamic initialisers run, so a static initialiser
 * elsewhere can fill its row through SetGLOwner before the steps are called.
 */
#include "gfx/gl/globjects.h"

#include "core/base/fatal.h"

globjrec globj[NGLOWNERS];

void SetGLOwner(int owner, void (*init)(), void (*release)(), void (*reload)())
{
    fatalif(owner < 0 || owner >= NGLOWNERS, "SetGLOwner: bad owner");
    globj[owner] = {init, release, reload};
}

void GLOwnerInit(int owner)
{
    if (globj[owner].init) globj[owner].init();
}

void GLOwnerRelease(int owner)
{
    if (globj[owner].release) globj[owner].release();
}

void GLOwnerReload(int owner)
{
    if (globj[owner].reload) globj[owner].reload();
}
