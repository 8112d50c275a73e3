// The computer players' diplomacy: hostility that fades, wars started when
// a nation is ready and has neighbours to fight, and the two provinces its
// armies are drawn towards.
#pragma once

// The nation's diplomacy step of its turn: its magnet provinces (`aifront`,
// `aitarget` and the turns the target is kept), a war when it is at peace
// and ready, and one turn of fading of its hostility. A nation without a
// capital on the map is fatal "ai: bad home".
void ai_pm(int nation);
// The nation declares war on the playing nation at peace with it that
// scores best (humans and neighbours first) and tells it so; the nation
// chosen, or -1 when there is none.
int declarewar(int nation);
