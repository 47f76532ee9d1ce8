// The statistics wizards driven by their items over a workspace copy: the instructions each
// writes, what it refuses with the dialog kept open, what it offers again; and every text
// they write run as a program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/framework/menu_table.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "wizard_window.h"
#include "language/tables/token_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Items = std::vector<std::pair<short, const char*>>;
using Choices = std::vector<std::pair<short, int>>;

// What one acceptance is given: field texts, check boxes, pop-up choices; and what it writes.
struct Case {
  Items texts;
  Choices buttons, popups;
  const char* text;
};

std::shared_ptr<WizardWorkspace> Space() {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar.dateClass = kCalendarPerYear;
  w->calendar.periods = 4;
  w->calendar.startYear = 1980;
  w->calendar.startPeriod = 1;
  w->standardEnd = 164;
  w->series = {"X", "Y", "Z"};
  for (const char* name : {"X", "Y", "Z"}) {
    w->symbols.push_back({name, kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1});
  }
  w->symbols.push_back({"XX", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4});
  return w;
}

class StatsWizards : public WizardWindow {
 protected:
  template <typename Dialog>
  std::string Run(const Case& c) {
    Dialog dialog(Space());
    dialog.Prepare();
    for (const auto& [item, text] : c.texts) dialog.SetText(item, text);
    for (const auto& [item, on] : c.buttons) {
      dialog.ButtonSet(item, on);
      dialog.ItemAction(item);
    }
    for (const auto& [item, choice] : c.popups) {
      dialog.PopupBoxSet(item, short(choice));
      dialog.ItemAction(item);
    }
    return Accept(dialog);
  }
  // Each case refused with its alert, nothing written.
  template <typename Dialog>
  void Refused(const std::vector<std::pair<Case, const char*>>& cases) {
    for (const auto& [c, alert] : cases) {
      EXPECT_EQ(Run<Dialog>(c), "(kept open)") << alert;
      const QStringList alerts = TakeAlerts();
      ASSERT_EQ(alerts.size(), 1) << alert;
      EXPECT_TRUE(alerts[0].startsWith(alert)) << alerts[0].toStdString();
    }
  }
};

namespace st = item::StatsDialog;
namespace co = item::CorrsDialog;
namespace cr = item::CrossDialog;
namespace vc = item::VCVDialog;
namespace mv = item::MVStatsDialog;
namespace np = item::NPRegDialog;
namespace de = item::DensityDialog;

const Case kStatsCases[] = {
    {{{st::kSampleField, "GOOD"}, {st::kCountField, "12"}, {st::kCorrsField, "AC"}},
     {{st::kStatsBox, 1}, {st::kExtremumBox, 1}, {st::kCorrelateBox, 1}},
     {{st::kSeriesChoice, 0}, {st::kMethodChoice, 1}},
     "STATS(SMPL=GOOD) X\nEXTREMUM(SMPL=GOOD) X\nCORRELATE(NUMBER=12,CORRS=AC) X\n"},
    {{{st::kSampleField, "   "}, {st::kRangeStart, "1990:1"}, {st::kRangeEnd, "1999:4"}},
     {{st::kStatsBox, 1}, {st::kExtremumBox, 0}, {st::kCorrelateBox, 0}},
     {{st::kSeriesChoice, 1}},
     "STATS Y 1990:01 1999:04\n"},
    {{{st::kSampleField, "X>0"}, {st::kCountField, ""}, {st::kPartialsField, "PY"}},
     {{st::kStatsBox, 0}, {st::kExtremumBox, 0}, {st::kCorrelateBox, 1}},
     {{st::kSeriesChoice, 1}, {st::kMethodChoice, 0}},
     "CORRELATE(PARTIALS=PY,METHOD=YULE) Y\n"},
};

