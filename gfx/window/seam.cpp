/*
 * Plays a parsed script into SDL's event queue, frame by frame. load turns the text into records
 * in run; SeamRun hands the record at run.pc to step, whose answer decides whether the next line
 * follows at once, waits for the next call, or the same line goes on. Key and mouse events made
 * here carry SEAMWHICH, and run remembers held buttons, modifiers and the pointer so that later
 * events agree with earlier ones. step only queues shots and dumps; SeamFrameDrawn writes them, so
 * it must come after drawing and before the swap. A faulty script ends the program through fatal.
 */
#include "gfx/window/seam.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/fatal.h"
#include "gfx/image/image.h"
#include "gfx/window/window.h"

seamrec seam = {0, 0};
toolkithooksrec toolkit = {nullptr, nullptr};
void (*seammark)(const char *name) = nullptr;

namespace {

// The order matters: isinput takes everything up to OP_CLICKID as input, and the timeout message
// picks its format by op - OP_WAITBOX, so the three box, text and mode waits must stay together in
// this order.
enum op {
    OP_KEY, OP_DOWN, OP_UP, OP_TYPE, OP_MOVE, OP_CLICK, OP_PRESS, OP_RELEASE, OP_WHEEL, OP_CLICKON, OP_CLICKID,
    OP_WAIT, OP_WAITBOX, OP_WAITTEXT, OP_WAITMODE, OP_SHOT, OP_DUMP, OP_MARK, OP_RESIZE, OP_QUIT,
};

// One parsed script line. What a field means depends on op; the defaults stand for words left out,
// so a click without more words means the first match and the left button.
struct line {
    int op;
    int lineno;
    std::string text;  // type, clickon, waitbox, waittext, shot, dump, mark
    int sym = 0, mods = 0;
    int x = 0, y = 0;  // move, click, press, resize; clickid: the id; waitmode: the mode
    int n = 1;         // clickon/clickid: which one; wait: frames; waits: at most
    int button = SDL_BUTTON_LEFT;
    // 1 when "at dx dy" was given: the click then lands that far from the area's lower-left corner
    // instead of at its centre.
    int at = 0;
    float dx = 0, dy = 0;
};

// In frames: the default limit of a wait, and how long a screen may stay up after the script has
// ended.
constexpr int WAITLIMIT = 3000;

// The whole state of the playback. load clears it by assigning a fresh runner, so a new field
// needs a default value here.
struct runner {
    std::vector<line> lines;
    size_t pc = 0;
    // Characters typed, frames waited, or 1 once a click has pressed its button. SeamRun zeroes it
    // when moving to the next line.
    int sub = 0;         // progress inside the running line
    // -1 with no such line: real input is then never dropped and the limit at the script's end
    // does not apply.
    int lastinput = -1;  // index of the last line that gives input
    int after = 0;       // frames since the last line ran
    int mods = 0;        // modifiers held by `down`
    int buttons = 0;     // SDL button mask held
    // Where the last pushmove went, unclamped. Button events are placed here and relative motion
    // is measured from here.
    int curx = 0, cury = 0;
    int lastmode = -1;
    // One bit per mode drawn since the current waitmode began, so a mode that came and went
    // between two checks still counts.
    unsigned seenmodes = 0;
    struct pending {
        int lineno;
        bool dump;
        std::string name;
    };
    std::vector<pending> shots;
} run;

struct keyname {
    const char *name;
    int sym;
};
// Compared without regard to case. Names without a side, such as "shift", mean the left key.
// Single characters, F1 to F15, kp0 to kp9 and key numbers are not listed, as keysym works them
// out itself.
const keyname keynames[] = {
    {"return", SDLK_RETURN}, {"enter", SDLK_RETURN}, {"escape", SDLK_ESCAPE}, {"esc", SDLK_ESCAPE},
    {"tab", SDLK_TAB}, {"backspace", SDLK_BACKSPACE}, {"space", SDLK_SPACE}, {"delete", SDLK_DELETE},
    {"insert", SDLK_INSERT}, {"home", SDLK_HOME}, {"end", SDLK_END}, {"pageup", SDLK_PAGEUP},
    {"pagedown", SDLK_PAGEDOWN}, {"up", SDLK_UP}, {"down", SDLK_DOWN}, {"left", SDLK_LEFT},
    {"right", SDLK_RIGHT}, {"kpperiod", SDLK_KP_PERIOD}, {"kpdivide", SDLK_KP_DIVIDE},
    {"kpmultiply", SDLK_KP_MULTIPLY}, {"kpminus", SDLK_KP_MINUS}, {"kpplus", SDLK_KP_PLUS},
    {"kpenter", SDLK_KP_ENTER}, {"kpequals", SDLK_KP_EQUALS}, {"numlock", SDLK_NUMLOCK},
    {"capslock", SDLK_CAPSLOCK}, {"scrollock", SDLK_SCROLLOCK}, {"shift", SDLK_LSHIFT}, {"lshift", SDLK_LSHIFT},
    {"rshift", SDLK_RSHIFT}, {"ctrl", SDLK_LCTRL}, {"lctrl", SDLK_LCTRL}, {"rctrl", SDLK_RCTRL},
    {"alt", SDLK_LALT}, {"lalt", SDLK_LALT}, {"ralt", SDLK_RALT}, {"meta", SDLK_LMETA}, {"lmeta", SDLK_LMETA},
    {"rmeta", SDLK_RMETA}, {"lsuper", SDLK_LSUPER}, {"rsuper", SDLK_RSUPER}, {"mode", SDLK_MODE},
    {"print", SDLK_PRINT}, {"pause", SDLK_PAUSE}, {"menu", SDLK_MENU},
};

// Here sym holds a modifier mask, not a key. No mask is 0, which lets parseline use 0 for "not
// found".
const keyname modnames[] = {
    {"shift", KMOD_LSHIFT}, {"lshift", KMOD_LSHIFT}, {"rshift", KMOD_RSHIFT}, {"ctrl", KMOD_LCTRL},
    {"lctrl", KMOD_LCTRL},  {"rctrl", KMOD_RCTRL},   {"alt", KMOD_LALT},     {"lalt", KMOD_LALT},
    {"ralt", KMOD_RALT},    {"meta", KMOD_LMETA},    {"lmeta", KMOD_LMETA},  {"rmeta", KMOD_RMETA},
    {"mode", KMOD_MODE},
};

bool same(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

// The modifier a key is, 0 for other keys.
int modofkey(int sym)
{
    // The lock keys are not among these, so holding one down with `down` leaves the modifier state
    // alone.
    switch (sym) {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    case SDLK_LMETA: return KMOD_LMETA;
    case SDLK_RMETA: return KMOD_RMETA;
    case SDLK_MODE: return KMOD_MODE;
    }
    return 0;
}

// The character SDL reports for a key under the modifiers (a US keyboard).
int unicodefor(int sym, int mods)
{
    bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL;
    // Ctrl wins over shift: c with ctrl gives 3, with shift 67 ('C'), with both 3.
    if (sym >= 'a' && sym <= 'z') return ctrl ? sym - 'a' + 1 : shift ? sym - 32 : sym;
    if (sym >= 32 && sym < 127) {
        // The two strings run in parallel: shift with '2', at index 1, gives '@'. A character not
        // in the first string, such as a space, stays itself.
        static const char plain[] = "1234567890-=[]\\;',./`", shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
        const char *p = strchr(plain, sym);
        return shift && p ? shifted[p - plain] : sym;
    }
    if (sym >= SDLK_KP0 && sym <= SDLK_KP9) return '0' + sym - SDLK_KP0;
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_TAB: return 9;
    case SDLK_BACKSPACE: return 8;
    case SDLK_ESCAPE: return 27;
    case SDLK_DELETE: return 127;
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_EQUALS: return '=';
    }
    return 0;
}

// Thrown by the parsing helpers and caught in load, which adds the line number.
struct parsefault {
    std::string what;
};

[[noreturn]] void bad(const char *what, const std::string &word) { throw parsefault{std::string(what) + " \"" + word + "\""}; }

int number(const std::string &w, long bound = 1000000)
{
    errno = 0;
    char *end = nullptr;
    long v = strtol(w.c_str(), &end, 10);
    // The end pointer catches trailing text ("12x" stops at the x) and errno catches values too
    // large for a long.
    if (w.empty() || *end || errno || v < -bound || v > bound) bad("bad number", w);
    return int(v);
}

// An area id: screens number their rows by millions (a squad number added
// to a base of 3,000,000), so ids are not held to the coordinates' bound.
int areaid(const std::string &w) { return number(w, 1000000000); }

float real(const std::string &w)
{
    char *end = nullptr;
    double v = strtod(w.c_str(), &end);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (w.empty() || *end || !(v > -1e6 && v < 1e6)) bad("bad number", w);
    return float(v);
}

// A key: one character, a name, or a key number; an upper-case letter
// brings its shift.
int keysym(const std::string &w, int *mods)
{
    // Single characters come before key numbers: "8" is the character key 56, while "08" falls
    // through to key number 8.
    if (w.size() == 1) {
        unsigned char c = (unsigned char)w[0];
        if (isupper(c)) {
            // `down` and `up` pass null, so "A" there means just the a key and shift needs a line
            // of its own.
            if (mods) *mods |= KMOD_LSHIFT;
            return tolower(c);
        }
        if (c >= 32) return c;
    }
    for (const auto &k : keynames)
        if (same(w, k.name)) return k.sym;
    if (w.size() >= 2 && (w[0] == 'F' || w[0] == 'f') && isdigit((unsigned char)w[1])) {
        int n = atoi(w.c_str() + 1);
        // Rebuilding the word from its number refuses spellings such as "F05" or "F1x", which atoi
        // would accept.
        if (n >= 1 && n <= 15 && w == w.substr(0, 1) + std::to_string(n)) return SDLK_F1 + n - 1;
    }
    if (w.size() == 3 && strncasecmp(w.c_str(), "kp", 2) == 0 && isdigit((unsigned char)w[2]))
        return SDLK_KP0 + w[2] - '0';
    bool digits = !w.empty();
    for (char c : w) digits = digits && isdigit((unsigned char)c);
    if (digits) {
        int n = atoi(w.c_str());
        if (n >= 1 && n < 320) return n;
    }
    bad("bad key", w);
}

int button(const std::string &w)
{
    if (same(w, "left")) return SDL_BUTTON_LEFT;
    if (same(w, "right")) return SDL_BUTTON_RIGHT;
    if (same(w, "middle")) return SDL_BUTTON_MIDDLE;
    bad("bad button", w);
}

bool isbutton(const std::string &w) { return same(w, "left") || same(w, "right") || same(w, "middle"); }

// Letters, digits, '-', '_' and '.', not starting with '.': a file name
// that stays inside the shots directory.
void checkname(const std::string &w)
{
    bool ok = !w.empty() && w[0] != '.';
    for (char c : w) ok = ok && (isalnum((unsigned char)c) || c == '-' || c == '_' || c == '.');
    if (!ok) bad("bad name", w);
}

// Splits a line into words: blanks between them, "..." quotes with \" and
// \\, a '#' outside quotes ends the line.
std::vector<std::string> words(const char *p)
{
    std::vector<std::string> out;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r') p++;
        if (!*p || *p == '#') return out;
        std::string w;
        if (*p == '"') {
            p++;
            for (;; p++) {
                if (!*p) throw parsefault{"open quote"};
                if (*p == '"') break;
                // Only these two pairs are escapes; a backslash before anything else is kept as it
                // is.
                if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) p++;
                w += *p;
            }
            p++;
            if (*p && *p != ' ' && *p != '\t' && *p != '\r') throw parsefault{"a word runs on after its quote"};
        } else {
            // A '#' inside a word does not start a comment: a#b is one word.
            while (*p && *p != ' ' && *p != '\t' && *p != '\r') {
                if (*p == '"') throw parsefault{"a quote inside a word"};
                w += *p++;
            }
        }
        // An empty pair of quotes still gives a word, so `type ""` has its argument.
        out.push_back(w);
    }
}

