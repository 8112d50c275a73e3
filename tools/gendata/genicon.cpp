// Draws the window icon, a horned skull on a dusky ground, as a 32 x 32
// 24-bit BMP: genicon <output file>.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int N = 32;

struct rgb {
    unsigned char r, g, b;
};

static rgb pixel(int x, int y)  // y from the top
{
    float fx = x + 0.5f, fy = y + 0.5f;
    // Ground: a dark violet glow round the centre.
    float d = std::hypot(fx - 16, fy - 15) / 22.0f;
    rgb c = {(unsigned char)(60 * (1 - d) + 10), (unsigned char)(10 * (1 - d) + 4), (unsigned char)(70 * (1 - d) + 14)};

    // Horns: curved wedges from the top of the skull outwards and up.
    for (int side = -1; side <= 1; side += 2) {
        float hx = 16 + side * (7 + (14 - fy) * 0.55f);
        float w = (fy - 2) * 0.22f;
        if (fy > 2 && fy < 13 && std::fabs(fx - hx) < w) c = {(unsigned char)(150 - 6 * (13 - fy)), 130, 100};
    }
    // Skull: a wide ellipse over a narrower jaw.
    bool head = std::pow((fx - 16) / 10.0f, 2) + std::pow((fy - 14) / 9.0f, 2) < 1;
    bool jaw = fy >= 19 && fy < 27 && std::fabs(fx - 16) < 6.5f - (fy - 19) * 0.25f;
    if (head || jaw) {
        unsigned char v = (unsigned char)(230 - 4 * std::fabs(fx - 16) - 2 * fy);
        c = {v, (unsigned char)(v - 12), (unsigned char)(v - 40)};
    }
    // Eye sockets with embers in them.
    for (int side = -1; side <= 1; side += 2) {
        float e = std::hypot((fx - (16 + side * 4.5f)) / 3.0f, (fy - 14) / 2.5f);
        if (e < 1) c = {40, 0, 0};
        if (e < 0.45f) c = {255, 60, 20};
    }
    // Nose and teeth.
    if (fy >= 17 && fy < 20 && std::fabs(fx - 16) < (fy - 16) * 0.6f) c = {30, 10, 10};
    if (fy >= 22 && fy < 25 && std::fabs(fx - 16) < 5 && (x % 2 == 0 || fy >= 24)) c = {25, 5, 5};
    return c;
}

static void put16(std::vector<unsigned char> &b, unsigned v)
{
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}

static void put32(std::vector<unsigned char> &b, unsigned v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genicon <file.bmp>\n");
        return 2;
    }
    const unsigned rowbytes = N * 3, image = rowbytes * N;
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + image);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, N);
    put32(b, N);
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, image);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = N - 1; y >= 0; y--)  // BMP rows run bottom up
        for (int x = 0; x < N; x++) {
            rgb c = pixel(x, y);
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
        }
    FILE *f = fopen(argv[1], "wb");
    if (!f || fwrite(b.data(), 1, b.size(), f) != b.size() || fclose(f) != 0) {
        fprintf(stderr, "genicon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
