// The text of a commander's order, as the map screen shows it on his token
// and in its tooltips.
#pragma once

// Room for an order text and its terminator.
constexpr int ORDERTEXT = 1001;

// Writes the text of the commander's current order into buffer (which
// holds ORDERTEXT) and returns buffer. A negative commander is fatal
// "hostordertext: bad cnr", one without a unit "hostordertext: bad unr".
char *hostordertext(int cnr, char *buffer);
