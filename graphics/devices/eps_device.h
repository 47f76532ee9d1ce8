// Graphs as Encapsulated PostScript. The graph is played twice: a measuring pass that writes
// nothing and finds the extent of everything drawn, then the output pass, whose header
// carries the bounding box of that extent with a margin of 3 %. The text calls procedures
// that our prolog file (prolog.pst, copied after the header) defines; postlog.pst ends it.
// Text sizes come from the same font measurement as the cairo devices, so the layout of a
// graph is the same in every form.
#pragma once

#include <cstdio>
#include <string>

#include "base/rect.h"
#include "graphics/renderer.h"

namespace zota {

// The folder the PostScript prolog and postlog are read from: the environment variable
// ZOTA_POSTSCRIPT_DIR when set (tests), else the program's resource folder.
std::string PostScriptResource(const char* name);

// Writes the source's graph as EPS to the stream, portrait or landscape, in the page
// rectangle when one is given. headersOff and patterns as GSAVE set them (patterns: 0
// black and white, 1 colours, 2 the source's own mode). False when a resource file is
// missing or a write failed (an alert says which).
bool ToEPS(GraphSource& source, FILE* out, bool portrait, const ERECT* bounds, int headersOff,
           int patterns);

}  // namespace zota