// Checks and converts one line; w is never empty, as load skips blank lines. The whole script is
// parsed before its first line plays, so a bad word stops the program before any event is sent.
line parseline(const std::vector<std::string> &w, int lineno)
{
    line l;
    l.lineno = lineno;
    const std::string &cmd = w[0];
    size_t n = w.size();
    // The counts include the command itself: need(2, 2) asks for exactly one argument.
    auto need = [&](size_t lo, size_t hi) {
        if (n < lo) throw parsefault{"missing words"};
        if (n > hi) throw parsefault{"too many words"};
    };
    // clickon/clickid/waits: the words after the first argument.
    auto tail = [&](size_t from, bool clicks) {
        // A count is taken only before any button or "at". `clickon OK 2 right at 5 5` gives n 2,
        // the right button and an offset of 5, 5.
        bool hadn = false, hadb = false;
        for (size_t i = from; i < n; i++) {
            if (clicks && same(w[i], "at")) {
                if (i + 2 >= n) throw parsefault{"missing words"};
                l.at = 1;
                l.dx = real(w[i + 1]);
                l.dy = real(w[i + 2]);
                i += 2;
            } else if (clicks && isbutton(w[i]) && !hadb) {
                l.button = button(w[i]);
                hadb = true;
            } else if (!hadn && !hadb && !l.at) {
                l.n = number(w[i]);
                // Matches are counted from 1, but a wait may have 0 frames: it checks once and
                // faults at once if not met.
                if (l.n < (clicks ? 1 : 0)) bad("bad number", w[i]);
                hadn = true;
            } else {
                throw parsefault{"too many words"};
            }
        }
    };
    if (same(cmd, "key")) {
        need(2, 20);
        l.op = OP_KEY;
        // An upper-case letter puts its shift into l.mods first; the modifier words are then added
        // to it.
        l.sym = keysym(w[1], &l.mods);
        for (size_t i = 2; i < n; i++) {
            int m = 0;
            for (const auto &k : modnames)
                if (same(w[i], k.name)) m = k.sym;
            if (!m) bad("bad modifier", w[i]);
            l.mods |= m;
        }
    } else if (same(cmd, "down") || same(cmd, "up")) {
        need(2, 2);
        l.op = same(cmd, "down") ? OP_DOWN : OP_UP;
        l.sym = keysym(w[1], nullptr);
    } else if (same(cmd, "type")) {
        need(2, 2);
        l.op = OP_TYPE;
        l.text = w[1];
    } else if (same(cmd, "move") || same(cmd, "click") || same(cmd, "press")) {
        l.op = same(cmd, "move") ? OP_MOVE : same(cmd, "click") ? OP_CLICK : OP_PRESS;
        // The op has to be known by now, since click and press may name a button and move may not.
        need(3, l.op == OP_MOVE ? 3 : 4);
        l.x = number(w[1]);
        l.y = number(w[2]);
        if (n == 4) l.button = button(w[3]);
    } else if (same(cmd, "release")) {
        need(1, 1);
        l.op = OP_RELEASE;
    } else if (same(cmd, "wheel")) {
        need(2, 2);
        l.op = OP_WHEEL;
        l.n = number(w[1]);
    } else if (same(cmd, "clickon") || same(cmd, "clickid")) {
        need(2, 8);
        l.op = same(cmd, "clickon") ? OP_CLICKON : OP_CLICKID;
        // The target goes into a different field for each command, and step picks the field by op.
        if (l.op == OP_CLICKON) l.text = w[1];
        else l.x = areaid(w[1]);
        tail(2, true);
    } else if (same(cmd, "wait")) {
        need(2, 2);
        l.op = OP_WAIT;
        l.n = number(w[1]);
        if (l.n < 0) bad("bad number", w[1]);
    } else if (same(cmd, "waitbox") || same(cmd, "waittext") || same(cmd, "waitmode")) {
        need(2, 3);
        l.op = same(cmd, "waitbox") ? OP_WAITBOX : same(cmd, "waittext") ? OP_WAITTEXT : OP_WAITMODE;
        if (l.op == OP_WAITMODE) {
            l.x = number(w[1]);
            if (l.x < 0 || l.x > 15) bad("bad number", w[1]);
        } else {
            l.text = w[1];
        }
        // Must come before tail, which overwrites it when the line gives its own limit.
        l.n = WAITLIMIT;
        tail(2, false);
    } else if (same(cmd, "shot") || same(cmd, "dump")) {
        need(2, 2);
        l.op = same(cmd, "shot") ? OP_SHOT : OP_DUMP;
        checkname(w[1]);
        // Checked while loading, so a script that takes pictures fails at the start and not midway
        // through its run.
        const char *dir = getenv("SOV3_SHOTS");
        if (!dir || !*dir) throw parsefault{"no SOV3_SHOTS"};
        l.text = w[1];
    } else if (same(cmd, "mark")) {
        need(2, 2);
        l.op = OP_MARK;
        l.text = w[1];
    } else if (same(cmd, "resize")) {
        need(3, 3);
        l.op = OP_RESIZE;
        l.x = number(w[1]);
        l.y = number(w[2]);
        if (l.x < 1) bad("bad number", w[1]);
        if (l.y < 1) bad("bad number", w[2]);
    } else if (same(cmd, "quit")) {
        need(1, 1);
        l.op = OP_QUIT;
    } else {
        bad("unknown word", cmd);
    }
    return l;
}

