// The builders' printf texts, formatted into a buffer of the builder's size.
#pragma once

#include <cstdarg>
#include <cstdio>

#define GUIFORMAT(buf, format)                     \
    do {                                           \
        va_list ap_;                               \
        va_start(ap_, format);                     \
        vsnprintf(buf, sizeof buf, format, ap_);   \
        va_end(ap_);                               \
    } while (0)
