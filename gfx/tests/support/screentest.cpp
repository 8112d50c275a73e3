#include "gfx/tests/support/screentest.h"

#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "core/base/config.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/glsetup.h"
#include "gfx/image/image.h"
#include "gfx/sprites/trs.h"
#include "gfx/window/window.h"
#include "gfx/window/seam.h"

namespace fs = std::filesystem;

static std::string builddir()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/'));
}

Shot LoadShot(const std::string &path)
{
    Shot s;
    int w = 0, h = 0;
    uint8_t *img = loadimg32(path.c_str(), &w, &h, ALPHA_OPAQUE);
    if (!img) return s;
    s.w = w;
    s.h = h;
    s.rgba.assign(img, img + size_t(w) * size_t(h) * 4);
    myfree(img);
    return s;
}

// The pixel rectangle of a virtual one, clamped to the shot.
static void pixels(const Shot &s, float x, float y, float w, float h, int *x0, int *y0, int *x1, int *y1)
{
    *x0 = int(std::floor(x * s.w / 800.0f));
    *y0 = int(std::floor(y * s.h / 600.0f));
    *x1 = int(std::ceil((x + w) * s.w / 800.0f));
    *y1 = int(std::ceil((y + h) * s.h / 600.0f));
    if (*x0 < 0) *x0 = 0;
    if (*y0 < 0) *y0 = 0;
    if (*x1 > s.w) *x1 = s.w;
    if (*y1 > s.h) *y1 = s.h;
}

Rgb MeanColour(const Shot &s, float x, float y, float w, float h)
{
    int x0, y0, x1, y1;
    pixels(s, x, y, w, h, &x0, &y0, &x1, &y1);
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++, n++) {
            const uint8_t *p = &s.rgba[(size_t(py) * s.w + px) * 4];
            r += p[0], g += p[1], b += p[2];
        }
    if (n == 0) return {-1, -1, -1};
    return {r / n, g / n, b / n};
}

double InkShare(const Shot &s, float x, float y, float w, float h, Rgb paper, int tol)
{
    int x0, y0, x1, y1;
    pixels(s, x, y, w, h, &x0, &y0, &x1, &y1);
    long n = 0, ink = 0;
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++, n++) {
            const uint8_t *p = &s.rgba[(size_t(py) * s.w + px) * 4];
            if (std::fabs(p[0] - paper.r) > tol || std::fabs(p[1] - paper.g) > tol || std::fabs(p[2] - paper.b) > tol)
                ink++;
        }
    return n ? double(ink) / double(n) : 0;
}

std::string MatchGolden(const Shot &s, const std::string &golden, int tol, double maxshare)
{
    if (!s.ok()) return "no shot";
    const char *update = getenv("SOV3_GOLDEN_UPDATE");
    if (update && *update == '1') {
        if (savetga32(s.rgba.data(), s.w, s.h, golden.c_str()) != 1) return "cannot write " + golden;
        return "";
    }
    Shot g = LoadShot(golden);
    if (!g.ok()) return "no golden image " + golden + " (SOV3_GOLDEN_UPDATE=1 writes it)";
    if (g.w != s.w || g.h != s.h)
        return "size " + std::to_string(s.w) + "x" + std::to_string(s.h) + " against " + std::to_string(g.w) + "x" +
               std::to_string(g.h);
    long off = 0;
    for (size_t i = 0; i < s.rgba.size(); i += 4)
        for (int c = 0; c < 3; c++)
            if (std::abs(int(s.rgba[i + c]) - int(g.rgba[i + c])) > tol) {
                off++;
                break;
            }
    double share = double(off) / double(s.w * s.h);
    if (share <= maxshare) return "";
    char msg[200];
    snprintf(msg, sizeof msg, "%.2f %% of the pixels differ (at most %.2f %%)", share * 100, maxshare * 100);
    return msg;
}

const DumpArea *Dump::find(const std::string &text) const
{
    for (const auto &a : areas)
        if (a.text == text) return &a;
    return nullptr;
}

const DumpArea *Dump::findid(int id) const
{
    for (const auto &a : areas)
        if (a.id == id) return &a;
    return nullptr;
}

// Reads a quoted text as the dump writes it (\" \\ \n).
static std::string unquote(std::istream &in)
{
    std::string out;
    char c;
    in >> std::ws;
    if (!in.get(c) || c != '"') return out;
    while (in.get(c) && c != '"') {
        if (c == '\\' && in.get(c)) c = c == 'n' ? '\n' : c;
        out += c;
    }
    return out;
}

