// OpenGL state set-up after the window exists.
#pragma once

void InitGLStuff();
