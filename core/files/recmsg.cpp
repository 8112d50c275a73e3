// Reports and player-to-player messages on file.
#include "core/base/fatal.h"
#include "core/files/recio.h"
#include "core/files/records.h"
#include "core/state/messages.h"

void put_mess(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMSG, "put_mess");
    const messrec &m = mess[i];
    putmany(m.value, 4, 4, f);
    writebyte(m.recipient, f);
    writebyte(m.kind, f);
    writebyte(m.text[0], f);  // the first character again, unscrambled
    // The text is cut to 1499 characters; with its end byte that makes 1500, exactly what get_mess
    // will read at most.
    putrtext(m.text, sizeof m.text, RECTEXTREAD, f);
}

void get_mess(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMSG, "get_mess");
    messrec &m = mess[i];
    getmany(m.value, 4, 4, f);
    m.recipient = getbyte(f);
    m.kind = getbyte(f);
    // The byte must still be consumed: left in place, it would be decoded as the start of the text
    // and put the running key out of step.
    getbyte(f);  // the unscrambled first character: the text has it
    get_rstring(m.text, f, RECTEXTREAD);
}

// Neither from nor msgnr is written, so the reader has to be called for the same pairs in the same
// order.
void put_pmess(int from, int msgnr, FILE *f)
{
    fatalif(from < 0 || from >= 80, "put_pmess: from");
    fatalif(msgnr < 0 || msgnr >= NPMESS, "put_pmess: msgnr");
    const pmessrec &m = pmess[from][msgnr];
    writebyte(m.target, f);
    writebyte(m.type, f);
    writeint(m.amount, f);
    putrtext(m.text, sizeof m.text, RECTEXTREAD, f);
}

void get_pmess(int from, int msgnr, FILE *f)
{
    fatalif(from < 0 || from >= 80, "get_pmess: from");
    fatalif(msgnr < 0 || msgnr >= NPMESS, "get_pmess: msgnr");
    pmessrec &m = pmess[from][msgnr];
    m.target = getbyte(f);
    m.type = getbyte(f);
    m.amount = readint(f);
    get_rstring(m.text, f, RECTEXTREAD);
}