std::vector<Dump> ReadDumps(const std::string &path)
{
    std::vector<Dump> dumps;
    std::ifstream f(path);
    std::string lineText;
    while (std::getline(f, lineText)) {
        std::istringstream in(lineText);
        std::string word, skip;
        in >> word;
        if (word == "box") {
            Dump d;
            d.title = unquote(in);
            in >> d.x >> d.y >> d.w >> d.h >> skip >> d.scroll;
            dumps.push_back(d);
        } else if (word == "area" && !dumps.empty()) {
            DumpArea a;
            in >> a.index >> skip >> a.kind >> skip >> a.id >> a.x >> a.y >> a.w >> a.h >> skip >> a.group >> skip;
            a.text = unquote(in);
            dumps.back().areas.push_back(a);
        }
    }
    return dumps;
}

ScriptedWindow::ScriptedWindow(const std::string &script, int w, int h)
{
    if (!getenv("DISPLAY")) return;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string tmpl = (fs::temp_directory_path() / "sov3shots-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    shots = tmpl;
    setenv("SOV3_SHOTS", shots.c_str(), 1);
    // The renderer's start-up loads the font and names the sky directory
    // from the generated data, as the program's start-up has it.
    strcpyn(datapath, (builddir() + "/data").c_str(), PATHLEN);
    initspr(datapath);
    if (!OpenWindow("Sovrants 3", w, h, -1, 1, 1, 0)) return;
    SetFullscreenSize(640, 480);
    SetWindowSize(w, h);
    // The start-up draws a frame of its own ("Please Wait") before the
    // test's script is loaded. It is not the test's: a script whose input
    // line it never reaches keeps the real pointer out of it, as the test's
    // input lines keep it out of the test's frames, and the GUI hooks a test
    // has put in do not see it.
    scenehooksrec hooks = scenehooks;
    scenehooks.guihandleinput = nullptr;
    scenehooks.guiinput = nullptr;
    SeamScript("wait 100\nkey F15\n");
    InitGLStuff();
    scenehooks.guihandleinput = hooks.guihandleinput;
    scenehooks.guiinput = hooks.guiinput;
    SeamScript(script.c_str());
    open = true;
}

ScriptedWindow::~ScriptedWindow()
{
    SeamScript(nullptr);
    // The GL objects go with their window, as at the program's end, so that
    // nothing made for this one is taken for the next one's.
    if (open) {
        glrelease();
        SDL_Quit();
    }
    if (!shots.empty() && !getenv("SOV3_KEEP_SHOTS")) {
        std::error_code ec;
        fs::remove_all(shots, ec);
    }
    unsetenv("SOV3_SHOTS");
}

ScriptRun RunScripted(const std::string &script, const std::string &args, const std::string &env)
{
    ScriptRun r;
    fs::path here = fs::current_path();
    for (const char *d : {"conf", "save", "shots"}) fs::create_directories(here / d);
    r.shots = (here / "shots").string();
    {
        std::ofstream(here / "script.txt") << script;
    }
    // A preferences file of the defaults with the detail chosen, so that
    // the first start runs no frame-rate benchmark.
    settingsrec keep = settings;
    char keepconf[PATHLEN];
    strcpyn(keepconf, confpath, sizeof keepconf);
    defaultsettings();
    settings.battledetail = 10;
    settings.renderpath = 1;
    settings.fullscreen = 0;
    strcpyn(confpath, (here / "conf").c_str(), sizeof confpath);
    writeconfig();
    strcpyn(confpath, keepconf, sizeof confpath);
    settings = keep;

    std::string cmd = "env SDL_AUDIODRIVER=dummy SOV3_DATA=" + builddir() + "/data SOV3_CONF=" + (here / "conf").string() +
                      " SOV3_SAVE=" + (here / "save").string() + " SOV3_EVENTS=" + (here / "script.txt").string() +
                      " SOV3_SHOTS=" + r.shots + " " + env + " " SOV3_BINARY " -w --res 320 240 " + args +
                      " >out.txt 2>err.txt </dev/null";
    int rc = system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    auto slurpfile = [](const fs::path &p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    r.out = slurpfile(here / "out.txt");
    r.err = slurpfile(here / "err.txt");
    r.log = slurpfile(here / "log.txt");
    return r;
}
