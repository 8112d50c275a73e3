// The titles and explanations of the unit box's ability icons and of the
// hero abilities (content/abilityhelp.txt), read from the built-in text on
// first use.
#pragma once

constexpr int MAXHELPICON = 200;  // icon numbers 0..199
constexpr int MAXHEROKIND = 200;  // hero ability kinds 0..199

// An icon's title and explanation; "" for an icon the table lacks.
const char *icontitle(int icon);
const char *icontext(int icon);
// A hero ability kind's name and explanation; "" for a kind the table lacks.
const char *herotitle(int kind);
const char *herotext(int kind);

// Reads a table of that form from text (the file's name for the faults):
// `icon N Title` or `hero N Title` in the first column, then the
// explanation on the indented lines below it. A number outside its range,
// a repeated number, an entry without explanation, or a '%' in the text
// are faults.
void loadabilityhelpfrom(const char *file, const char *text);
