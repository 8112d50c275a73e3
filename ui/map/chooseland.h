// The province picker: the world map with the nation's overlays and a small
// box at the top; a click on the map chooses the province under the mouse.
#pragma once

// The chosen province when Ok is taken, 0 for Cancel. The initial province
// (0 none) starts chosen; Ok is offered only while one is.
int chooseland(int nation, int lnr, const char *format, ...) __attribute__((format(printf, 3, 4)));
