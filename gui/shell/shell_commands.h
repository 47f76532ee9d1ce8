// The command numbers the program windows use. Those menus.tbl names are taken from it;
// the rest are the rows the shell's menus fill (menus.tbl carries them unnamed until then).
#pragma once

#include <utility>

#include "gui/framework/menu_table.h"

namespace zota::shell_cmd {

inline constexpr int kMerge = cmd::kImport;
inline constexpr int kResetInterpreter = cmd::kReset;
inline constexpr int kCut = cmd::kCut;
inline constexpr int kCopy = cmd::kCopy;
inline constexpr int kPaste = cmd::kPaste;
inline constexpr int kClear = cmd::kClear;
inline constexpr int kSelectAll = cmd::kSelectAll;
inline constexpr int kFind = cmd::kFind;
inline constexpr int kSaveAs = cmd::kSaveAs;

// Rows menus.tbl holds without a name yet.
inline constexpr int kSelectToTop = 10036;
inline constexpr int kSelectToMarker = 10037;
inline constexpr int kSetMarker = 10038;
inline constexpr int kGotoMarker = 10039;
inline constexpr int kGotoLine = 10041;
inline constexpr int kGotoLineRelative = 10042;
inline constexpr int kShowLastRunLine = 10201;
inline constexpr int kFirstLineEdit = 10202;
inline constexpr int kFormatComments = 10203;
inline constexpr int kIndentLines = 10206;
inline constexpr int kUnindentLines = 10207;
inline constexpr int kLastLineEdit = 10208;
inline constexpr int kAddNote = 10209;
inline constexpr int kInsertStandardVariable = 10302;
inline constexpr int kInsertFunction = 10303;
inline constexpr int kInsertUserVariable = 10304;
inline constexpr int kReplicate = 10701;
inline constexpr int kUseForInput = 10702;
inline constexpr int kUseForOutput = 10703;
inline constexpr int kWindowCommand1 = 10705;
inline constexpr int kCloseUnitWindows = 10706;
inline constexpr int kNewScratch = 10708;

// The wizards' and insert commands' ranges (their windows come with the wizard issues), the
// online browsers, the examples browser and the procedure updater.
inline constexpr std::pair<int, int> kWizardRanges[] = {
    {10302, 10304}, {10401, 10413}, {10501, 10510}, {10601, 10613}, {10696, 10697}};
inline constexpr int kOnlineBrowsers[] = {10414, 10415, 10418};
inline constexpr int kOnlineUnused[] = {10416, 10417};
inline constexpr int kExamples = 10698;
inline constexpr int kProcedureUpdater = 10699;
inline constexpr int kWizardTextRuns = 10704;

}  // namespace zota::shell_cmd
