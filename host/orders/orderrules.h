// Rules of commander orders that the screens, the computer players and
// hosting share: cancelling an order with the refund of what it held back,
// and who may enter a magic site.
#pragma once

// Cancels the commander's order and gives back what it reserved: 1, or 0
// when nothing changed (no such commander, no unit, acting insanely this
// turn, a computer's fort under way, the champion's prize held in the
// arena).
int rho(int cnr);
// Whether the commander may enter the site in slot 0..3 of his province:
// 1 yes; 0 no enterable site there; -1 he lacks its path; -2 another is
// ordered into it; -3 his nation does not hold the castle. A slot outside
// 0..3 is fatal "ces: bad sitenr".
int ces(int cnr, int slot);
// Living commanders in the province ordered into the site slot.
int siteenterers(int lnr, int slot);
// The icon of a magic site on the map and in the province view.
int siteicon(int site);
