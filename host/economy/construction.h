// Construction in hosting: laboratories, temples and fortresses built and
// demolished, and the walls of besieged fortresses torn down and repaired.
#pragma once

void build();
// What the besiegers of the province tear down in a month.
int siegestr(int lnr);
// What the garrison of the province repairs in a month.
int desiegestr(int lnr);
