// The model library: buildings, walls, trees, rocks and props read from
// ".v3f" model files into two tables, compiled on first use into one display
// list per texture, and drawn whole, in one mode, or as a single billboard
// quad standing in for the model at a distance.
#pragma once

#include <cstdint>

constexpr int MAXVMODS = 1000;
constexpr int MAXVTEX = 1000;
constexpr int VMODNAME = 28;      // name bytes, the zero included
constexpr int V3FVERSION = 1040;  // written, and the newest read
constexpr int V3FCHECK = 123876;

// Model flags.
constexpr int VM_TWOSIDED = 0x2;  // no culling, blended, alpha-tested, unlit
constexpr int VM_FACING = 0x8;    // turns to face the camera
constexpr int VM_TRIBB = 0x10;    // billboard from the first triangle, facing the camera

// Billboard kinds.
enum { BB_NONE = 0, BB_TURNS = 1, BB_FACES = 2 };

struct vmodrec {
    char name[VMODNAME];
    int32_t flags;
    int32_t ntri;
    int32_t viewclass;  // how far away the model is still drawn in full
    // Per triangle: 9 positions, 9 normals, a texture row (negative: none),
    // 6 texture coordinates. Tracked blocks the row owns.
    float *pos;
    float *nrm;
    int32_t *tex;
    float *uv;
    int32_t bbkind;   // BB_
    int32_t bbtex;    // texture row of the stored billboard, -1 none
    float bbrect[4];  // stored billboard: left x, right x, bottom y, top y
    // Display lists: -1 not compiled, 0 nothing to draw.
    int32_t nlists;
    int32_t *listmode, *listtex, *listdl;
    // The billboard in use: its GL texture (0 not made), left x, right x,
    // bottom y, top y, left u, right u, bottom v, top v.
    int32_t bbgl;
    float bb[8];
    // From the first triangle's texture and the heights, when compiled.
    float avg[3];
    float grassh;
};

struct vtexrec {
    int32_t w, h;      // w <= 0 an empty row
    float mat[13];     // ambient, diffuse, specular RGBA, shininess
    uint8_t alpha;     // the alpha channel is used
    uint8_t *px;       // w x h RGBA, a tracked block the row owns
    int32_t gl;        // 0 not created
};

extern vmodrec vmod[MAXVMODS];
extern vtexrec vtex[MAXVTEX];
extern int highestvmod, highestvtex;  // -1 none
// The first model of the vegetation file: kind k is model vegbase + k.
extern int vegbase;

// Drawing state: the mode set last (-1 none known) and the model texture
// bound (0 none).
extern int vmodmode;
extern unsigned vmodtex;

// Replaces every model by the file's; 1 on success.
int LoadVantle(const char *path);
// Appends a file's models and textures: the row of its first model, or -1.
int ReadVantle(const char *path);
void DeinitVantleModel();
void delmod(int m);
// Deletes every GL object of the models; they are made again on use.
void FreeModelGL();
void ScaleVmod(int m, float f);
void ScaleVmods(float f);

void CrTexObj(int t);
void MakeModTex(int m);
void OptimizeVmod(int m);
void trimmod(int m);
void trimmodrect(int m, int first, int t);
void CLS(int m);

void ModelGLState();
void SetModelMode(int mode);
void BindModelTex(unsigned gltex);
void DrawVmod(int m);
void DrawVmodRS(int m, int mode);
void DrawVmodDL(int m);
void MakeSimpleBillboard(int m);
void MakeLODBillboard(int m);
void DrawBillboard(int m);

// The renderer's start-up: the main model file at half size, then the
// vegetation file after it.
void LoadModels();
