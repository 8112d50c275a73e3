/*
 * Finds this computer's name and IPv4 address, and resolves the name of a server. s_myip takes the
 * name from s_hostname and, like s_namelookup, resolves it through firstipv4. A failure of
 * s_hostname or s_myip shows as an empty buffer, one of s_namelookup as 0.
 */
#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "net/sock/socket.h"

// The first IPv4 address of the name as dotted text; 0 when it has none.
static int firstipv4(const char *name, char *dotted, int size)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    // The hints limit the results to IPv4, so the first entry can be read as a sockaddr_in.
    if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return 0;
    const sockaddr_in *a = reinterpret_cast<const sockaddr_in *>(res->ai_addr);
    int ok = inet_ntop(AF_INET, &a->sin_addr, dotted, socklen_t(size)) != nullptr;
    freeaddrinfo(res);
    return ok;
}

void s_hostname(char *buffer)
{
    char name[256];
    buffer[0] = 0;
    if (gethostname(name, sizeof name) != 0) {
        dbgprint("gethostname failed\n");
        return;
    }
    // gethostname may leave a name it had to cut without a terminator.
    name[sizeof name - 1] = 0;
    // The size is not passed in: the caller's buffer must hold 101 bytes.
    strcpyn(buffer, name, 101);
}

void s_myip(char *buffer)
{
    char name[101], dotted[INET_ADDRSTRLEN];
    buffer[0] = 0;
    s_hostname(name);
    if (!name[0]) return;
    dbgprint("Host name  : %s\n", name);
    if (!firstipv4(name, dotted, sizeof dotted)) {
        dbgprint("gethostbyname failed\n");
        return;
    }
    dbgprint("IP Address : %s\n", dotted);
    strcpyn(buffer, dotted, 101);
}

int s_namelookup(const char *name, char *buffer, int size)
{
    fatalif(!name, "s_namelookup: bad nadr");
    fatalif(!buffer && size >= 1, "s_namelookup: bad dip");
    char dotted[INET_ADDRSTRLEN];
    dbgprint("Host name: %s\n", name);
    if (!firstipv4(name, dotted, sizeof dotted)) return 0;
    dbgprint("IPadr: %s\n", dotted);
    if (buffer && size >= 1) strcpyn(buffer, dotted, size);
    return 1;
}
