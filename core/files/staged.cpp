#include "core/files/staged.h"

#include <cstdint>

// The stage's buffer starts where its bytes sit on the cache line that
// they take in the file: the kernel copies between a file and memory not so
// lined up several times slower on some machines.
struct stagebuffer {
    std::unique_ptr<char[]> store = std::make_unique_for_overwrite<char[]>(STAGEBYTES + 63);
    char *at(long filepos)
    {
        auto mem = long(reinterpret_cast<uintptr_t>(store.get()) % 64);
        return store.get() + ((filepos % 64 - mem) % 64 + 64) % 64;
    }
};

// The last stage's buffer is kept for the next, so that one stage after
// another touches no fresh pages.
static std::unique_ptr<stagebuffer> spare;

#if defined(__GLIBC__)
static std::unique_ptr<stagebuffer> takebuffer()
{
    if (spare) return std::move(spare);
    return std::make_unique<stagebuffer>();
}

static ssize_t stagewrite(void *to, const char *b, size_t n)
{
    return ssize_t(fwrite(b, 1, n, static_cast<FILE *>(to)));
}

static ssize_t stageread(void *from, char *b, size_t n)
{
    return ssize_t(fread(b, 1, n, static_cast<FILE *>(from)));
}

// Only telling the position is asked of a stage: the source's own, which
// stdio corrects by what the stage holds unread.
static int stageseek(void *from, off64_t *pos, int whence)
{
    if (whence != SEEK_CUR || *pos != 0) return -1;
    long at = ftell(static_cast<FILE *>(from));
    if (at < 0) return -1;
    *pos = at;
    return 0;
}

static FILE *openstage(FILE *file, const char *mode, cookie_io_functions_t io, stagebuffer &b)
{
    long pos = ftell(file);
    FILE *s = fopencookie(file, mode, io);
    if (s && setvbuf(s, b.at(pos < 0 ? 0 : pos), _IOFBF, STAGEBYTES) != 0) {
        fclose(s);
        s = nullptr;
    }
    return s;
}
#endif

stagedwrite::stagedwrite(FILE *to) : to_(to)
{
#if defined(__GLIBC__)
    buf_ = takebuffer();
    cookie_io_functions_t io = {};
    io.write = stagewrite;
    stage_ = openstage(to, "wb", io, *buf_);
#endif
}

stagedwrite::~stagedwrite()
{
    // Closing the stage hands its last piece to the target.
    if (stage_) fclose(stage_);
    if (buf_) spare = std::move(buf_);
}

stagedread::stagedread(FILE *from) : from_(from)
{
#if defined(__GLIBC__)
    if (ftell(from) < 0) return;
    buf_ = takebuffer();
    cookie_io_functions_t io = {};
    io.read = stageread;
    io.seek = stageseek;
    stage_ = openstage(from, "rb", io, *buf_);
#endif
}

stagedread::~stagedread()
{
    if (stage_) {
        // What the stage read ahead and nobody took goes back to the source.
        bool ended = feof(stage_);
        long at = ended ? -1 : ftell(stage_);
        fclose(stage_);
        if (at >= 0) fseek(from_, at, SEEK_SET);
    }
    if (buf_) spare = std::move(buf_);
}