// Waits, marks, shots and dumps give no input, so such lines at the end of a script do not keep
// real keys and clicks out.
bool isinput(int op) { return op <= OP_CLICKID || op == OP_RESIZE || op == OP_QUIT; }

void load(const char *text)
{
    run = runner();
    seam.active = 0;
    // Null leaves the seam inactive. An empty text that is not null still counts as an active
    // script, one without lines.
    if (!text) return;
    // A run under a script shows no box, not even the one for its own fault.
    seam.active = 1;
    int lineno = 0;
    const char *p = text;
    while (*p) {
        lineno++;
        const char *e = strchr(p, '\n');
        std::string s = e ? std::string(p, e) : std::string(p);
        // Moves on before parsing, so the continue for a blank line cannot loop forever. A last
        // line without a newline leaves p on the terminator.
        p = e ? e + 1 : p + s.size();
        try {
            std::vector<std::string> w = words(s.c_str());
            if (w.empty()) continue;
            run.lines.push_back(parseline(w, lineno));
            if (isinput(run.lines.back().op)) run.lastinput = int(run.lines.size()) - 1;
        } catch (const parsefault &f) {
            char msg[600];
            snprintf(msg, sizeof msg, "SOV3_EVENTS line %d: %s", lineno, f.what.c_str());
            fatal(msg);
            return;
        }
    }
}

