// The one decoder of recorded graphs: it reads each operation's operands through the operand
// reader of the recording's form, into the records the player lays out, and plays them; or
// writes them again through a recorder, which copies a graph from one form into the other.
#pragma once

#include <map>
#include <memory>

#include "graphics/operands.h"
#include "graphics/renderer.h"

namespace zota {

class GraphRecorder;

class GraphDecoder : public GraphSource {
 public:
  int NextOperation() override {
    ++operation_;
    return in_->Next();
  }
  void PositionToContent() override {
    operation_ = 0;
    in_->Rewind();
  }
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

  // Writes every operation again through the recorder, from the first; the settings the
  // source starts with go along.
  void CopyTo(GraphRecorder& out);
  // Writes every operation again into the recorder's current viewport (a pane of a page),
  // leaving its settings and size as they are.
  void CopyIntoViewport(GraphRecorder& out);
  // Keeps the series and scatters of the JSON form decoded after their first playback, for a
  // graph replayed at every redraw; its operations must not change from then on.
  void KeepDecoded() { keepDecoded_ = true; }

 protected:
  explicit GraphDecoder(std::unique_ptr<OperandReader> in) : in_(std::move(in)) {}

 private:
  bool Copy(int code, GraphRecorder& out);
  bool ReadPoints(int count, VPOINT* points, const char* const* names);
  bool Read(VAxisInitRecord& r);
  bool Read(int code, AxisRecord& r);
  bool Read(int code, OuterLabelRecord& r);
  bool Read(StringAxisRecord& r);
  bool Read(MatrixLabelRecord& r);
  bool Read(int code, TSFamilyRecord& r);
  bool ReadSeries(TSFamilyRecord& r);
  bool ReadBars(TSFamilyRecord& r);
  bool Read(ScatterRecord& r);
  bool Read(LegendRecord& r);
  bool Read(PlacedTextRecord& r);
  bool Read(TSAxisRecord& r);
  bool Read(TSHighlightsRecord& r);
  bool ReadTexts(const char* name, int count, std::vector<std::string>& out);

  // A record as read, before playback adjusts its mode and baseline.
  template <class Record>
  struct Kept {
    Record record;
    int mode = 0;
    double base = 0;
  };
  bool Keeping() const { return keepDecoded_ && !in_->binary; }
  template <class Record>
  Kept<Record>* Decoded(std::map<long, Kept<Record>>& kept);
  template <class Record, class ReadRecord>
  Record* ToPlay(std::map<long, Kept<Record>>& kept, Kept<Record>& fresh, double Record::*base,
                 ReadRecord read);

  std::unique_ptr<OperandReader> in_;
  long operation_ = 0;  // of the current operation, counted from the first
  bool keepDecoded_ = false;
  std::map<long, Kept<TSFamilyRecord>> families_;
  std::map<long, Kept<ScatterRecord>> scatters_;
};

}  // namespace zota
