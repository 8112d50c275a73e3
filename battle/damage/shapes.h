// Shapes that follow a unit's place: the land or sea shape its terrain asks
// for, and the return of a shape-shifted unit to its first shape.
#pragma once

// A living unit with a first shape (attribute 195) takes it back; its hit
// points become the new maximum less half of what it had lost (at least
// 1). The new hit points, 0 when nothing happened (also for units outside
// the table or dead).
int formchange(int unr);
// Every living unit in a province takes its sea shape (attribute 246) in a
// sea province and its land shape (245) elsewhere, keeping the hit points
// it had lost (at least 1 left).
void terrshape();
