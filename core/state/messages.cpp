/*
 * Keeps reports in a fixed table whose freed slots are used again. newmsg claims a slot and
 * returns its number, t2msg appends text to that slot, and the listing and lookup functions scan
 * from 0 to highestmsg, so that index must cover every slot in use.
 */
#include "core/state/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/units.h"

messrec mess[MAXMSG];
int highestmsg = -1;
pmessrec pmess[80][NPMESS];

int newmsg(int sender, int recipient, int kind, int value)
{
    if (recipient != -2 && (recipient < 0 || recipient > 79)) return -1;

    // A free slot below the highest index, else the one just above it.
    int m = 0;
    while (m < MAXMSG && m <= highestmsg && mess[m].kind != MSG_FREE) m++;
    if (m >= MAXMSG) {
        dbgprint1("*** Warning,  out of messages\n");
        return -1;
    }

    messrec &r = mess[m];
    r.sender = sender;
    r.recipient = recipient;
    r.kind = kind;
    r.value[0] = value;
    r.value[1] = r.value[2] = r.value[3] = 0;
    // A reused slot still holds its former text, and t2msg appends to whatever it finds.
    r.text[0] = 0;
    // A report about a commander that does not exist cannot lead to him.
    if (kind == MSG_COM && (value < 0 || value > highestcom || value >= MAXCOMS || comfree(value)))
        r.kind = MSG_PLAIN;

    if (m > highestmsg) highestmsg = m;
    return m;
}

void t2msg(int msg, const char *fmt, ...)
{
    // The -1 of a failed newmsg can be passed straight on; the text is dropped.
    if (msg < 0) return;
    if (msg >= MAXMSG) {
        fatal("t2msg: bad msgnbr");
        return;
    }
    if (strlen(fmt) >= 5000) {
        fatal("t2msg: str too long");
        return;
    }

    char buf[5100];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);

    char *text = mess[msg].text;
    size_t len = strnlen(text, sizeof mess[msg].text);
    // With 1490 characters stored, room is 9: a longer addition is cut to 9 and the terminator
    // lands at index 1499, inside the array.
    if (len >= MSGTEXTLEN) return;
    size_t room = MSGTEXTLEN - len;
    size_t add = strnlen(buf, room);
    memcpy(text + len, buf, add);
    text[len + add] = 0;
}

// Old kinds and texts stay in their slots; newmsg stops its search above highestmsg, so it
// overwrites them from slot 0.
void clearmsgs() { highestmsg = -1; }

void resetmsgstores()
{
    for (messrec &r : mess) r.kind = MSG_FREE;
    highestmsg = -1;
    for (auto &nation : pmess)
        for (pmessrec &p : nation) p.target = -1;
}

static bool listed(const messrec &r, int player)
{
    if (r.recipient != player && r.recipient != -2) return false;
    return r.kind != MSG_FREE && r.kind != MSG_SCOUT && r.kind != MSG_HIDDEN;
}

int msglisted(int msg, int player) { return msg >= 0 && msg <= highestmsg && msg < MAXMSG && listed(mess[msg], player); }

int nbrofmsg(int player)
{
    if (player < 0 || player > 85) {
        fatal("nbrofmsg: bad pl");
        return 0;
    }
    int n = 0;
    for (int m = 0; m <= highestmsg && m < MAXMSG; m++)
        if (listed(mess[m], player)) n++;
    return n;
}

// The recipient must match exactly: a report sent to everyone (-2) is not found here.
int sctmsg(int player, int key)
{
    if (player < 0 || player > 85) {
        fatal("sctmsg: bad pl");
        return -1;
    }
    for (int m = 0; m <= highestmsg && m < MAXMSG; m++)
        if (mess[m].recipient == player && mess[m].kind == MSG_SCOUT && mess[m].value[0] == key)
            return m;
    return -1;
}
