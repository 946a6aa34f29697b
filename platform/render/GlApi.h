#pragma once

// The OpenGL 3.3 core entry points, linked directly through the vendor-neutral GL library.
// Only the renderer's and the front ends' sources include this; no public header does.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
