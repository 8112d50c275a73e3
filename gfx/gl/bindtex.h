// Binding textures for drawing, with the blend mode each draw asks for.
// The bound texture and the mode in effect are remembered, so that glyph
// after glyph, or sprite after sprite, costs only the texture bind.
#pragma once

// Blend modes: blending, alpha test and texture environment.
enum {
    BLEND_NONE = 0,       // off, off, replace
    BLEND_ALPHATEST = 1,  // on, on, replace
    BLEND_ALPHA = 2,      // on, off, replace
    BLEND_TINT = 3,       // off, off, modulate
    BLEND_TINTTEST = 4,   // on, on, modulate
    BLEND_TINTALPHA = 5,  // on, off, modulate
};

struct bindtexrec {
    unsigned bound;  // the texture bound now, 0 texturing off
    int mode;        // the blend mode in effect, -1 none
    // GL state changes made: texture switches and blend-mode switches.
    long binds, modes;
};
extern bindtexrec bindtex;

// Binds the texture (0 turns texturing off) and puts the blend mode in
// effect, skipping what already is; a mode outside 0..5 is only recorded.
// Returns the mode that was in effect.
int BindTex(unsigned tex, int mode);
// Blending, alpha test and texturing off, the environment back to replace;
// the next BindTex sets its mode whatever it is.
void UnbindTex();

// The texture maker binds the texture it fills; this binds back what the
// cache says is bound.
void RestoreBinding();
// Deletes a texture (0 is nothing) and sets it to 0; when it was the bound
// one, texturing goes off, since GL may hand its name to the next texture.
void DeleteTex(unsigned *tex);
