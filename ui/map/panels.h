// The map screen's panels: the current province (what the nation may see of
// it), the nation, the right column of buildings and buttons, and the
// province's report.
#pragma once

// The province panel, gated by the province's visibility mask.
void provincepanel(int nation, int lnr);
// The nation panel: name, treasury, income, upkeep, date and gems.
void nationpanel(int nation, int upkeep, int turn);
// The right column as the screen's box: the buildings (when the panels are
// shown) and the buttons; placed.
void rightcolumn(int nation, int lnr, int templepic);
// The nation's report about the province as a framed block under the
// panels: the lines it took (0 without a report).
int reportbox(int nation, int lnr, float top);

// The nation's temple picture, the first one with a "***** Warning:" line
// when the nation names a picture the sheet does not have (mods may).
int templepicture(int nation);
