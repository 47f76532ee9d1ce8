// The graph parameters and their start-up values.
#include "graphics/graph_parameters.h"

#include "base/filetype.h"

namespace zota {

namespace {
GraphSettingsState ownSettings;
GraphSettingsState& OwnSettings() { return ownSettings; }
using SettingsAccessor = GraphSettingsState& (*)();
constinit SettingsAccessor currentSettings = OwnSettings;
}  // namespace

GraphSettingsState& GraphSettings() { return currentSettings(); }

void InstallGraphSettings(GraphSettingsState& (*current)()) {
  currentSettings = current != nullptr ? current : OwnSettings;
}

void ResetGraphParameters() {
  GraphSettings().parameters = gp::kInitial;
  GraphSettings().format = kFileTypeGraph;
  ClearGraphMonthLabels();
}

void ClearGraphMonthLabels() {
  GraphMonthLabels::c.clear();
  GraphMonthLabels::s.clear();
  GraphMonthLabels::l.clear();
}

double GraphDefaultWidth() { return double(GraphSettings().parameters[gp::kWidth]) / 720.0; }
double GraphDefaultHeight() { return double(GraphSettings().parameters[gp::kHeight]) / 720.0; }

void ApplyGraphParameters(GraphRecorder& recorder) {
  for (int slot = 0; slot < gfont::kCount; ++slot) recorder.fonts[slot] = int(GraphSettings().parameters[slot] & 0xFFFF);
  recorder.colourMode = GENERALMODE{GraphSettings().parameters[gp::kColour] != 0 ? 1 : 0};
  recorder.gridStyle = short(GraphSettings().parameters[gp::kGrid]);
  recorder.shadeStyle = short(GraphSettings().parameters[gp::kShade]);
  recorder.backgroundFill = short(GraphSettings().parameters[gp::kBackground]);
}

}  // namespace zota
