// Letters and gifts between nations, delivered once a turn.
#pragma once

// Delivers every nation's outgoing messages of the turn.
void host_messages();
// Delivers the sender's message in the slot to the receiver.
void deliverpmsg(int sender, int slot, int receiver);
