#pragma once
// The OpenGL renderer probe behind the live surfaces' choice of path (VideoShowD3D.cpp).
//
// Making a context loads the OpenGL driver, and the driver stays mapped for the life of the process (with
// Mesa's llvmpipe, its LLVM alone is about 45 MiB resident). So the client asks a child process,
// lumadesk-renderer-probe (beside the program, on the same platform and display), which makes the
// context, prints the renderer's name and ends: a process that then paints its pictures never loads the
// driver. Only when that program cannot be run is the context probed in the process itself.

#include <QString>

namespace videoshow {

// The renderer's name (GL_RENDERER) when a context with shaders, usable from other threads, can be made
// in this process; null otherwise. Needs the GUI application object.
QString probeRendererHere();

// Starts lumadesk-renderer-probe, once, when it is there beside the program; its answer is read by the
// first probeRendererInChild. The client calls it once its first window has been painted (the child's
// start and driver load would slow that window), so that the answer is ready by the first live tile. GUI
// thread, after the application object exists.
void startRendererProbe();

// The same answer from lumadesk-renderer-probe (started here unless startRendererProbe did). *pRan tells
// whether the child gave an answer: false when it is not there or could not be started (the caller then
// probes here); a child that found no usable context, crashed or did not end in time answers null. GUI
// thread; once.
QString probeRendererInChild(bool* pRan);

}  // namespace videoshow