TEST_F(StatsWizards, UnivariateStatisticsWriteTheChosenInstructionsInOrder) {
  for (const Case& c : kStatsCases) EXPECT_EQ(Run<StatsDialogClass>(c), c.text) << c.text;
  // The empty count was kept as none: the field opens empty, on the boxes last accepted.
  StatsDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.GetText(st::kCountField), "");
  EXPECT_FALSE(again.ButtonRead(st::kStatsBox));
  EXPECT_TRUE(again.ButtonRead(st::kCorrelateBox));
  EXPECT_EQ(again.PopupBoxRead(st::kMethodChoice), 0);
}

TEST_F(StatsWizards, UnivariateStatisticsRefuseAndWarnOnceAboutNoOperation) {
  const Choices all = {{st::kStatsBox, 1}, {st::kCorrelateBox, 1}};
  Refused<StatsDialogClass>({
      {{{}, all, {{st::kSeriesChoice, -1}}, ""}, "Please Select a Series"},
      {{{{st::kCountField, "0"}}, all, {{st::kSeriesChoice, 0}}, ""}, "Value is too Small"},
      {{{{st::kCorrsField, "XX"}}, all, {{st::kSeriesChoice, 0}}, ""}, "XX is already in use"},
  });
  // With CORRELATE off the count is not read.
  EXPECT_EQ(Run<StatsDialogClass>({{{st::kCountField, "0"}}, {{st::kStatsBox, 1}, {st::kCorrelateBox, 0}},
                                   {{st::kSeriesChoice, 0}}, ""}),
            "STATS X\n");
  const Case none = {{}, {{st::kStatsBox, 0}, {st::kExtremumBox, 0}, {st::kCorrelateBox, 0}}, {{st::kSeriesChoice, 0}}, ""};
  EXPECT_EQ(Run<StatsDialogClass>(none), "(kept open)");
  EXPECT_EQ(TakeAlerts(), QStringList{"You didn't select an operation"});
  // Once warned, OK closes the dialog and writes nothing.
  EXPECT_EQ(Run<StatsDialogClass>(none), "");
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

const Case kCorrsCases[] = {
    {{{co::kCountField, "24"}, {co::kDfcField, "2"}, {co::kPartialsField, "PX"}},
     {{co::kQstatsBox, 1}, {co::kGraphBox, 1}},
     {{co::kSeriesChoice, 0}, {co::kMethodChoice, 1}},
     "CORRELATE(NUMBER=24,QSTATS,DFC=2,PARTIALS=PX) X\n@ACF(NUMBER=24,QSTATS,DFC=2) X\n"},
    // An emptied correction leaves the remembered 2 to @ACF; one of 0 goes on CORRELATE only.
    {{{co::kCountField, ""}, {co::kDfcField, ""}, {co::kRangeStart, "1985:1"}},
     {{co::kQstatsBox, 1}, {co::kGraphBox, 1}},
     {{co::kSeriesChoice, 0}, {co::kMethodChoice, 1}},
     "CORRELATE(QSTATS) X 1985:01 *\n@ACF(QSTATS,DFC=2) X 1985:01 *\n"},
    {{{co::kCountField, "6"}, {co::kDfcField, "0"}, {co::kCorrsField, "AC"}},
     {{co::kQstatsBox, 1}, {co::kGraphBox, 1}},
     {{co::kSeriesChoice, 1}, {co::kMethodChoice, 0}},
     "CORRELATE(NUMBER=6,QSTATS,DFC=0,CORRS=AC,METHOD=YULE) Y\n@ACF(NUMBER=6,METHOD=YULE,QSTATS) Y\n"},
    {{{co::kCountField, ""}}, {{co::kQstatsBox, 0}, {co::kGraphBox, 0}}, {{co::kSeriesChoice, 0}, {co::kMethodChoice, 0}},
     "CORRELATE(METHOD=YULE) X\n"},
};

TEST_F(StatsWizards, AutocorrelationsWriteCorrelateAndTheGraphLine) {
  for (const Case& c : kCorrsCases) EXPECT_EQ(Run<CorrsDialogClass>(c), c.text) << c.text;
  CorrsDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.GetText(co::kCountField), "");
  EXPECT_EQ(again.GetText(co::kDfcField), "");
  EXPECT_FALSE(again.itemInfo[co::kDfcField].visible);
  // Ticking Q statistics shows the DFC field in the place kept for it: the form keeps its
  // size, so OK and Cancel stay where they were.
  again.Window()->show();
  QCoreApplication::processEvents();
  const QSize before = again.Window()->size();
  const QPoint ok = again.Reference(1)->mapTo(again.Window(), QPoint(0, 0));
  again.ButtonSet(co::kQstatsBox, 1);
  again.ItemAction(co::kQstatsBox);
  QCoreApplication::processEvents();
  EXPECT_TRUE(again.itemInfo[co::kDfcField].visible);
  EXPECT_EQ(again.Window()->size(), before);
  EXPECT_EQ(again.Reference(1)->mapTo(again.Window(), QPoint(0, 0)), ok);
  // The series taken becomes the one later wizards open on.
  EXPECT_EQ(WizardMemory<SharedWizardChoices>().series, "X");
  Refused<CorrsDialogClass>({
      {{{{co::kCountField, "0"}}, {}, {{co::kSeriesChoice, 0}}, ""}, "Value is too Small"},
      // The counts are kept in 16 bits: a larger one is refused, not written cut.
      {{{{co::kCountField, "40000"}}, {}, {{co::kSeriesChoice, 0}}, ""}, "Value is too Large"},
      {{{{co::kDfcField, "-1"}}, {{co::kQstatsBox, 1}}, {{co::kSeriesChoice, 0}}, ""}, "Value is too Small"},
      {{{}, {}, {{co::kSeriesChoice, -1}}, ""}, "Please Select a Series"},
  });
}

