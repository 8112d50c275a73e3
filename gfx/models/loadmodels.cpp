// The models at the renderer's start-up, their part in the release of GL
// objects, and the model drawing state of the battle scene's 3D pass.
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/globjects.h"
#include "gfx/models/vantle.h"

void LoadModels()
{
    char path[PATHLEN + 40];
    snprintf(path, sizeof path, "%s/sov3mod.v3f", datapath);
    LoadVantle(path);
    // The main file's models are drawn at half the size they are stored at.
    ScaleVmods(0.5f);
    snprintf(path, sizeof path, "%s/trees.v3f", datapath);
    vegbase = ReadVantle(path);
    dbgprint1("vegbase %d\n", vegbase);
}

static void modelstate()
{
    ModelGLState();
    SetModelMode(6);
}

[[maybe_unused]] static const int registered =
    (SetGLOwner(GLO_MODELS, LoadModels, FreeModelGL, nullptr), scenehooks.modelstate = modelstate, 0);
