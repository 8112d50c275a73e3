// The movement phase: armies on the march, patrols, the battles of the
// sweep that follows the turn's moves, and the flight of routed units.
#pragma once

void host_move();
void host_destealth();
// Every battle due in every province: field battles in a direction drawn
// once, then the storming of fortresses.
void battlesweep();
// Routed units in flight reach a friendly neighbour of the province they
// fled, or die.
void fleeunits();
