// A playable graph (GraphSource) and the loop that replays it onto a player
// (GraphRenderer::Play). The two recording forms, the binary stream and the JSON array,
// differ only in how their operands are read (graph_decoder.h); the dispatch and the
// playback of every operation are here and in the player.
#pragma once

#include <cstdio>

#include "graphics/player.h"

namespace zota {

class GraphSource {
 public:
  GraphPlayer* player = nullptr;
  LOGICAL keepProportions = FALSE;
  double width = 0, height = 0;
  LOGICAL proportionsSet = FALSE;
  GENERALMODE colourMode{1};
  int headersOff = 0;
  // The graph parameters' grid line and shading styles (0: the device's plain ones).
  short gridStyle = 0, shadeStyle = 0;
  short backgroundFill = 0;  // the graph parameters' background fill behind the frame

  virtual ~GraphSource() = default;

  virtual int NextOperation() = 0;
  virtual void PositionToContent() = 0;

  virtual void DoStartGraph() = 0;
  virtual void DoViewportShrink() = 0;
  virtual void DoSetMode() = 0;
  virtual void DoMoveTo() = 0;
  virtual void DoLineTo() = 0;
  virtual void DoHairLine() = 0;
  virtual void DoDotAt() = 0;
  virtual void DoSymbolAt() = 0;
  virtual void DoFontSize() = 0;
  virtual void DoFontStyle() = 0;
  virtual void DoFontOrientation() = 0;
  virtual void DoSetHeaviness() = 0;
  virtual void DoSymbolSetDot() = 0;
  virtual void DoDrawString() = 0;
  virtual void DoPaintBox() = 0;
  virtual void DoShadeBox() = 0;
  virtual void DoPaintPolygon() = 0;
  virtual void DoVerticalAxisInitialize() = 0;
  // Codes 27, 28, 53 and 54: one decoder, the code says which record.
  virtual void DoAxisLabeling(int code) = 0;
  virtual void DoOuterLabel(int code) = 0;
  virtual void DoHorizontalAxisStrings() = 0;
  virtual void DoMatrixLabeling() = 0;
  virtual void DoTSFamily(int code) = 0;
  virtual void DoScatter() = 0;
  virtual void DoLegend() = 0;
  virtual void DoDrawFrame() = 0;
  virtual void DoPlaceText() = 0;
  virtual void DoTimeSeriesAxisLabeling() = 0;
  virtual void DoGridAndShading() = 0;

  // Writes the graph as a native graph file of its own form at path; false when it could not
  // be written.
  virtual bool SaveToPath(const char* path) = 0;
  // The file type of its own form (kFileTypeGraphLegacy or kFileTypeGraph).
  virtual int Form() const = 0;

 protected:
  // The colour mode a family plays in: Patterns when recorded so, else the source's own.
  int PlayMode(int recorded) const { return recorded == 0 ? 0 : colourMode.value; }
  // Playback of decoded operands, common to both forms.
  void PlayHairLine(VPOINT from, VPOINT to);
  void PlayShadeBox(const VPOINT* corners);
  void PlayDrawString(const std::string& text, int h, int v, VPOINT at);
  // Re-bases a decoded date axis on its first entry and plays it.
  void PlayTSAxis(TSAxisRecord& r);
};

class GraphRenderer {
 public:
  GraphPlayer* player = nullptr;
  GraphSource* source = nullptr;

  GraphRenderer(GraphPlayer* p, GraphSource* s) : player(p), source(s) {}
  // Plays the source into the player once; 0 (also when the device refused to open).
  long Play();

 private:
  // Acts on one operation code; false when playback is to end at once.
  bool Dispatch(int code);
};

}  // namespace zota
