// A commander explores a magic site: traps, treasures and the site's
// guardian. The more often the site has been explored, the richer and the
// deadlier it gets; a first visit can neither trap nor enrich.
#pragma once

// One exploration of the site by the commander, visits being the earlier
// explorations of its slot. His nation hears of it; a living explorer
// brings home gold and experience.
void h_par(int cnr, int site, int visits);
// One random trap fitting the visits strikes the commander; its text goes
// into the report msg.
void h_rndt(int cnr, int visits, int msg);
// One random treasure fitting the visits: the gold found, or 0 for a magic
// item, which he takes. Its text goes into the report msg.
int h_treasure(int cnr, int visits, int msg);
