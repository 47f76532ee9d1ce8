// Data > Import Data... and Native Data File...: the OPEN, CALENDAR and DATA instructions that
// read a foreign file, scanned by its reader, or the series selected in a native data-file
// window. Texts that come from a file (labels, sheet, date format, path, names) are written
// into the program only where they can stand as they are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/filetype.h"
#include "datafiles/data_target.h"
#include "gui/data_windows/name_dialog.h"
#include "gui/wizards/wizard_text.h"

namespace zota {

class EBaseRead;
class UNIT;
class ZOTADataDocument;
struct WizardWorkspace;

// DATA's COMPACT keywords by method 1 to 7.
inline constexpr const char* kCompactChoices[] = {"AVERAGE", "GEOMETRIC", "SUM",  "MAXIMUM",
                                                  "MINIMUM", "FIRST",     "LAST"};

// Whether the text can stand between double quotes in a program: no '"', no control
// character and no DEL (a line end there would start an instruction of the file's making).
bool QuotableText(const std::string& text);

// The import wizard's target: names each series the reader finds, checking the name against
// the workspace copy, and keeps the julian-dates series of mapped dates.
class DataWiz : public EDataTarget, public ImportNameHandler {
 public:
  DataWiz(std::shared_ptr<const WizardWorkspace> space, std::string fileName);
  int DefinesWorkspace() override { return 1; }
  int SeriesTest(const char* label, long number) override;
  const char* GUIErrorMessage() override { return errorText.c_str(); }
  int CanHandleMappedDates() override { return 1; }
  int JulianSeriesCheck(const char* name) override;
  LOGICAL SpecialCheck(const char* name) override;

  // DATA's series parameters in the file's order: the name, or name<<"label".
  std::vector<std::string> series;
  std::string julianName;
  // The series' number whose label cannot be quoted (0: none).
  long unquotableLabel = 0;

 private:
  std::shared_ptr<const WizardWorkspace> space_;
  std::string fileName_;
};

// The type a file is read as: the panel's type, except that under plain text (the panel's
// first row, which shows every file) a file whose extension is a data format's own is read
// as that format (a .csv as CSV, not as labelled text).
FILEFTYPE ImportFileType(FILEFTYPE chosen, const std::string& path);

// Scans the file on the unit with the reader into the wizard's target, the workspace calendar
// the target's: kScanDone, kScanNotThisFormat or kScanFailed.
int WizardScan(EBaseRead& reader, UNIT& unit, DataWiz& wizard, const WizardWorkspace* space);

// The text for a file the reader has scanned into the target; false, with the alert's text
// in refusal and nothing written, when a text from the file cannot be written safely.
bool ImportWizardText(EBaseRead& reader, DataWiz& wizard, const std::string& path, bool inProject,
                      WizardText& text, std::string& refusal);

// The whole wizard: the file panel, the scan and its dialogs, the text inserted and run.
// FALSE when cancelled, refused or when the file could not be scanned.
LOGICAL DataWizard(bool inProject, std::shared_ptr<const WizardWorkspace> space);
void ImportWizard(std::shared_ptr<const WizardWorkspace> space);

// The native data-file wizard's common calendar of the series chosen and their range in it.
struct NativeSelection {
  DATEINFO combined;
  long first = 1, last = 0;
  bool frequencyChange = false;
  std::vector<std::string> names;
};

// Works out the calendar all the series can be read into and the range all of them cover;
// names that are not series names are left out (listed in skipped).
NativeSelection CombineNativeSeries(const std::vector<std::string>& names, const std::vector<DATEINFO>& dates,
                                    const std::vector<long>& counts, std::vector<std::string>& skipped);

LOGICAL ZOTADataWizard(bool inProject, std::shared_ptr<const WizardWorkspace> space);
void NativeFileWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