// Describes the box now up, for the end of a fault message, so a failed wait also tells what was
// on the screen in its place.
std::string boxup()
{
    if (!toolkit.box) return "no toolkit";
    seambox b = {};
    if (!toolkit.box(&b)) return "no box up";
    return std::string("box up: \"") + (b.title ? b.title : "") + "\"";
}

[[noreturn]] void fault(int lineno, const std::string &what)
{
    char msg[1200];
    snprintf(msg, sizeof msg, "SOV3_EVENTS line %d: %s; %s", lineno, what.c_str(), boxup().c_str());
    fatal(msg);
    exit(1);  // fatal returns only when it is already five deep
}

// Called when a line runs and not while loading, so the toolkit's hooks need to be set only by
// then.
void needtoolkit(const line &l)
{
    if (!toolkit.box || !toolkit.area) {
        char msg[200];
        snprintf(msg, sizeof msg, "SOV3_EVENTS line %d: no toolkit", l.lineno);
        fatal(msg);
        exit(1);
    }
}

// The n-th (from 1) drawn live area with that text (or, text null, id).
bool findarea(const char *text, int id, int n, seamarea *out)
{
    seamarea a;
    for (int i = 0; toolkit.area(i, &a); i++) {
        if (!a.live || !a.drawn) continue;
        bool match = text ? a.text && strcmp(a.text, text) == 0 : a.id == id;
        // n goes down only on a match, so hidden and free slots do not count: with matches in
        // slots 3 and 7, n = 2 finds slot 7.
        if (match && --n == 0) {
            *out = a;
            return true;
        }
    }
    return false;
}

