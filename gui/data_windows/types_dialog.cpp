/*
 * Keeps three graph choices as zero-based positions within their radio groups and copies them to
 * the shared settings only on OK. Initialize loads them, Command turns a clicked item into a
 * position, and Show sets the buttons to match. Cancelling therefore changes no setting.
 */
#include "gui/data_windows/types_dialog.h"

#include "graphics/graph_parameters.h"
#include "gui/data_windows/quick_graphs.h"

namespace zota {

using namespace item::TypesDialog;

namespace {
// Counts include both ends, so each group's item numbers must be consecutive.
constexpr short kLineStyles = kTsSymbols - kTsLine + 1;
constexpr short kScatterStyles = kScatterLines - kScatterDots + 1;
constexpr short kModes = kColors - kPatterns + 1;
}  // namespace

void TypesDialogClass::Show() {
  RadioButtonSet(kTsLine, kLineStyles, lineStyle_);
  RadioButtonSet(kScatterDots, kScatterStyles, scatter_);
  RadioButtonSet(kPatterns, kModes, mode_);
}

void TypesDialogClass::Initialize() {
  lineStyle_ = TheQuickGraphSettings().timeSeriesStyle;
  scatter_ = TheQuickGraphSettings().scatterStyle;
  mode_ = int16_t(TheGraphSettings().parameters[gp::kColour]);
  Show();
}

LOGICAL TypesDialogClass::Command(short item, long, long) {
  if (item >= kPatterns && item <= kColors) {
    mode_ = int16_t(item - kPatterns);
  } else if (item >= kScatterDots && item <= kScatterLines) {
    scatter_ = int16_t(item - kScatterDots);
  } else if (item >= kTsLine && item <= kTsSymbols) {
    lineStyle_ = int16_t(item - kTsLine);
  }
  // The base dialog turns off Qt's exclusive radio buttons, so the group is set again after each
  // click.
  Show();
  return TRUE;
}

void TypesDialogClass::OnAcceptance() {
  TheQuickGraphSettings().timeSeriesStyle = lineStyle_;
  TheQuickGraphSettings().scatterStyle = scatter_;
  TheGraphSettings().parameters[gp::kColour] = mode_;
}

LOGICAL SetGraphTypes() {
  TypesDialogClass dialog;
  return dialog.Process();
}

}  // namespace zota
