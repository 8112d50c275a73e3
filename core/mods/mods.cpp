// The mods found in the mod directory and their headers.
#include "core/mods/mods.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/dirlist.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/mods/modfile.h"
#include "core/mods/modscan.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/mods/tokenize.h"
#include "core/base/okmsg.h"

modheadrec modhead[MAXMODS];
// Slots 0 to hfm of modhead are valid; scanmods raises it only after a header was read.
int hfm = -1;

// Needs at least one character before the extension, so ".sm" alone fails. Upper and lower case
// are equal here.
static bool hasmodext(const char *name, int n) { return n > 3 && nocasecmp(name + n - 3, ".sm") == 0; }

// A file name naming no other directory: no separators, no "..".
static bool bareinmoddir(const char *name) { return !strpbrk(name, "/\\:") && !strstr(name, ".."); }

bool modfilenameok(const char *name)
{
    if (!name) return false;
    // The bounded length avoids reading far into an overlong name. One of MODNAMELEN characters or
    // more is refused, as it would not fit the file field with its terminator.
    int n = int(strnlen(name, MODNAMELEN));
    if (n >= MODNAMELEN || !hasmodext(name, n)) return false;
    // A game's list may come from another computer: only files directly in
    // the mod directory may be named.
    return bareinmoddir(name);
}

void modfault(const char *text)
{
    dbgprint1("%s\n", text);
    // The text goes in as an argument, not as the format, because it can contain a file name with
    // a percent sign.
    OkMsg("%s", text);
}

// Unlike bareinmoddir this allows subdirectories: "flags/a.tga" passes, while "/a.tga", "c:a.tga"
// and "../a.tga" do not.
bool insidemoddir(const char *file)
{
    if (file[0] == '/' || file[0] == '\\' || strchr(file, ':')) return false;
    return !strstr(file, "..");
}

// Fills the header record from the file text; the header commands may stand
// anywhere in the file.
static void parseheader(const char *text, int len, modheadrec *h)
{
    eachmodcommand(text, len, [h](const char *word) {
        if (modkeyword(word, "modname")) {
            getquote(modargs(word, "modname"), h->name, MODTITLELEN);
        } else if (modkeyword(word, "description")) {
            getquotetrim(modargs(word, "description"), h->description, MODDESCLEN);
        } else if (modkeyword(word, "icon")) {
            getquote(modargs(word, "icon"), h->icon, MODICONLEN);
        } else if (modkeyword(word, "version")) {
            // "major.minor"
            char line[RESTOFLINELEN];
            // "1.20" gives major 1 and minor 20, "3" leaves minor alone, and a line without a
            // leading number changes neither.
            restofline(modargs(word, "version"), line);
            char *end;
            long major = strtol(line, &end, 10);
            if (end == line) return;
            h->major = int16_t(major);
            if (*end != '.') return;
            const char *minorat = end + 1;
            long minor = strtol(minorat, &end, 10);
            if (end != minorat) h->minor = int16_t(minor);
        }
    });
}

// On success the caller owns the returned text and must release it with myfree. On failure a
// message has been shown, the result is null, and neither *len nor *head has been written.
char *loadmod(const char *name, int *len, modheadrec *head)
{
    char msg[300];
    if (!modfilenameok(name)) {
        snprintf(msg, sizeof msg, "Not a mod file name: %.120s", name ? name : "");
        modfault(msg);
        return nullptr;
    }
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s", modpath, name);
    if (!fileexists("%s", path) || direxists("%s", path)) {
        snprintf(msg, sizeof msg, "Cannot find the mod file %s", name);
        modfault(msg);
        return nullptr;
    }
    int size = filesize("%s", path);
    // There is one byte more than the file for the terminator, so even an empty file has room for
    // it.
    char *text = static_cast<char *>(mymalloc((size > 0 ? size : 0) + 1));
    int got = size > 0 ? readfile(path, text, size) : 0;
    // Ends the text after the bytes really read. The terminator matters because modkeyword
    // compares without knowing the length.
    text[got > 0 ? got : 0] = 0;
    if (got <= 0) {
        myfree(text);
        snprintf(msg, sizeof msg, "The mod file %s is empty", name);
        modfault(msg);
        return nullptr;
    }
    modheadrec h;
    strcpyn(h.file, name, MODNAMELEN);
    // The defaults must be set before parseheader, which writes only the fields whose commands
    // occur in the text.
    h.name[0] = h.icon[0] = 0;
    strcpyn(h.description, "This mod has no description", MODDESCLEN);
    h.major = h.minor = 0;
    parseheader(text, got, &h);
    if (!h.name[0]) {
        myfree(text);
        snprintf(msg, sizeof msg, "Mod has no #modname: %s", name);
        modfault(msg);
        return nullptr;
    }
    // The menus load the icon from the mod directory: a name that leads
    // elsewhere would have them read any picture on the disc.
    if (h.icon[0] && !bareinmoddir(h.icon)) {
        dbgprint("***** Warning: mod %s names the icon %s outside the mod directory: it is not shown\n", name, h.icon);
        // Only the icon is dropped; the mod itself stays usable.
        h.icon[0] = 0;
    }
    if (head) *head = h;
    *len = got;
    return text;
}

int readmodheader(int index, const char *name)
{
    // Must precede the call below, which forms the address of the slot.
    if (index < 0 || index >= MAXMODS) return 0;
    int len;
    char *text = loadmod(name, &len, &modhead[index]);
    if (!text) return 0;
    myfree(text);
    return 1;
}

void scanmods()
{
    hfm = -1;
    int h = diropen(modpath);
    if (!h) return;
    while (const char *entry = dirnext(h)) {
        char name[MODNAMELEN];
        int n = int(strnlen(entry, MODNAMELEN));
        // With the table full the loop still runs through the remaining entries, so the directory
        // is closed normally.
        if (n >= MODNAMELEN || !hasmodext(entry, n) || hfm >= MAXMODS - 1) continue;
        strcpyn(name, entry, MODNAMELEN);
        if (!modfilenameok(name) || direxists("%s/%s", modpath, name)) continue;
        // A file that fails does not raise hfm, and the next one uses the same slot.
        if (readmodheader(hfm + 1, name)) hfm++;
    }
    dirclose(h);
}

int findmod(const char *name)
{
    // The comparison is exact, including upper and lower case.
    for (int i = 0; i <= hfm; i++)
        if (!strcmp(modhead[i].file, name)) return i;
    return -1;
}