void push(SDL_Event &e) { SDL_PushEvent(&e); }

// Sends a press and its release together. The modifiers go only into the events; SDL's own
// modifier state is left alone, unlike in pushhold.
void pushkey(int sym, int mods, int unicode)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.which = SEAMWHICH;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLKey(sym);
    e.key.keysym.mod = SDLMod(mods);
    e.key.keysym.unicode = Uint16(unicode);
    push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    // SDL gives a character only with a key press, so the release carries none.
    e.key.keysym.unicode = 0;
    push(e);
}

void pushhold(int sym, bool down)
{
    // The mask changes before the event is built: the press of shift already carries shift and its
    // release no longer does. Left and right have separate bits, so releasing one keeps the other.
    int m = modofkey(sym);
    if (down) run.mods |= m;
    else run.mods &= ~m;
    // Pushing an event does not change SDL's modifier state, so code that asks SDL_GetModState
    // would otherwise miss the held key.
    SDL_SetModState(SDLMod(run.mods));
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.which = SEAMWHICH;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLKey(sym);
    e.key.keysym.mod = SDLMod(run.mods);
    e.key.keysym.unicode = down ? Uint16(unicodefor(sym, run.mods)) : 0;
    push(e);
}

void pushmove(int x, int y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SEAMWHICH;
    e.motion.state = Uint8(run.buttons);
    // The field is unsigned, so -5 would turn into 65531; points left of or above the window are
    // put on its edge.
    e.motion.x = Uint16(x < 0 ? 0 : x);
    e.motion.y = Uint16(y < 0 ? 0 : y);
    // Has to be worked out before run.curx and run.cury take the new position.
    e.motion.xrel = Sint16(x - run.curx);
    e.motion.yrel = Sint16(y - run.cury);
    run.curx = x;
    run.cury = y;
    push(e);
}

