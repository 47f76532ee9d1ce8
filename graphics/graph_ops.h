// The recorded operations of a graph: one row each, the code that is the byte of the binary
// stream and the name that is the member of the JSON form. Every other list of operations
// (the JSON name lookup, the renderer's dispatch) is made from this one.
#pragma once

namespace zota {

// X(constant, JSON name, code)
#define ZOTA_GRAPH_OPERATIONS(X)                   \
  X(StartItem, "start_item", 0)                    \
  X(EndItem, "end_item", 1)                        \
  X(ViewportShrink, "viewport_shrink", 4)          \
  X(ViewportPush, "viewport_push", 2)              \
  X(ViewportPop, "viewport_pop", 3)                \
  X(ViewportToWork, "viewport_towork", 31)         \
  X(MoveTo, "move_to", 6)                          \
  X(LineTo, "line_to", 7)                          \
  X(LineDone, "line_done", 48)                     \
  X(DotAt, "dot_at", 8)                            \
  X(HairLine, "hair_line", 51)                     \
  X(PaintBox, "paint_box", 13)                     \
  X(ShadeBox, "shade_box", 50)                     \
  X(PaintPolygon, "paint_polygon", 14)             \
  X(FontSize, "font_size", 15)                     \
  X(FontStyle, "font_style", 16)                   \
  X(FontOrientation, "font_orientation", 17)       \
  X(DrawString, "draw_string", 19)                 \
  X(ViewMode, "view_mode", 5)                      \
  X(SetHeaviness, "set_heaviness", 24)             \
  X(RestoreStandard, "restore_standard", 25)       \
  X(SymbolAt, "symbol_at", 20)                     \
  X(SymbolNo, "symbol_no", 22)                     \
  X(SymbolColor, "symbol_color", 23)               \
  X(SymbolSetDot, "symbol_setdot", 49)             \
  X(FontSelect, "font_select", 18)                 \
  X(GraphFrame, "graph_frame", 39)                 \
  X(AxesDone, "axes_done", 30)                     \
  X(TextPlace, "text_place", 41)                   \
  X(VAxisInit, "vaxis_init", 26)                   \
  X(VAxisDrawUser, "vaxis_draw_user", 53)          \
  X(HAxisDrawUser, "haxis_draw_user", 54)          \
  X(VAxisDraw, "vaxis_draw", 27)                   \
  X(HAxisDraw, "haxis_draw", 28)                   \
  X(HAxisStrings, "haxis_strings", 42)             \
  X(LegendDraw, "legend_draw", 40)                 \
  X(TSAxis, "TSAxis", 29)                          \
  X(TSHighlights, "TSHighlights", 44)              \
  X(TSFamily1, "tsfamily1", 37)                    \
  X(TSFamily2, "tsfamily2", 38)                    \
  X(Scatter, "scatter", 36)                        \
  X(Header, "header", 32)                          \
  X(Subheader, "subheader", 33)                    \
  X(Footer, "footer", 45)                          \
  X(HLabel, "HLabel", 34)                          \
  X(VLabels, "VLabels", 35)                        \
  X(HeadersDone, "headers_done", 52)               \
  X(MatrixLabels, "matrix_labels", 43)

namespace gop {
#define ZOTA_GRAPH_OP_CONSTANT(name, json, code) constexpr int k##name = code;
ZOTA_GRAPH_OPERATIONS(ZOTA_GRAPH_OP_CONSTANT)
#undef ZOTA_GRAPH_OP_CONSTANT

// Not operations: the end of a recording, a JSON member of no known name, and the first
// byte of a binary header met where a code was expected (a second graph in one stream).
constexpr int kEnd = -1;
constexpr int kUnknownName = -99;
constexpr int kSecondHeader = 86;
}  // namespace gop

// The code of a JSON operation name (exact, case-sensitive), or gop::kUnknownName.
int GraphOperationCode(const char* name);
// The JSON name of a code, or null for a code no operation has.
const char* GraphOperationName(int code);

}  // namespace zota