const Case kCrossCases[] = {
    {{{cr::kFromField, "-4"}, {cr::kToField, "8"}, {cr::kResultsField, "XC"}},
     {{cr::kCenterBox, 0}, {cr::kCovarianceBox, 0}, {cr::kQstatsBox, 0}, {cr::kGraphBox, 1}},
     {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 1}},
     "CROSS(FROM=-4,TO=8,RESULTS=XC,NOCENTER) X Y\n@CROSSCORR(NUMBER=8) X Y\n"},
    {{{cr::kFromField, "-12.7"}, {cr::kToField, "4"}, {cr::kDfcField, "3"}},
     {{cr::kCenterBox, 1}, {cr::kCovarianceBox, 1}, {cr::kQstatsBox, 1}, {cr::kGraphBox, 1}},
     {{cr::kFirstChoice, 1}, {cr::kSecondChoice, 0}},
     "CROSS(FROM=-12,TO=4,COVARIANCES,QSTATS,DFC=3) Y X\n@CROSSCORR(NUMBER=12) Y X\n"},
    {{{cr::kFromField, ""}, {cr::kToField, "6"}, {cr::kDfcField, "0"}},
     {{cr::kCenterBox, 1}, {cr::kCovarianceBox, 0}, {cr::kQstatsBox, 1}, {cr::kGraphBox, 0}},
     {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 2}},
     "CROSS(TO=6,QSTATS) X Z\n"},
    {{{cr::kFromField, ""}, {cr::kToField, ""}, {cr::kRangeEnd, "2000:4"}},
     {{cr::kCenterBox, 1}, {cr::kQstatsBox, 0}, {cr::kGraphBox, 1}},
     {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 1}},
     "CROSS X Y * 2000:04\n@CROSSCORR X Y * 2000:04\n"},
};

TEST_F(StatsWizards, CrossCorrelationsWriteCrossAndTheGraphLine) {
  for (const Case& c : kCrossCases) EXPECT_EQ(Run<CrossDialogClass>(c), c.text) << c.text;
  // A last lag without a first is not shown; a correction of 0 was kept as none.
  Run<CrossDialogClass>({{{cr::kFromField, ""}, {cr::kToField, "6"}, {cr::kDfcField, "0"}}, {{cr::kQstatsBox, 1}},
                         {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 1}}, ""});
  CrossDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.GetText(cr::kToField), "");
  EXPECT_EQ(again.GetText(cr::kDfcField), "");
  EXPECT_TRUE(again.ButtonRead(cr::kQstatsBox));
  Refused<CrossDialogClass>({
      {{{}, {}, {{cr::kFirstChoice, 0}, {cr::kSecondChoice, -1}}, ""}, "Please Select a Series"},
      {{{{cr::kRangeStart, "junk"}}, {}, {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 1}}, ""}, "Illegal Date"},
      {{{{cr::kFromField, "a"}}, {}, {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 1}}, ""}, "Ill-Formatted Number"},
      {{{{cr::kResultsField, "1R"}}, {}, {{cr::kFirstChoice, 0}, {cr::kSecondChoice, 1}}, ""}, "Start Name"},
  });
}

