// The JSON recorder: each operation is a one-member object appended to an array; the
// member's name names the operation and its value holds the operands, at full precision.
#pragma once

#include <json/json.h>

#include "graphics/recorder.h"

namespace zota {

class JSONGraph : public GraphRecorder {
 public:
  Json::Value operations{Json::arrayValue};

  std::unique_ptr<GraphSource> Convert() override;
  void Clear() override {}
  void Initialize(double widthInches, double heightInches) override;
  void BeginGraphSegment() override { Add(gop::kStartItem, 1); }
  void EndGraphSegment() override { Add(gop::kEndItem, 1); }
  void VPShrink(const AFFINE* map) override;
  void VPSave() override { Add(gop::kViewportPush, true); }
  void VPRestore() override { Add(gop::kViewportPop, true); }
  void MoveTo(double x, double y) override { Add(gop::kMoveTo, Point(x, y)); }
  void LineTo(double x, double y) override { Add(gop::kLineTo, Point(x, y)); }
  void LineDone() override { Add(gop::kLineDone, true); }
  void DotAt(double x, double y) override { Add(gop::kDotAt, Point(x, y)); }
  void HairLine(double x1, double y1, double x2, double y2) override;
  void PaintBox(double x1, double y1, double x2, double y2) override;
  void ShadeBox(double x1, double y1, double x2, double y2) override;
  void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                    double y3) override;
  void FontSize(short points) override { Add(gop::kFontSize, points); }
  void SetStyle(LOGICAL bold, LOGICAL italic) override;
  void SetOrientation(ORIENTATION o) override { Add(gop::kFontOrientation, o); }
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y) override;
  void SetViewMode(LOGICAL portrait) override;
  void SetHeaviness(LOGICAL heavy) override { Add(gop::kSetHeaviness, heavy); }
  void RestoreGraphSettings() override { Add(gop::kRestoreStandard, true); }
  void DrawSymbol(double x, double y) override { Add(gop::kSymbolAt, Point(x, y)); }
  void SetSymbolNumber(short n) override { Add(gop::kSymbolNo, n); }
  void SetSymbolColor(short c) override { Add(gop::kSymbolColor, c); }
  void SetSymbolDot(long n) override { Add(gop::kSymbolSetDot, Json::Int64(n)); }
  void FontSelect(short code) override { Add(gop::kFontSelect, code); }
  void AxesAreDone() override { Add(gop::kAxesDone, 1); }
  void OuterLabelsDone() override { Add(gop::kHeadersDone, 1); }
  void SetGraphFrame(int frame) override { Add(gop::kGraphFrame, frame); }

  void ShrinkToWork() { Add(gop::kViewportToWork, 1); }
  static Json::Value FontCoding(const FontRecord& font);
  static Json::Value Point(double x, double y);

 protected:
  void WriteVAxisInit(const VAxisInitRecord& r) override;
  void WriteAxis(int code, const AxisRecord& r) override;
  void WriteOuterLabel(int code, const OuterLabelRecord& r) override;
  void WriteStringAxis(const StringAxisRecord& r) override;
  void WriteTSFamily(int code, const TSFamilyRecord& r) override;
  void WriteScatter(const ScatterRecord& r) override;
  void WriteLegend(const LegendRecord& r) override;
  void WritePlacedText(const PlacedTextRecord& r) override;
  void WriteMatrixLabels(const MatrixLabelRecord& r) override;
  void WriteTSAxis(const TSAxisRecord& r) override;
  void WriteTSHighlights(const TSHighlightsRecord& r) override;

 private:
  void Add(int code, Json::Value value);
};

}  // namespace zota
