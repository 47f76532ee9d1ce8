// The command numbers the program windows use, by their menus.tbl names, and the ranges of
// the wizards' rows.
#pragma once

#include <utility>

#include "gui/framework/menu_table.h"

namespace zota::shell_cmd {

// The text commands here are menu commands under a second name: kMerge carries the number of
// cmd::kImport, kResetInterpreter that of cmd::kReset. A number is changed in the menu table, not
// here.
inline constexpr int kMerge = cmd::kImport;
inline constexpr int kResetInterpreter = cmd::kReset;
inline constexpr int kCut = cmd::kCut;
inline constexpr int kCopy = cmd::kCopy;
inline constexpr int kPaste = cmd::kPaste;
inline constexpr int kClear = cmd::kClear;
inline constexpr int kSelectAll = cmd::kSelectAll;
inline constexpr int kFind = cmd::kFind;
inline constexpr int kSaveAs = cmd::kSaveAs;

inline constexpr int kSelectToTop = cmd::kSelectToTop;
inline constexpr int kSelectToMarker = cmd::kSelectToMarker;
inline constexpr int kSetMarker = cmd::kSetMarker;
inline constexpr int kGotoMarker = cmd::kGotoMarker;
inline constexpr int kGotoLine = cmd::kGotoLine;
inline constexpr int kGotoLineRelative = cmd::kGotoLineRelative;
// The one name in this group that differs from its menu command, cmd::kGoToRunLine.
inline constexpr int kShowLastRunLine = cmd::kGoToRunLine;
// Lower end of the line edits, with kLastLineEdit as the upper end. It has the same value as
// kConvertCase, so a switch cannot have case labels for both.
inline constexpr int kFirstLineEdit = cmd::kConvertCase;
inline constexpr int kFormatComments = cmd::kFormatComments;
inline constexpr int kConvertCase = cmd::kConvertCase;
inline constexpr int kCommentLines = cmd::kCommentLines;
inline constexpr int kUncommentLines = cmd::kUncommentLines;
inline constexpr int kPrettify = cmd::kPrettify;
inline constexpr int kRemoveNote = cmd::kRemoveNote;
inline constexpr int kWriteProgramForm = cmd::kWriteProgramForm;
inline constexpr int kReadProgramForm = cmd::kReadProgramForm;
inline constexpr int kIndentLines = cmd::kIndentLines;
inline constexpr int kUnindentLines = cmd::kUnindentLines;
// Same value as kPrettify, so the range runs from Convert Case to Prettify by command number, not
// by the order of the lines here.
inline constexpr int kLastLineEdit = cmd::kPrettify;
inline constexpr int kAddNote = cmd::kAddNote;
// The three insert commands also form the first entry of kWizardRanges, whose ends are
// kInsertStandardVariable and kInsertUserVariable, so what is done to that range reaches them too.
inline constexpr int kInsertStandardVariable = cmd::kInsertStandardVariable;
inline constexpr int kInsertFunction = cmd::kInsertFunction;
inline constexpr int kInsertUserVariable = cmd::kInsertUserVariable;
inline constexpr int kReplicate = cmd::kReplicate;
inline constexpr int kUseForInput = cmd::kUseForInput;
inline constexpr int kUseForOutput = cmd::kUseForOutput;
inline constexpr int kWindowCommand1 = cmd::kWindowCommand1;
inline constexpr int kCloseUnitWindows = cmd::kCloseUnitWindows;
inline constexpr int kNewScratch = cmd::kNewScratch;

// The wizards' and insert commands' ranges (their windows come with the wizard issues), the
// online browsers, the examples browser and the procedure updater.
inline constexpr std::pair<int, int> kWizardRanges[] = {
    {cmd::kInsertStandardVariable, cmd::kInsertUserVariable}, {cmd::kCalendar, cmd::kScatterGraph},
    {cmd::kStatsWizard, cmd::kEquationWizard},
    {cmd::kCorrsWizard, cmd::kCointZezoroteWizard},
    {cmd::kRollingAnalysisWizard, cmd::kMonteCarloWizard}};
// Single commands, not first and last pairs as in kWizardRanges: code that walks this array takes
// each element by itself.
inline constexpr int kOnlineBrowsers[] = {cmd::kFredBrowser, cmd::kFredSources, cmd::kOecdDownload};
inline constexpr int kOnlineUnused[] = {10416, 10417};
inline constexpr int kExamples = cmd::kExamples;
inline constexpr int kProcedureUpdater = cmd::kProcedureUpdater;
inline constexpr int kWizardTextRuns = cmd::kWizardTextRuns;

}  // namespace zota::shell_cmd
