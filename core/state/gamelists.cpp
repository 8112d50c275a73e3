/*
 * Defines the per-game lists and looks up Hall of Fame membership in score.
 */
#include "core/state/gamelists.h"
#include "core/state/gameinfo.h"
#include "core/state/guards.h"

int16_t score[HOFLEN];
endstatsrec endstats;
int32_t guardword5;
mercslotrec mercslot[MAXMERCSLOTS];
uint8_t mercbandused[MAXMERCBANDS];
int16_t usedheroes[MAXUSEDHEROES];
int hghusedheroes = -1;
uint8_t itemsinplay[MAXITEMS];

int ishero(int c)
{
    // Empty places hold -1, which a negative number could otherwise match.
    if (c < 0) return 0;
    int h = gameinfo.hofsize < HOFLEN ? gameinfo.hofsize : HOFLEN;
    for (int i = 0; i < h; i++)
        if (score[i] == c) return 1;
    return 0;
}