void pushbutton(int b, bool down)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = SEAMWHICH;
    e.button.button = Uint8(b);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(run.curx < 0 ? 0 : run.curx);
    e.button.y = Uint16(run.cury < 0 ? 0 : run.cury);
    // Wheel buttons are 4 and 5 and stay out of the mask, so turning the wheel never looks like a
    // held button in later motion events.
    if (b <= 3) {
        if (down) run.buttons |= SDL_BUTTON(b);
        else run.buttons &= ~SDL_BUTTON(b);
    }
    push(e);
}

// A virtual point (800 x 600, y up) as a window pixel (y from the top).
void topixel(float vx, float vy, int *x, int *y)
{
    *x = int(vx * float(screenw) / 800.0f + 0.5f);
    *y = screenh - int(vy * float(screenh) / 600.0f + 0.5f);
}

// What a line did this frame: nothing (the next line runs at once), its
// last frame, or a frame with more to come.
enum { NEXT, DONE, STAY };

// Does one frame's share of a line. After STAY the same line is called again and picks up from
// run.sub.
int step(line &l)
{
    switch (l.op) {
    case OP_KEY: {
        // Modifiers held by earlier `down` lines join in: `down ctrl`, then `key c`, sends the
        // character 3.
        int mods = l.mods | run.mods;
        pushkey(l.sym, mods, unicodefor(l.sym, mods));
        return DONE;
    }
    case OP_DOWN:
    case OP_UP: pushhold(l.sym, l.op == OP_DOWN); return DONE;
    case OP_TYPE: {
        if (l.text.empty()) return NEXT;
        // One character a frame: "Ok" answers STAY after the O and DONE after the k.
        unsigned char c = (unsigned char)l.text[size_t(run.sub)];
        int sym = c < 128 ? tolower(c) : c;
        // 'A' goes out as key 'a' with shift and character 65. The character is passed on
        // directly, so a held ctrl does not change it, and '!' is sent as its own key without
        // shift.
        pushkey(sym, run.mods | (isupper(c) ? KMOD_LSHIFT : 0), c);
        return ++run.sub < int(l.text.size()) ? STAY : DONE;
    }
    case OP_MOVE: pushmove(l.x, l.y); return DONE;
    case OP_PRESS:
        pushmove(l.x, l.y);
        pushbutton(l.button, true);
        return DONE;
    case OP_RELEASE:
        // Releases only what the script itself holds, at the pointer's last position.
        for (int b = 1; b <= 3; b++)
            if (run.buttons & SDL_BUTTON(b)) pushbutton(b, false);
        return DONE;
    case OP_WHEEL:
        // Each notch is a press and a release, all in one frame: -2 sends two pairs downwards. 0
        // sends nothing but still takes the frame.
        for (int i = 0; i < (l.n < 0 ? -l.n : l.n); i++) {
            pushbutton(l.n > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN, true);
            pushbutton(l.n > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN, false);
        }
        return DONE;
    case OP_CLICK:
    case OP_CLICKON:
    case OP_CLICKID:
        // The second frame of a click. The button goes up where it went down, without looking for
        // the area again, since the press may have moved or removed it.
        if (run.sub == 1) {
            pushbutton(l.button, false);
            return DONE;
        }
        if (l.op == OP_CLICK) {
            pushmove(l.x, l.y);
        } else {
            needtoolkit(l);
            seamarea a;
            // There is no waiting here: an area not yet drawn is a fault, so a script puts a
            // waittext before the click when the screen needs time.
            if (!findarea(l.op == OP_CLICKON ? l.text.c_str() : nullptr, l.x, l.n, &a)) {
                char what[400];
                if (l.op == OP_CLICKON) snprintf(what, sizeof what, "no area \"%s\" (%d) to click", l.text.c_str(), l.n);
                else snprintf(what, sizeof what, "no area of id %d (%d) to click", l.x, l.n);
                fault(l.lineno, what);
            }
            // An area at x 100 with width 80 is clicked at 140, or at 105 with "at 5 0".
            float vx = l.at ? a.x + l.dx : a.x + a.w / 2, vy = l.at ? a.y + l.dy : a.y + a.h / 2;
            int x, y;
            // In a 1600 x 1200 window the virtual point (140, 100) becomes pixel (280, 1000).
            topixel(vx, vy, &x, &y);
            pushmove(x, y);
        }
        pushbutton(l.button, true);
        run.sub = 1;
        return STAY;
    case OP_WAIT:
        // `wait 3` answers STAY three times; the fourth call answers NEXT, so the line after it
        // runs in that same call.
        if (run.sub < l.n) {
            run.sub++;
            return STAY;
        }
        return NEXT;
    case OP_WAITBOX:
    case OP_WAITTEXT:
    case OP_WAITMODE: {
        bool met;
        if (l.op == OP_WAITMODE) {
            // Forgets modes drawn before the wait began; the mode drawn last still counts through
            // run.lastmode.
            if (run.sub == 0) run.seenmodes = 0;
            met = run.lastmode == l.x || (run.seenmodes >> l.x & 1);
        } else {
            needtoolkit(l);
            seambox b = {};
            seamarea a;
            // A box that has been placed but not yet drawn does not count, so what follows acts on
            // something already on the screen.
            met = l.op == OP_WAITBOX ? toolkit.box(&b) && b.drawn && b.title && l.text == b.title
                                     : findarea(l.text.c_str(), 0, 1, &a);
        }
        if (met) return NEXT;
        // Tested after the condition, so a limit of 2 gives three checks with two frames between
        // them.
        if (run.sub >= l.n) {
            static const char *what[] = {"waitbox \"%s\"", "waittext \"%s\"", "waitmode %s"};
            char w[400];
            snprintf(w, sizeof w, what[l.op - OP_WAITBOX], l.op == OP_WAITMODE ? std::to_string(l.x).c_str() : l.text.c_str());
            fault(l.lineno, std::string(w) + " timed out after " + std::to_string(l.n) + " frames");
        }
        run.sub++;
        return STAY;
    }
    case OP_SHOT:
    case OP_DUMP:
        if (l.op == OP_DUMP) needtoolkit(l);
        // The picture is of the next frame drawn, yet the following line runs in this same call. A
        // `wait 1` after the shot keeps that line's input out of the picture.
        run.shots.push_back({l.lineno, l.op == OP_DUMP, l.text});
        return NEXT;
    case OP_MARK:
        if (seammark) seammark(l.text.c_str());
        return NEXT;
    case OP_RESIZE: {
        // Only asks for the size, as the window system would; the window changes when the program
        // handles the event.
        SDL_Event e = {};
        e.type = SDL_VIDEORESIZE;
        e.resize.w = l.x;
        e.resize.h = l.y;
        push(e);
        return DONE;
    }
    case OP_QUIT: {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        push(e);
        return DONE;
    }
    }
    return NEXT;
}

