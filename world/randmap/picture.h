// Painting a random map's picture: colours by height, noise and spots on
// the ground, and soft province borders. No pixel but a province centre is
// ever pure white.
#pragma once

struct rmapcolours {
    int ground[4], sea[4], deep[4], shallow[4];
};

void ColorMap();
// The four colours the last ColorMap chose.
const rmapcolours &mapcolours();
void PutPixel(int x, int y, int r, int g, int b, int a);
void BlendPixel(int x, int y, int r, int g, int b, int a);
void GroundNoise();
void GroundSpot(int x, int y, int r);
void DrawBorders(int progress);
float BorderDist(int x, int y, int r);
int IsBorder(int x, int y);
void CentrePixels();
