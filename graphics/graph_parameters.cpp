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

GraphSettingsState& TheGraphSettings() { return currentSettings(); }

void InstallGraphSettings(GraphSettingsState& (*current)()) {
  // Null goes back to the built-in record. Only the accessor is switched: no settings are copied
  // across, and a reference taken earlier still points at the previous record.
  currentSettings = current != nullptr ? current : OwnSettings;
}

// The automatic-save settings and the export number are left as they are.
void ResetGraphParameters() {
  TheGraphSettings().parameters = gp::kInitial;
  TheGraphSettings().format = kFileTypeGraph;
  ClearGraphMonthLabels();
}

void ClearGraphMonthLabels() {
  GraphMonthLabels::c.clear();
  GraphMonthLabels::s.clear();
  GraphMonthLabels::l.clear();
}

// Slots hold whole 1/720 inches: 4680 gives 6.5 inches.
double GraphDefaultWidth() { return double(TheGraphSettings().parameters[gp::kWidth]) / 720.0; }
double GraphDefaultHeight() { return double(TheGraphSettings().parameters[gp::kHeight]) / 720.0; }

void ApplyGraphParameters(GraphRecorder& recorder) {
  const auto& slots = TheGraphSettings().parameters;
  // Only the low 16 bits are the font code, style bits included: 24 | kBold is 280 and passes
  // unchanged.
  for (int slot = 0; slot < gfont::kCount; ++slot) recorder.fonts[slot] = int(slots[slot] & 0xFFFF);
  recorder.colourMode = GENERALMODE{slots[gp::kColour] != 0 ? 1 : 0};
  recorder.gridStyle = short(slots[gp::kGrid]);
  recorder.shadeStyle = short(slots[gp::kShade]);
  recorder.backgroundFill = short(slots[gp::kBackground]);
}

}  // namespace zota
