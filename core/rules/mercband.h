// New mercenary bands: a band of the content table brought into the world
// for hire, standing in the province of bands for hire under the special
// monsters' side.
#pragma once

// The last row of the band table, the one before its end row.
int lastmercband();
// A band in the first free hired-band slot: its commander of comtype with
// count troops of trooptype, all of home -2 (mercenaries), the troops with
// the experience and the leader with twice it, named leader when that is
// not empty. The new commander, or -1 when every slot is in use ("Can't
// create new mercs") or no commander could be made.
int popmercs(const char *band, const char *leader, int comtype, int trooptype, int count, int sizelimit,
             int minprice, int xp, int specnation, int factor);
// A band of the era (1..3; any other value any era) and level not used
// before in this game, with its items and gear; the band row, or -1 when
// 100 draws found none. A band drawn is used up even when no slot was free.
int newmercband(int era, int level);
