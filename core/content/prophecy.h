// The prophecies that announce a new global enchantment to the other
// nations: two paragraphs per enchantment id, the first telling what the
// god has done, the second calling the reader to undo it. Built-in content
// (content/prophecies.txt), read once at start-up. The texts name the god,
// the title, the nation, the throne and the god's pronouns by placeholders
// that `expandtext` fills.
#pragma once

constexpr int MAXPROPHECYID = 100;  // enchantment ids 1..99
constexpr int PROPHECYLEN = 1200;   // characters of one prophecy, both paragraphs

// The prophecy of enchantment id, its paragraphs joined by "\n\n"; null
// for an id without one.
const char *prophecy(int id);

// What the placeholders stand for.
struct textfill {
    const char *god;     // {god}
    const char *title;   // {title}
    const char *nation;  // {nation}
    const char *throne;  // {throne}
    bool female;         // {he} {his} {him}: he his him, or she her her
};

// Writes text into dst (size bytes, always terminated when size > 0) with
// each placeholder replaced: {god} {title} {nation} {throne} {he} {his}
// {him}, and the same capitalised ({God}, {He}, ...) for the value with a
// capital first letter. Returns the length the whole text needs, so a
// result of size or more tells that it was cut. An unknown placeholder is
// copied as it stands.
int expandtext(char *dst, int size, const char *text, const textfill &fill);

// Reads the built-in texts; a fault in the text ends the program with the
// file and line. An unknown placeholder is a fault.
void loadprophecies();
// Reads the texts from a text instead (for tests); file names the text in
// fault messages.
void loadpropheciesfrom(const char *file, const char *text);
