// The god's path levels as the nation's record keeps them.
#pragma once

// Copies the god commander's nine path levels (fire, air, water, earth,
// astral, death, nature, blood, holy) into the nation's kingdom record;
// nations outside 0..84 and nations without a god are left alone.
void copygodpaths(int nation);
