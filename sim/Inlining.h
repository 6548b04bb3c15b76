#pragma once

// Inlining that the drawing loops rely on, in an attribute that gcc, clang and MinGW's gcc
// all understand. Clang, which emscripten is, left CircleEdge::Next a call on every row of
// a circle, with the edge's state stored to memory and loaded back around each call, where
// gcc inlines it by itself; in WebAssembly those calls took over a quarter of a frame.
#define ALWAYS_INLINE [[gnu::always_inline]] inline

// The rare path of an inlined function kept one call rather than a copy in every caller.
#define NEVER_INLINE [[gnu::noinline]]
