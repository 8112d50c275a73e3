// Land attributes of provinces and nations: what a province's magic sites and
// the nation whose Sovrant holds it give it.
#pragma once

// The nation's value of the land attribute, 0 when absent or for a nation
// outside 0..79.
int nationfx(int nation, int id);
// The attribute over the province's found sites (every site with allsites),
// added up (sum) or the largest from 0, combined the same way with the
// Sovrant nation's attribute while its Sovrant stands there; 0 for
// provinces outside 0..1504.
int landfx(int lnr, int id, int sum, int allsites);
