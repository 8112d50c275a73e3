// The argument scanners of map and mod files.
#include <gtest/gtest.h>

#include <string>

#include "core/mods/tokenize.h"

TEST(Tokenizers, RestOfLine)
{
    // The result is the length of the text written, so one expected string checks both: 42 between
    // blanks gives 2. A text that starts with a line break gives an empty string, not the next
    // line, and 2600 characters are cut to 2499.
    struct Case {
        std::string text, want;
    } cases[] = {
        {"   42  \r\nnext", "42"},
        {"\r\nnext", ""},
        {"\t#name Big Bad Wolf\t \n", "#name Big Bad Wolf"},
        {"", ""},
        {std::string(2600, 'x'), std::string(2499, 'x')},
    };
    for (const Case &c : cases) {
        char out[RESTOFLINELEN];
        EXPECT_EQ(restofline(c.text.c_str(), out), int(c.want.size())) << c.text.substr(0, 20);
        EXPECT_EQ(out, c.want);
    }
}

TEST(Tokenizers, QuotesOnTheCurrentLine)
{
    // The opening quote must stand on the first line, but the quoted text may then run over a line
    // break. With size 36, fifty letters come back as 35, which leaves a byte for the terminator.
    struct Case {
        std::string text;
        int size;
        std::string want;
    } cases[] = {
        {"#name \"Black Knight\" rides on", 36, "Black Knight"},
        {"#name Knight\n\"later\"", 36, ""},
        {"#descr \"\"", 36, ""},
        {"#descr \"one\ntwo\" x", 36, "one\ntwo"},
        {"\"" + std::string(50, 'n') + "\"", 36, std::string(35, 'n')},
        {"\"unclosed", 36, "unclosed"},
    };
    for (const Case &c : cases) {
        // Larger than the size passed, so the cut at 35 can only come from that argument.
        char out[64];
        EXPECT_EQ(getquote(c.text.c_str(), out, c.size), int(c.want.size())) << c.text;
        EXPECT_EQ(out, c.want);
    }
    char longout[500];
    std::string huge = "\"" + std::string(600, 'q') + "\"";
    EXPECT_EQ(getlongquote(huge.c_str(), longout), 495);
}

TEST(Tokenizers, TrimmedQuotesAcrossLines)
{
    // The result is kept apart from the text because an unclosed quote still writes its text but
    // returns 0, just as an empty quote does. Trailing blanks are dropped, leading ones stay.
    struct Case {
        std::string text;
        int result;
        std::string want;
    } cases[] = {
        {"#descr\n\n  \"A grim tale.\n\n\"", 12, "A grim tale."},
        {"\"  padded  \t\"", 8, "  padded"},
        {"\"\"", 0, ""},
        {"\"no end", 0, "no end"},
    };
    for (const Case &c : cases) {
        char out[64];
        EXPECT_EQ(getquotetrim(c.text.c_str(), out, sizeof out), c.result) << c.text;
        EXPECT_EQ(out, c.want);
    }
    // Without an opening quote the buffer is not even cleared, so a caller keeps the default it
    // put there.
    char untouched[8] = "keep";
    EXPECT_EQ(getquotetrim("no quote at all", untouched, sizeof untouched), 0);
    EXPECT_STREQ(untouched, "keep");
}
