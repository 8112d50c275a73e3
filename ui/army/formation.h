// The formation map the set-up screen and the positioning box draw: every
// squad and commander of the armies shown, as squares on the field.
#pragma once

#include <map>
#include <vector>

struct fsquare {
    int cnr;
    int squad;  // 0..4, -1 the commander himself
    int x, y;   // formation position
    int size;   // a squad's total size, a commander's type size
};

// The squares of the nation's living commanders in the province (lnr >= 0)
// or moving to dest (dest >= 0), with their squads that have members.
// members, when given, lists each squad's units as the caller found them
// (saving a walk of the unit table per squad).
std::vector<fsquare> formationof(int nation, int lnr, int dest,
                                 const std::map<int, std::vector<int>> *members = nullptr);
// The squares the next drawn maps show; each map's callback value is
// fsmark(cnr, squad) of the square drawn last in white (0 none).
extern std::vector<fsquare> shownformation;
inline int fsmark(int cnr, int squad) { return cnr * 8 + squad + 2; }
void drawformation(float x, float y, float w, float h, int mark);
// The commanders the screen lists, in number order.
std::vector<int> armycoms(int nation, int lnr, int dest);
