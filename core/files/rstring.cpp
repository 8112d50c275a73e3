/*
 * Writes and reads texts whose bytes are each XORed with a key that grows by every plain
 * character, so both sides must start from RSTRINGKEY and a string can only be decoded from its
 * beginning.
 */
#include "core/files/rstring.h"

#include "core/base/binio.h"
#include "core/base/fatal.h"

void put_rstring(const char *text, FILE *f)
{
    unsigned char key = RSTRINGKEY;
    int i = 0;
    for (; text[i]; i++) {
        if (i >= MAXSTRWRITE) {
            fatal("put_rstring: string too long");
            return;
        }
        unsigned char c = (unsigned char)text[i];
        putc_unlocked(c ^ key, f);
        // Wraps at 256: with key 0xF0, 'A' (0x41) goes out as 0xB1 and the next key is 0x31.
        key = (unsigned char)(key + c);
    }
    if (putc_unlocked(key, f) == EOF) fatal("Can't write to file! Disc full???");
}

void get_rstring(char *buffer, FILE *f, int size)
{
    if (size < 1) return;
    unsigned char key = RSTRINGKEY;
    for (int i = 0; i < size; i++) {
        int b = getc_unlocked(f);
        // A string cut off by the end of the file ends where the file does.
        unsigned char c = b == EOF ? 0 : (unsigned char)(b ^ key);
        buffer[i] = char(c);
        if (c == 0) return;
        key = (unsigned char)(key + c);
    }
    buffer[size - 1] = 0;
}

void get_rstring10k(char *buffer, FILE *f) { get_rstring(buffer, f, 10000); }