// Writes a string as one quoted word; null gives an empty one. Newlines become \n so that each
// area keeps to one line of the dump.
std::string quoted(const char *s)
{
    std::string o = "\"";
    for (; s && *s; s++) {
        if (*s == '"' || *s == '\\') o += '\\';
        if (*s == '\n') {
            o += "\\n";
            continue;
        }
        o += *s;
    }
    return o + "\"";
}

void writeshot(const runner::pending &p)
{
    const char *dir = getenv("SOV3_SHOTS");
    std::string path = std::string(dir ? dir : ".") + "/" + p.name + (p.dump ? ".txt" : ".tga");
    bool ok;
    if (p.dump) {
        FILE *f = fopen(path.c_str(), "w");
        ok = f && SeamDump(f);
        // Buffered output may fail only when the file is closed, so the close counts as part of
        // the write.
        if (f && fclose(f) != 0) ok = false;
    } else {
        int w = screenw, h = screenh;
        // Four bytes a pixel, 1,920,000 for 800 x 600. The casts come first so that the product is
        // not worked out in int.
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The finished frame is still in the back buffer; after the swap its contents would be
        // undefined.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // The window's alpha means nothing on screen.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        ok = savetga32(px.data(), w, h, path.c_str()) == 1;
    }
    if (!ok) fault(p.lineno, "cannot write " + path);
}

}  // namespace