const Case kVCVCases[] = {
    {{{vc::kSeriesField, "x y z"}}, {{vc::kPrintBox, 0}, {vc::kCenterBox, 0}}, {}, "VCV(NOPRINT)\n# X Y Z\n"},
    {{{vc::kSeriesField, "Y;X"}, {vc::kSampleField, "X>0"}, {vc::kSpreadField, " Z"},
      {vc::kRangeStart, "1981:1"}, {vc::kRangeEnd, "2000:4"}},
     {{vc::kPrintBox, 1}, {vc::kCenterBox, 1}}, {},
     "VCV(SMPL=X>0,SPREAD= Z,CENTER) 1981:01 2000:04\n# Y X\n"},
    {{{vc::kSeriesField, "Z"}, {vc::kSampleField, "  "}}, {{vc::kPrintBox, 1}, {vc::kCenterBox, 0}}, {}, "VCV\n# Z\n"},
};

TEST_F(StatsWizards, CovarianceMatrixWritesVCVAndItsSeriesCard) {
  for (const Case& c : kVCVCases) EXPECT_EQ(Run<VCVDialogClass>(c), c.text) << c.text;
  // The last list kept by a wizard opens the field, each series once.
  WizardMemory<SharedWizardChoices>().seriesList = {"Z", "X", "Z", "GONE"};
  VCVDialogClass dialog(Space());
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(vc::kSeriesField), "Z X ");
  EXPECT_FALSE(dialog.ButtonRead(vc::kCenterBox));
  WizardMemory<SharedWizardChoices>().seriesList.clear();
  Refused<VCVDialogClass>({
      {{{{vc::kSeriesField, " "}}, {}, {}, ""}, "You need at least one variable"},
      {{{{vc::kSeriesField, "X W"}}, {}, {}, ""}, "Identifier W"},
  });
}

TEST_F(StatsWizards, CovarianceMatrixAsksTheInterpreterAboutEachSampleText) {
  auto space = Space();
  std::vector<std::pair<std::string, std::function<void(bool)>>> asked;
  space->checkExpression = [&](int16_t, std::string text, std::function<void(bool)> answer) {
    asked.emplace_back(std::move(text), std::move(answer));
  };
  VCVDialogClass dialog(space);
  dialog.Prepare();
  dialog.SetText(vc::kSeriesField, "X");
  dialog.SetText(vc::kSampleField, "X>0");
  dialog.SetText(vc::kSpreadField, "Y*2");
  EXPECT_EQ(Accept(dialog), "(kept open)");
  ASSERT_EQ(asked.size(), 1u);
  asked[0].second(true);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].first, "Y*2");
  asked[1].second(true);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(dialog.Stopped());
  EXPECT_EQ(d->CopyRange(0, d->SelectEOF()), "VCV(SMPL=X>0,SPREAD=Y*2)\n# X\n");
}

