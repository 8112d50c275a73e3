// A battle map coloured for the province a battle is fought in, and the sky
// and fog over it. Both change only what is drawn.
#pragma once

// The ground's colours by the battle land's terrain and temperature, with
// the sun's shadows and the vegetation's shade; fatal "CB: bad batland"
// with no battle land.
void CB();
// The sky picture and the fog of land lnr's battles into skyfog, and the
// battle's text colour; fatal "udb: bad lnr" for a negative land.
void udb(int lnr);
// The colour the battle view writes its lines in.
extern float btltextcol[4];
