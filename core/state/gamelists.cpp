#include "core/state/gamelists.h"

int16_t score[HOFLEN];
endstatsrec endstats;
mercslotrec mercslot[MAXMERCSLOTS];
uint8_t mercbandused[MAXMERCBANDS];
int16_t usedheroes[MAXUSEDHEROES];
int hghusedheroes = -1;
uint8_t itemsinplay[MAXITEMS];