const Case kMVStatsCases[] = {
    {{{mv::kWidthField, "12"}, {mv::kMeansField, "XM"}, {mv::kMediansField, "XMED"}},
     {{mv::kCenteredRadio, 1}}, {{mv::kSeriesChoice, 0}, {mv::kEndChoice, 2}},
     "MVStats(WIDTH=12,CENTERED,EXTEND=REPEAT,MEANS=XM,MEDIANS=XMED) X\n"},
    {{{mv::kWidthField, "4.9"}}, {{mv::kEndingRadio, 1}}, {{mv::kSeriesChoice, 1}, {mv::kEndChoice, 0}}, "MVStats(WIDTH=4) Y\n"},
    {{{mv::kWidthField, "5"}, {mv::kVariancesField, "V"}, {mv::kMinimumsField, "LO"}, {mv::kMaximumsField, "HI"},
      {mv::kIqrangesField, "IQ"}, {mv::kRangeStart, "1990:1"}, {mv::kRangeEnd, "2000:4"}},
     {{mv::kEndingRadio, 1}}, {{mv::kSeriesChoice, 2}, {mv::kEndChoice, 3}},
     "MVStats(WIDTH=5,EXTEND=SHORTEN,VARIANCES=V,MINIMUMS=LO,MAXIMUMS=HI,IQRANGES=IQ) Z 1990:01 2000:04\n"},
    {{{mv::kWidthField, "3"}}, {{mv::kEndingRadio, 1}}, {{mv::kSeriesChoice, 0}, {mv::kEndChoice, 1}},
     "MVStats(WIDTH=3,EXTEND=ZEROS) X\n"},
};

TEST_F(StatsWizards, MovingWindowStatisticsWriteTheWindowAndTheOutputs) {
  for (const Case& c : kMVStatsCases) EXPECT_EQ(Run<MVStatsDialogClass>(c), c.text) << c.text;
  MVStatsDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.GetText(mv::kWidthField), "3");
  EXPECT_EQ(again.PopupBoxRead(mv::kEndChoice), 1);
  EXPECT_TRUE(again.ButtonRead(mv::kEndingRadio));
  EXPECT_FALSE(again.ButtonRead(mv::kCenteredRadio));
  Refused<MVStatsDialogClass>({
      {{{{mv::kWidthField, ""}}, {}, {{mv::kSeriesChoice, 0}}, ""}, "Value must be provided"},
      {{{{mv::kWidthField, "0"}}, {}, {{mv::kSeriesChoice, 0}}, ""}, "Value is too Small"},
      {{{{mv::kWidthField, "4"}}, {}, {{mv::kSeriesChoice, -1}}, ""}, "Please Select a Series"},
      {{{{mv::kWidthField, "4"}, {mv::kMediansField, "XX"}}, {}, {{mv::kSeriesChoice, 0}}, ""}, "XX is already in use"},
  });
}

const Case kNPRegCases[] = {
    {{{np::kFittedField, "YF"}, {np::kGridField, "XG"}, {np::kFractionField, "0.3"}, {np::kPointsField, "50"}},
     {{np::kGraphBox, 1}}, {{np::kDependentChoice, 1}, {np::kExplanatoryChoice, 0}, {np::kMethodChoice, 1}, {np::kGridChoice, 0}},
     "NPREG(METHOD=LOWESS,FRACTION=0.3,GRID=AUTOMATIC,MAXGRID=50) Y X / XG YF\nSCATTER(OVERLAY=LINE,OVSAME) 2\n"
     "# X Y\n# XG YF\n"},
    {{{np::kFittedField, "YF"}, {np::kGridField, "XG"}, {np::kSmoothingField, "1"}, {np::kBandwidthField, ""},
      {np::kPointsField, "40"}},
     {{np::kGraphBox, 0}}, {{np::kDependentChoice, 1}, {np::kExplanatoryChoice, 0}, {np::kMethodChoice, 0},
      {np::kKernelChoice, 0}, {np::kGridChoice, 1}},
     "NPREG(GRID=INPUT) Y X / XG YF\n"},
    {{{np::kFittedField, "YF"}, {np::kGridField, "XG"}, {np::kSmoothingField, "1.5"}, {np::kBandwidthField, "0.8"},
      {np::kPointsField, ""}},
     {{np::kGraphBox, 0}}, {{np::kDependentChoice, 1}, {np::kExplanatoryChoice, 0}, {np::kMethodChoice, 0},
      {np::kKernelChoice, 2}, {np::kGridChoice, 0}},
     "NPREG(TYPE=GAUSSIAN,BANDWIDTH=0.8,GRID=AUTOMATIC) Y X / XG YF\n"},
    {{{np::kFittedField, "YF"}, {np::kGridField, "XG"}, {np::kFractionField, "0.9"}},
     {{np::kGraphBox, 0}}, {{np::kDependentChoice, 1}, {np::kExplanatoryChoice, 0}, {np::kMethodChoice, 2}, {np::kGridChoice, 1}},
     "NPREG(METHOD=NN,FRACTION=0.9,GRID=INPUT) Y X / XG YF\n"},
};

