// Playing the JSON graph form. The array is outside input once it comes from a file: an
// element that is not a one-member object is skipped, and an operation whose operands are
// of the wrong kind is skipped whole rather than played with made-up values.
#pragma once

#include <json/json.h>

#include "graphics/renderer.h"

namespace zota {

class JSONSource : public GraphSource {
 public:
  JSONSource() = default;
  explicit JSONSource(Json::Value ops) : operations_(std::move(ops)) {}

  const Json::Value& Operations() const { return operations_; }
  Json::Value CopyContent() const { return operations_; }

  int NextOperation() override;
  void PositionToContent() override;
  void DoStartGraph() override {}
  void DoViewportShrink() override;
  void DoSetMode() override;
  void DoMoveTo() override;
  void DoLineTo() override;
  void DoHairLine() override;
  void DoDotAt() override;
  void DoSymbolAt() override;
  void DoFontSize() override;
  void DoFontStyle() override;
  void DoFontOrientation() override;
  void DoSetHeaviness() override;
  void DoSymbolSetDot() override;
  void DoDrawString() override;
  void DoPaintBox() override;
  void DoShadeBox() override;
  void DoPaintPolygon() override;
  void DoVerticalAxisInitialize() override;
  void DoAxisLabeling(int code) override;
  void DoOuterLabel(int code) override;
  void DoHorizontalAxisStrings() override;
  void DoMatrixLabeling() override;
  void DoTSFamily(int code) override;
  void DoScatter() override;
  void DoLegend() override;
  void DoDrawFrame() override;
  void DoPlaceText() override;
  void DoTimeSeriesAxisLabeling() override;
  void DoGridAndShading() override;

  // Writes the graph file: the array in a document inside a zip archive.
  bool SaveToPath(const char* path) override;
  // Reads a graph file: 1, or 0 after showing the alert that says why.
  int OpenFromPath(const char* path);

 private:
  bool Point(const Json::Value& v, VPOINT& out) const;
  bool IntegerOperand(int& out) const;

  Json::Value operations_{Json::arrayValue};
  Json::ArrayIndex next_ = 0;
  bool atEnd_ = true;
  const Json::Value* current_ = &kNoOperand;
  static const Json::Value kNoOperand;
};

}  // namespace zota
