// The binary recorder: a 12-byte header, then one record per operation, each its code byte
// followed by its operands (little-endian; coordinates as 16-bit fractions of the unit
// square, map values as 32-bit ones).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/recorder.h"
#include "graphics/zgf_source.h"

namespace zota {

class ZGFGraph : public GraphRecorder {
 public:
  std::vector<uint8_t> bytes;

  ZGFGraph() { bytes.reserve(10000); }

  std::unique_ptr<GraphSource> Convert() override;
  void Clear() override { bytes.clear(); }
  void Initialize(double widthInches, double heightInches) override;
  void BeginGraphSegment() override { Code(gop::kStartItem); }
  void EndGraphSegment() override { Code(gop::kEndItem); }
  void VPShrink(const AFFINE* map) override;
  void VPSave() override { Code(gop::kViewportPush); }
  void VPRestore() override { Code(gop::kViewportPop); }
  void MoveTo(double x, double y) override { Point(gop::kMoveTo, x, y); }
  void LineTo(double x, double y) override { Point(gop::kLineTo, x, y); }
  void LineDone() override { Code(gop::kLineDone); }
  void DotAt(double x, double y) override { Point(gop::kDotAt, x, y); }
  void HairLine(double x1, double y1, double x2, double y2) override;
  void PaintBox(double x1, double y1, double x2, double y2) override;
  void ShadeBox(double x1, double y1, double x2, double y2) override;
  void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                    double y3) override;
  void FontSize(short points) override { CodeShort(gop::kFontSize, points); }
  void SetStyle(LOGICAL bold, LOGICAL italic) override;
  void SetOrientation(ORIENTATION o) override { CodeShort(gop::kFontOrientation, o); }
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y) override;
  void SetViewMode(LOGICAL portrait) override { CodeShort(gop::kViewMode, portrait); }
  void SetHeaviness(LOGICAL heavy) override { CodeShort(gop::kSetHeaviness, heavy); }
  void RestoreGraphSettings() override { Code(gop::kRestoreStandard); }
  void DrawSymbol(double x, double y) override { Point(gop::kSymbolAt, x, y); }
  void SetSymbolNumber(short n) override { CodeShort(gop::kSymbolNo, n); }
  void SetSymbolColor(short c) override { CodeShort(gop::kSymbolColor, c); }
  void SetSymbolDot(long n) override { CodeShort(gop::kSymbolSetDot, n); }
  void FontSelect(short code) override { CodeShort(gop::kFontSelect, code); }
  void AxesAreDone() override { Code(gop::kAxesDone); }
  void OuterLabelsDone() override { Code(gop::kHeadersDone); }
  void SetGraphFrame(int frame) override { CodeShort(gop::kGraphFrame, frame); }

  // Operand writers.
  void PutShort(long v);
  void PutLong(int32_t v);
  // A coordinate, clamped to the unit square: the 16-bit form cannot hold others.
  void PutCoordinate(double v);
  void PutString(const std::string& text);
  void PutFont(const FontRecord& font);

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
  void Code(int code) { bytes.push_back(uint8_t(code)); }
  void CodeShort(int code, long v) {
    Code(code);
    PutShort(v);
  }
  void Point(int code, double x, double y) {
    Code(code);
    PutCoordinate(x);
    PutCoordinate(y);
  }
};

}  // namespace zota
