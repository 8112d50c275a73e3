// The floating texts of a watched battle: numbers and words that rise over
// the units and fade. Shown only while the battle is watched and the
// floating numbers are on ("--noarcade" turns them off).
#pragma once

constexpr int MAXFLOATTEXTS = 250;
constexpr int FLOATTEXTLEN = 10;

struct floattextrec {
    float x, y, z;
    float rise;         // units a second
    float r, g, b, a;
    float fade;         // alpha lost a second
    char text[FLOATTEXTLEN + 1];  // empty: a free record
};
extern floattextrec floattext[MAXFLOATTEXTS];
extern int hghfloattext;  // -1 none

// A text at a world point: its record, or -1 (unwatched, floating numbers
// off, or every record in use).
int addfloattext(float x, float y, float z, float rise, float r, float g, float b, float a, float fade,
                 const char *text);
// t seconds on: each text fades, rising while it is still seen.
void movefloattexts(float t);
// Every live text at its point, facing the camera's default view.
void drawfloattexts();
void clearfloattexts();
// Over a unit on the field; a number lost at a point.
void viewunittext(int unr, float r, float g, float b, float a, float fade, const char *text);
void viewdmgtext(float x, float z, int number);