const Case kDensityCases[] = {
    {{{de::kDensityField, "XF"}, {de::kGridField, "XG"}, {de::kSmoothingField, "2"}, {de::kBandwidthField, ""},
      {de::kPointsField, "30"}},
     {{de::kGraphBox, 1}}, {{de::kSeriesChoice, 0}, {de::kKernelChoice, 5}, {de::kGridChoice, 0}},
     "DENSITY(TYPE=PARZEN,SMOOTHING=2,GRID=AUTOMATIC,MAXGRID=30) X / XG XF\nSCATTER(STYLE=LINE,VMIN=0.0)\n# XG XF\n"},
    {{{de::kDensityField, "XF"}, {de::kGridField, "XG"}, {de::kSmoothingField, "1"}, {de::kBandwidthField, ""},
      {de::kPointsField, "30"}},
     {{de::kGraphBox, 0}}, {{de::kSeriesChoice, 0}, {de::kKernelChoice, 0}, {de::kGridChoice, 1}},
     "DENSITY(GRID=INPUT) X / XG XF\n"},
    {{{de::kDensityField, "XF"}, {de::kGridField, "XG"}, {de::kSmoothingField, "3"}, {de::kBandwidthField, "0.25"},
      {de::kRangeStart, "1990:1"}},
     {{de::kGraphBox, 0}}, {{de::kSeriesChoice, 2}, {de::kKernelChoice, 1}, {de::kGridChoice, 0}},
     "DENSITY(TYPE=TRIANGULAR,BANDWIDTH=0.25,GRID=AUTOMATIC,MAXGRID=30) Z 1990:01 * XG XF\n"},
};

