// The battleground editor's edits of the field, beside BattlegroundEditor
// (ui/tools/tools.h) that runs the tool.
#pragma once

// The vertex coloured again from the battle land's terrain and its flags;
// nothing outside the field.
void RelightVertex(int x, int z);
// The vertex's height becomes the mean of the 3 x 3 heights around it that
// lie on the field, its own counted twice.
void SmoothVertex(int x, int z);
// Water on every local minimum outside the rectangle x0..x0+w-1,
// z0..z0+d-1 that passes a visual draw below p.
void WaterSplotches(float p, int x0, int z0, int w, int d);
// 0 on the border of the field; 1 when six of the neighbours (left, lower
// left, right, below, above, upper right) are at least as high.
int IsLocalMin(int x, int z);
// The camera over the battle grid, or over the field's middle without one.
void CenterBattleCam();

// Writes the field and its extra block to path through a temporary file:
// 1 done, 0 when the path cannot be written (nothing left behind).
int savebattleground(const char *path, int withveg);