// Turns "" into null, since load would take an empty text for an active script.
void SeamScript(const char *text) { load(text && *text ? text : nullptr); }

void SeamOpen()
{
    // The script is read at the first open only, so opening the window again does not restart it.
    // The flag is set before reading, so a failure is not tried again either.
    static bool opened = false;
    if (opened) return;
    opened = true;
    const char *path = getenv("SOV3_EVENTS");
    if (!path || !*path) return;
    FILE *f = fopen(path, "rb");
    std::string text;
    if (f) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
    } else {
        char msg[3000];
        snprintf(msg, sizeof msg, "SOV3_EVENTS: cannot read %s", path);
        // Set before the call, since fatal shows no box while a script is active.
        seam.active = 1;
        fatal(msg);
        return;
    }
    load(text.c_str());
}

void SeamRun()
{
    if (!seam.active) return;
    // Lines that answer NEXT run on in one call: a mark, a shot and a key press can all fall into
    // the same frame.
    while (run.pc < run.lines.size()) {
        int r = step(run.lines[run.pc]);
        if (r == STAY) return;
        run.pc++;
        run.sub = 0;
        if (r == DONE) return;
    }
    // Reached only once every line has run. If a script with input leaves its screen up for
    // WAITLIMIT more calls, the program ends instead of hanging. An input line exists here, so
    // lines.back() is valid.
    if (run.lastinput >= 0 && ++run.after >= WAITLIMIT)
        fault(run.lines.back().lineno, "the screen is still up " + std::to_string(WAITLIMIT) +
                                           " frames after the script's last line");
}

// With the lines key, wait, mark, real input is dropped only until the key line is finished; the
// wait and the mark already let it through.
int SeamDropsReal() { return seam.active && run.lastinput >= 0 && int(run.pc) <= run.lastinput; }

void SeamFrameDrawn(int mode)
{
    if (!seam.active) return;
    run.lastmode = mode;
    // The mask has 32 bits, and shifting by a negative or larger mode would be undefined.
    if (mode >= 0 && mode < 32) run.seenmodes |= 1u << mode;
    if (run.shots.empty()) return;
    std::vector<runner::pending> todo;
    // Empties the queue before writing, so each request is met by one frame only.
    todo.swap(run.shots);
    for (const auto &p : todo) writeshot(p);
}

int SeamOverBox(float x, float y)
{
    seambox b = {};
    if (!toolkit.box || !toolkit.box(&b)) return 0;
    // The left and lower edges belong to the box, the right and upper do not: x 100 with width 50
    // covers 100 up to but not including 150.
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

int SeamDump(FILE *f)
{
    if (!toolkit.box || !toolkit.area) return 0;
    seambox b = {};
    if (toolkit.box(&b))
        fprintf(f, "box %s %g %g %g %g scroll %d\n", quoted(b.title).c_str(), b.x, b.y, b.w, b.h, b.scroll);
    else
        fprintf(f, "box \"\" 0 0 0 0 scroll 0\n");
    seamarea a;
    // Lists live areas even when they are not drawn, unlike findarea. The first number is the
    // slot, so gaps show free slots.
    for (int i = 0; toolkit.area(i, &a); i++) {
        if (!a.live) continue;
        fprintf(f, "area %d kind %d id %d %g %g %g %g group %d text %s\n", i, a.kind, a.id, a.x, a.y, a.w, a.h,
                a.group, quoted(a.text).c_str());
    }
    return 1;
}

void SeamBoxPlaced()
{
    const char *path = getenv("SOV3_LAYOUT");
    if (!path || !*path || !toolkit.box) return;
    // Works without a script too. Appending keeps the layout of each box placed, and a file that
    // cannot be opened is passed over silently.
    FILE *f = fopen(path, "a");
    if (!f) return;
    SeamDump(f);
    fclose(f);
}

int SeamLine() { return seam.active && run.pc < run.lines.size() ? run.lines[run.pc].lineno : 0; }
// Also true when no script is loaded.
int SeamDone() { return !seam.active || run.pc >= run.lines.size(); }