TEST_F(StatsWizards, NonparametricRegressionAndDensityShareTheirKernelChoices) {
  for (const Case& c : kNPRegCases) EXPECT_EQ(Run<NPRegDialogClass>(c), c.text) << c.text;
  NPRegDialogClass shown(Space());
  shown.Prepare();
  shown.PopupBoxSet(np::kMethodChoice, 0);
  shown.ItemAction(np::kMethodChoice);
  EXPECT_TRUE(shown.itemInfo[np::kBandwidthField].visible);
  EXPECT_FALSE(shown.itemInfo[np::kFractionField].visible);
  EXPECT_FALSE(shown.itemInfo[np::kPointsField].visible);  // the grid last taken from the series
  for (const Case& c : kDensityCases) EXPECT_EQ(Run<DensityDialogClass>(c), c.text) << c.text;
  // The density's kernel, bandwidth and grid are what the regression offers next, and back.
  NPRegDialogClass next(Space());
  next.Prepare();
  EXPECT_EQ(next.PopupBoxRead(np::kKernelChoice), 1);
  EXPECT_EQ(next.GetText(np::kBandwidthField), "0.25");
  EXPECT_EQ(next.GetText(np::kPointsField), "30");
  EXPECT_EQ(next.GetText(np::kSmoothingField), "1");
  next.PopupBoxSet(np::kDependentChoice, 1);
  next.PopupBoxSet(np::kExplanatoryChoice, 0);
  next.PopupBoxSet(np::kKernelChoice, 3);
  next.SetText(np::kFittedField, "YF");
  next.SetText(np::kGridField, "XG");
  next.SetText(np::kBandwidthField, "");
  next.SetText(np::kSmoothingField, "1.5");
  next.PopupBoxSet(np::kMethodChoice, 0);
  EXPECT_EQ(Accept(next), "NPREG(TYPE=LOGISTIC,SMOOTHING=1.5,GRID=AUTOMATIC,MAXGRID=30) Y X / XG YF\n");
  // The smoothing factors are each dialog's own.
  DensityDialogClass back(Space());
  back.Prepare();
  EXPECT_EQ(back.PopupBoxRead(de::kKernelChoice), 3);
  EXPECT_EQ(back.GetText(de::kBandwidthField), "");
  EXPECT_EQ(back.GetText(de::kSmoothingField), "1");
  const Choices np2 = {{np::kDependentChoice, 1}, {np::kExplanatoryChoice, 0}, {np::kMethodChoice, 1}};
  // The fraction's bounds are taken; the instruction itself refuses a fraction of 1.
  EXPECT_EQ(Run<NPRegDialogClass>({{{np::kFittedField, "YF"}, {np::kGridField, "XG"}, {np::kFractionField, "1"}}, {}, np2, ""}),
            "NPREG(METHOD=LOWESS,FRACTION=1,GRID=AUTOMATIC,MAXGRID=30) Y X / XG YF\n");
  Refused<NPRegDialogClass>({
      {{{{np::kFittedField, "YF"}, {np::kGridField, "XG"}, {np::kFractionField, "1.5"}}, {}, np2, ""}, "Value is too Large"},
      {{{{np::kFittedField, ""}, {np::kGridField, "XG"}}, {}, np2, ""}, "Name must be provided"},
      {{{{np::kFittedField, "YF"}, {np::kGridField, "XG"}}, {}, {{np::kDependentChoice, 1}, {np::kExplanatoryChoice, -1}}, ""},
       "Please Select a Series"},
  });
  Refused<DensityDialogClass>({
      {{{{de::kDensityField, "XF"}, {de::kGridField, ""}}, {}, {{de::kSeriesChoice, 0}}, ""}, "Name must be provided"},
      {{{{de::kDensityField, "XF"}, {de::kGridField, "XG"}, {de::kBandwidthField, "-1"}}, {}, {{de::kSeriesChoice, 0}}, ""},
       "Value is too Small"},
  });
}

TEST(StatsWizardMenus, EachCommandOpensItsWizard) {
  EXPECT_EQ(WizardFor(cmd::kStatsWizard), StatsWizard);
  EXPECT_EQ(WizardFor(cmd::kVCVWizard), VCVWizard);
  EXPECT_EQ(WizardFor(cmd::kNPRegWizard), NPRegWizard);
  EXPECT_EQ(WizardFor(cmd::kDensityWizard), DensityWizard);
  EXPECT_EQ(WizardFor(cmd::kCorrsWizard), CorrsWizard);
  EXPECT_EQ(WizardFor(cmd::kCrossWizard), CrossWizard);
  EXPECT_EQ(WizardFor(10409), MVStatsWizard);
}

// Every text of the tables above runs as a program, the graphing procedures included.
TEST(StatsWizardTexts, RunInABatchRunWithoutAnError) {
  std::ostringstream out;
  {
    out << "CALENDAR(Q) 1980:1\nALLOCATE 2020:4\nSEED 17\nSET X = SIN(T)+0.01*T\nSET Y = COS(0.7*T)+X\n"
        << "SET Z = %RAN(1.0)\nSET GOOD = T>8\nSET XG = 0.0\nSET(FIRST=-2) XG 1980:1 1992:4 = XG{1}+0.1\n";
    auto write = [&out](const auto& table) {
      for (const Case& c : table) out << c.text;
    };
    write(kStatsCases);
    write(kCorrsCases);
    write(kCrossCases);
    write(kVCVCases);
    write(kMVStatsCases);
    write(kNPRegCases);
    write(kDensityCases);
  }
  const BatchRun run = RunInBatch("stats_wizard_texts", out.str());
  ASSERT_EQ(run.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("@ACF(NUMBER=24,QSTATS,DFC=2) X"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("@CROSSCORR(NUMBER=12) Y X"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("MVStats(WIDTH=12"), std::string::npos) << run.listing;
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
