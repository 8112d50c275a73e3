/*
 * Writes one debug line and makes no OpenGL call itself.
 */
#include "gfx/glsetup.h"

#include "core/dbg.h"

void InitGLStuff() { dbgprint1("-- InitGLStuff --\n"); }
