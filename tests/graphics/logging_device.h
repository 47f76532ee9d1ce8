// A device for layout tests: text has fixed metrics (every byte 0.01 wide, every line 0.03
// high, swapped when the text is turned a quarter), and every call is logged as a line of
// text with points in virtual coordinates, so layouts can be checked in closed form and two
// playbacks compared call by call.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/player.h"
#include "graphics/renderer.h"

namespace zota::testing {

class LoggingDevice : public GraphPlayer {
 public:
  static constexpr double kCharWidth = 0.01, kLineHeight = 0.03;
  std::vector<std::string> calls;
  short orientation = 0;
  bool logMaps = false;  // log points mapped to the device page instead of as given

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    calls.emplace_back(text);
  }
  VPOINT Shown(VPOINT p) const { return logMaps ? Apply(composed, p) : p; }

  short OpenDevice() override { Log("OpenDevice"); return 1; }
  short CloseDevice() override { Log("CloseDevice"); return 1; }
  short OpenPage() override { Log("OpenPage"); return 1; }
  short ClosePage() override { Log("ClosePage"); return 1; }
  void StartSegment() override { Log("StartSegment"); }
  void EndSegment() override { Log("EndSegment"); }
  VPOINT lastPoint;  // the last MoveTo, exactly
  void MoveTo(VPOINT p) override { lastPoint = p; p = Shown(p); Log("MoveTo %.4f %.4f", p.x, p.y); }
  void LineTo(VPOINT p) override { p = Shown(p); Log("LineTo %.4f %.4f", p.x, p.y); }
  void DotAt(VPOINT p) override { p = Shown(p); Log("DotAt %.4f %.4f", p.x, p.y); }
  void PaintBox(const VPOINT* c, LOGICAL outline) override {
    Log("PaintBox %.4f %.4f %.4f %.4f %d", c[0].x, c[0].y, c[1].x, c[1].y, int(outline));
  }
  void PaintPolygon(const VPOINT* v) override {
    Log("PaintPolygon %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f", v[0].x, v[0].y, v[1].x, v[1].y,
        v[2].x, v[2].y, v[3].x, v[3].y);
  }
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND b, VPOINT p) override {
    p = Shown(p);
    Log("DrawString \"%s\" %d %d %d %.4f %.4f", text, h, v, b, p.x, p.y);
  }
  void SetHeaviness(LOGICAL heavy) override { Log("SetHeaviness %d", int(heavy)); }
  void SymbolDraw(VPOINT p) override { p = Shown(p); Log("SymbolDraw %.4f %.4f", p.x, p.y); }
  void LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER m) override {
    Log("LineChoice %d %d %d", style, mode.value, m);
  }
  void FillChoice(short style, GENERALMODE mode) override { Log("FillChoice %d %d", style, mode.value); }
  void FillLevel(short level, GENERALMODE mode, short first, short count) override {
    Log("FillLevel %d %d %d %d", level, mode.value, first, count);
  }
  void SymbolChoice(short style, GENERALMODE mode, LOGICAL third) override {
    symbolNumber = style;
    symbolsReady = FALSE;
    Log("SymbolChoice %d %d %d", style, mode.value, int(third));
  }
  void StringSize(const char* text, TEXTGRID& size) override {
    const double w = std::string(text).size() * kCharWidth, h = kLineHeight;
    const bool turned = orientation == 12 || orientation == 13;
    size = turned ? TEXTGRID{h, w} : TEXTGRID{w, h};
  }
  void LineDone() override { Log("LineDone"); }
  double ActualLineThickness(double t) override { return t; }
  void FontSetOrientation(ORIENTATION o) override { orientation = o; Log("FontSetOrientation %d", o); }
  void FontSetSize(short points) override { Log("FontSetSize %d", points); }
  void FontSetStyle(LOGICAL bold, LOGICAL italic) override {
    Log("FontSetStyle %d %d", int(bold), int(italic));
  }
  void FontSetFace(const char* face) override { Log("FontSetFace %s", face); }
  void WhiteOutBox(const VPOINT* c, LOGICAL outline) override {
    Log("WhiteOutBox %.4f %.4f %.4f %.4f %d", c[0].x, c[0].y, c[1].x, c[1].y, int(outline));
  }

  // Calls that start with the prefix.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    }
    return out;
  }
};

// Plays a source onto a fresh logging device and returns its calls.
inline std::vector<std::string> PlayLogged(GraphSource& source, LoggingDevice* device = nullptr) {
  LoggingDevice local;
  LoggingDevice& d = device != nullptr ? *device : local;
  GraphRenderer(&d, &source).Play();
  return d.calls;
}

}  // namespace zota::testing
