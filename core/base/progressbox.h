// The progress notice shown one frame at a time during long jobs.
#pragma once

// Shows the title (or none), the percentage (held to 0..100) and the
// formatted text. A call with the text last shown is skipped when it comes
// within 100 ms of that showing (1,000 ms without a window), whatever its
// percentage. Without a window the notice is the line "title, text [pct]".
void progressbox(const char *title, int percent, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
