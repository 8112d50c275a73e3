// The SDL window with its OpenGL context, and video-mode probing.
#pragma once

void SetIconPath(const char *path);
int TestVideoMode(int width, int height, int depth);
int OpenWindow(const char *caption, int width, int height, int depth, int zbits, int doublebuf, int fullscreen);
void SetFullscreenSize(int width, int height);
void SetWindowSize(int width, int height);
