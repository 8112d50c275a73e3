#include "core/state/gamelists.h"
#include "core/state/guards.h"

int16_t score[HOFLEN];
endstatsrec endstats;
int32_t guardword5;
mercslotrec mercslot[MAXMERCSLOTS];
uint8_t mercbandused[MAXMERCBANDS];
int16_t usedheroes[MAXUSEDHEROES];
int hghusedheroes = -1;
uint8_t itemsinplay[MAXITEMS];
