// The sky behind the battlefield and the menu backdrops: one picture over
// three walls and a roof of a box that moves with the camera, loaded from
// the sky directory when its name changes.
#pragma once

void SetSkyDir(const char *dir);
// Deletes the texture and forgets the name (before a video-mode change),
// so that the next draw loads the picture again.
void FreeSkyTex();
// Draws the sky around the camera. The horizon argument puts the
// picture's v coordinate: at 1 or above only the roof is drawn.
void DrawSkybox(const char *name, float horizon);
