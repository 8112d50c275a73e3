/*
 * Reports a file that stops too soon by passing fatal a message that names who, cut to fit 200
 * bytes.
 */
#include "core/sections.h"

void sectionended(const char *who)
{
    static char msg[200];
    snprintf(msg, sizeof msg, "%s: the file ends early", who);
    fatal(msg);
}
