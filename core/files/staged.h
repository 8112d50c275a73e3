// A file body written or read through a large buffer. Field by field, a
// large body costs a system call every few kilobytes of the stream's own
// buffer; through a stage it reaches the file, or comes from it, in pieces
// of STAGEBYTES, while the fields stay calls on a FILE *.
#pragma once

#include <cstdio>
#include <memory>

constexpr size_t STAGEBYTES = 1 << 20;

struct stagebuffer;

// What is written to file() reaches the target, after whatever it holds
// already, in writes of up to STAGEBYTES, the last when the stage ends.
// Those are writes to the target like any other: a failed one shows in the
// target's error state. Where the C library cannot make such a stream, the
// fields go to the target directly.
class stagedwrite {
public:
    explicit stagedwrite(FILE *to);
    ~stagedwrite();
    stagedwrite(const stagedwrite &) = delete;
    stagedwrite &operator=(const stagedwrite &) = delete;
    FILE *file() const { return stage_ ? stage_ : to_; }

private:
    FILE *to_;
    FILE *stage_ = nullptr;
    std::unique_ptr<stagebuffer> buf_;
};

// file() reads what the source holds from its position on, read ahead in
// pieces of up to STAGEBYTES. When the stage ends, the source stands just
// after what was taken from the stage, or at its end with its end-of-file
// state when the reading got there. A source that cannot tell its position
// (a pipe, which could not be put back) is read directly.
class stagedread {
public:
    explicit stagedread(FILE *from);
    ~stagedread();
    stagedread(const stagedread &) = delete;
    stagedread &operator=(const stagedread &) = delete;
    FILE *file() const { return stage_ ? stage_ : from_; }

private:
    FILE *from_;
    FILE *stage_ = nullptr;
    std::unique_ptr<stagebuffer> buf_;
};
