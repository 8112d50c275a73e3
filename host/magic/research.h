// Research, empowerment, forging and the items in play.
#pragma once

void host_research();
void h_train();
void host_makeitems();
void upditemsinplay();
