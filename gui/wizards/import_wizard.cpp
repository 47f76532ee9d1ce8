// Data > Import Data...: the file's reader scans it with the import and naming dialogs; what
// the user settled becomes OPEN, CALENDAR and DATA.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_lookup.h"
#include "base/preferences.h"
#include "base/series_name_check.h"
#include "base/unit.h"
#include "base/user_interface.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/framework/file_dialogs.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/wizard_dialog.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_workspace.h"
#include "language/tables/token_codes.h"
#include "platform/files.h"

namespace zota {

namespace {

// The closing 0 ends the walk in ImportFileType. The first entry has a special role: it is the
// choice for which the file's extension decides the type.
const FILEFTYPE kDataFormats[] = {FILEFTYPE(2),   FILEFTYPE(125), FILEFTYPE(126), FILEFTYPE(127), FILEFTYPE(121),
                                  FILEFTYPE(122), FILEFTYPE(123), FILEFTYPE(133), FILEFTYPE(134), FILEFTYPE(144),
                                  FILEFTYPE(128), FILEFTYPE(124), FILEFTYPE(109), FILEFTYPE(0)};

// The reader takes a physical line of at most this many bytes.
constexpr size_t kLineLimit = 511;

// The result is cut at 599 bytes. A format with one %s leaves b unused.
std::string Printf(const char* format, const char* a, const char* b = "") {
  char text[600];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The bytes go through unsigned char because toupper is undefined for negative values.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The series-name rule's refusal in the naming dialog's words; null when the name passes.
const char* NameFault(const std::string& name) {
  // The words are string literals, so the pointer stays valid after the call.
  switch (ZOTAVNAME::Check(name.c_str(), nullptr)) {
    case 0: return nullptr;
    case -1:
    case -23: return "Only Letters, Digits, %, _ and $ Allowed in Name";
    case -22: return "Start Name with Letter, % or _";
    case -21: return "Blank within Name";
    default: return "Shouldn't happen";
  }
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's own name when the project keeps it: its real path's last part.
std::string ProjectName(const std::string& path) {
  // Links are followed, so the name can differ from the one picked. When realpath fails, the path
  // is used as given.
  char real[PATH_MAX];
  const std::string resolved = realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
  return BaseName(resolved);
}

// Comes after the DATA instruction, since TABLE is there to check the series just read.
void ProjectTail(WizardText& text) {
  text.InsertComments("\n", 0);
  text.InsertComments("Check data", 0);
  text.InsertComments("\n", 0);
  text.text += "TABLE\n";
}

}  // namespace

// These texts are written between double quotes on one line: a quote would end the string early
// and a line break would split the instruction. Bytes from 0x80 up pass, and so does an empty
// text.
bool QuotableText(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '"') return false;
  }
  return true;
}

DataWiz::DataWiz(std::shared_ptr<const WizardWorkspace> space, std::string fileName)
    : space_(std::move(space)), fileName_(std::move(fileName)) {}

// TRUE means the name may be used: it is unknown to the workspace or already a series. Without a
// name or a workspace there is nothing to clash with. On FALSE, errorText holds the words for the
// user.
LOGICAL DataWiz::SpecialCheck(const char* name) {
  if (name == nullptr || name[0] == '\0' || space_ == nullptr) return TRUE;
  const SymbolSnapshotEntry* e = space_->Find(name);
  if (e == nullptr || (e->kind == kSymbolVariable && e->type == WizardDialogClass::kSeriesType)) return TRUE;
  const char* what = e->kind == kSymbolProcedure     ? "PROCEDURE"
                     : e->kind == kSymbolBuiltin     ? "FUNCTION"
                     : e->kind == kSymbolUserFunction ? "User Function"
                                                      : e->typeText.c_str();
  errorText = Printf("%s is already in use as a %s.\n", name, what);
  return FALSE;
}

// Returns 1 when the name is taken and 0 when it is refused. The stored name later becomes the
// JULIAN option.
int DataWiz::JulianSeriesCheck(const char* name) {
  if (!SpecialCheck(name)) return 0;
  julianName = name;
  return 1;
}

// Settles one series' name and adds it to the list DATA will read. The proposal is the file's own
// label, else the entry in names for this number (counted from 1), else the file's name. Returns 0
// when the series was added and 2 when GetName returned false, in which case nothing is added.
int DataWiz::SeriesTest(const char* label, long number) {
  const std::string own = label != nullptr ? label : "";
  const bool listed = own.empty() && number >= 1 && size_t(number) <= names.size() && !names[size_t(number - 1)].empty();
  std::string proposed = !own.empty() ? own : listed ? names[size_t(number - 1)] : BaseName(fileName_);
  // The directory is already gone, so the first dot found is in the file's own name:
  // "sales.2020.csv" proposes "sales".
  if (own.empty() && !listed) proposed = proposed.substr(0, proposed.find('.'));
  std::string name = CleanSeriesName(proposed.c_str());
  const char* message = nullptr;
  // The raw proposal is checked, not the cleaned name, so the user hears why a label such as "GDP
  // Growth" could not be taken as it is.
  if (!own.empty() || listed) message = NameFault(proposed);
  bool ask = message != nullptr;
  if (!ask && !SpecialCheck(proposed.c_str())) {
    message = errorText.c_str();
    ask = true;
  }
  // Every name is shown for approval until the user accepts them all.
  if (!ask && !stopAsking) ask = true;
  if (ask) {
    // The message may point into errorText, so the words are copied before the dialog runs.
    const std::string shown = message != nullptr ? message : "";
    if (!GetName(name, own.empty() ? nullptr : own.c_str(), number, shown.c_str())) return 2;
    // A name given to a series without a label marks the file as unlabelled, which
    // ImportWizardText writes as NOLABELS.
    if (own.empty() && reader != nullptr) reader->labelMode = -1;
  }
  // A name from a list of names is not checked by the dialog.
  while (NameFault(name) != nullptr) {
    if (!GetName(name, own.empty() ? nullptr : own.c_str(), number, NameFault(name))) return 2;
  }
  // A difference in case alone does not count: label "gdp" named GDP is written as GDP, while "GDP
  // Growth" named GDPGROWTH becomes GDPGROWTH<<"GDP Growth".
  if (!own.empty() && !SameIgnoringCase(name, own)) {
    // Keeps the number of the first such label. The entry is still added, but ImportWizardText
    // refuses the whole import before writing it.
    if (!QuotableText(own) && unquotableLabel == 0) unquotableLabel = number;
    series.push_back(name + "<<\"" + own + "\"");
  } else {
    series.push_back(name);
  }
  return 0;
}

// Turns the scanned reader and the settled names into instructions, or returns false with the
// reason in refusal. Some refusals come after text has been partly filled, so the caller must drop
// text on false. The order is OPEN, a CALENDAR where the dates are already known, DATA, then the
// project's closing lines and the CALENDAR of mapped dates.
bool ImportWizardText(EBaseRead& reader, DataWiz& wizard, const std::string& path, bool inProject,
                      WizardText& text, std::string& refusal) {
  char number[40];
  if (wizard.unquotableLabel != 0) {
    std::snprintf(number, sizeof number, "%ld", wizard.unquotableLabel);
    refusal = Printf("The label of series %s holds a quote or a control character: it cannot be written into the "
                     "program",
                     number);
    return false;
  }
  // Within a project the file's bare name is written, otherwise the path as picked.
  const std::string file = inProject ? ProjectName(path) : path;
  if (!QuotableText(file)) {
    refusal = "The file's path holds a quote or a control character: it cannot be written into the program";
    return false;
  }
  if (reader.sheetFlag && !reader.sheetName.empty() && !QuotableText(reader.sheetName)) {
    refusal = "The sheet's name holds a quote or a control character: it cannot be written into the program";
    return false;
  }
  const bool dateForm = reader.datePictureNeeded && reader.datePicture.picture[0] != '\0';
  if (dateForm && !QuotableText(reader.datePicture.picture)) {
    refusal = "The date format holds a quote or a control character: it cannot be written into the program";
    return false;
  }
  const std::string open = "OPEN DATA \"" + file + "\"\n";
  // The line break is not counted. The words and quotes around the name take 12 bytes, so a name
  // of up to 499 bytes fits.
  if (open.size() - 1 > kLineLimit) {
    refusal = "The file's path is too long for one instruction line";
    return false;
  }
  std::vector<std::string>& options = text.optFields;
  std::string format = std::string("FORMAT=") + reader.OptionName();
  // Covers both 0 and the -1 that SeriesTest sets.
  if (reader.labelMode <= 0) format += ",NOLABELS";
  options.push_back(format);
  if (reader.CanReadByRows()) {
    options.emplace_back(reader.organisation == 0   ? "ORG=COLUMNS"
                         : reader.organisation == 1 ? "ORG=ROWS"
                                                    : "ORG=MULTIPLEROWS");
  }
  if (reader.sheetFlag && !reader.sheetName.empty()) options.push_back("SHEET=\"" + reader.sheetName + "\"");
  // The reader counts rows and columns from 0 and the instruction from 1: a top of 4 is written
  // TOP=5. A bound that leaves that side open is not written.
  auto bound = [&](const char* key, long value, bool given) {
    if (!given) return;
    std::snprintf(number, sizeof number, "%s=%ld", key, value + 1);
    options.emplace_back(number);
  };
  bound("TOP", reader.top, reader.top > 0);
  bound("LEFT", reader.left, reader.left > 0);
  bound("BOTTOM", reader.bottom, reader.bottom != kOpenBound);
  bound("RIGHT", reader.right, reader.right != kOpenBound);
  // The choice counts from 1, with 0 for none; a value outside the table writes no option.
  if (reader.compaction > 0 && reader.compaction <= int(std::size(kCompactChoices)))
    options.push_back(std::string("COMPACT=") + kCompactChoices[reader.compaction - 1]);
  if (dateForm) options.push_back(std::string("DATEFORM=\"") + reader.datePicture.picture + "\"");
  // OPEN goes into the text now, while the options wait in optFields until DATA is glued. A
  // calendar written in between therefore stands between the two.
  text.text += open;
  const DATEINFO& target = reader.targetDates;
  // Mapped dates get their calendar from a series that DATA itself reads, so their CALENDAR has to
  // follow DATA.
  const bool mapped = reader.hasCalendar && reader.sourceDates.dateClass == kCalendarMapped;
  // Undated rows given dates in the dialog (Set Target, with the workspace switch on): the
  // calendar is written before DATA, the rows one entry each from its start.
  const bool given = !reader.hasCalendar && reader.definesWorkspace;
  if (mapped) {
    options.push_back("JULIAN=" + wizard.julianName);
  } else if (reader.hasCalendar || given) {
    CalendarInstructionFromDate(text, target);
  }
  const auto* table = dynamic_cast<const ETableRead*>(&reader);
  long n = table != nullptr ? table->ObservationCount() : reader.observations;
  long first = 1, last = n;
  if (reader.hasCalendar && !mapped) {
    // Dates with gaps span the rows and the entries without one; the rows alone would end
    // the range early and leave the later values unread.
    n += reader.sourceMissing;
    // TRUE is passed for the start and FALSE for the end of the range. Data that begin before the
    // calendar does, say at entry -3, are read from entry 1.
    first = std::max(1L, long(DATEINFO::EntryToEntry(1, &reader.sourceDates, &target, TRUE)));
    last = DATEINFO::EntryToEntry(int32_t(n), &reader.sourceDates, &target, FALSE);
    // Dates that fill no whole period of the calendar would be written as a range that ends
    // before it starts, which DATA refuses.
    if (last < first) {
      refusal = "The file's dates cover no whole period of the calendar: there is nothing to read";
      return false;
    }
  }
  const DATEINFO entries;  // undated: the entry numbers themselves
  // Mapped dates also use plain entry numbers, since their calendar does not exist yet when DATA
  // runs. An undated file of 120 rows is written as 1 to 120.
  const DATEINFO& written = (reader.hasCalendar && !mapped) || given ? target : entries;
  // The range must come before the series names, which follow in the order they were settled.
  text.parFields = {WizardText::DateText(written, first), WizardText::DateText(written, last)};
  for (const std::string& s : wizard.series) text.parFields.push_back(s);
  text.GlueInstruction("DATA");
  if (text.cut) {
    refusal = "The instruction is too long for the lines the program reads";
    return false;
  }
  if (inProject) ProjectTail(text);
  if (mapped) {
    // Passes its own option list, so the fields used for DATA play no part in this instruction.
    const std::vector<std::string> julian{"JULIAN=" + wizard.julianName};
    text.GlueInstruction("CALENDAR", &julian, nullptr, 0);
  }
  return true;
}

// A type picked on purpose is kept; just the first format gives way to the extension. The part
// after the last dot counts, so "a.b.csv" is looked up as "csv", and a name with no dot or with
// nothing after it keeps the chosen type.
FILEFTYPE ImportFileType(FILEFTYPE chosen, const std::string& path) {
  if (chosen != FILEFTYPE(kDataFormats[0])) return chosen;
  const std::string name = BaseName(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return chosen;
  const std::string extension = name.substr(dot + 1);
  // The first listed type with that default extension names it, as in the file panel.
  for (const FILEFTYPE* t = kDataFormats; *t > 0; ++t) {
    const FILEPANELROW* row = t->PanelRow();
    if (row != nullptr && row->defaultExtension != nullptr && SameIgnoringCase(row->defaultExtension, extension))
      return *t;
  }
  return chosen;
}

// Opens all four bounds and hands over the workspace's calendar before the scan, so nothing
// remains from earlier use of the reader. The reader is given the unit's address, so the unit must
// outlive the scan.
int WizardScan(EBaseRead& reader, UNIT& unit, DataWiz& wizard, const WizardWorkspace* space) {
  reader.SetUnit(&unit);
  reader.top = reader.left = 0;
  reader.bottom = reader.right = kOpenBound;
  if (space != nullptr) {
    reader.targetDates = space->calendar;
    // A calendar below this class counts as none, and the reader is told that no target is set.
    reader.targetDatesSet = space->calendar.dateClass >= kCalendarPerYear ? TRUE : FALSE;
  }
  // An int thrown during the scan ends as a plain failure; exceptions of other types pass through.
  try {
    return reader.Scan(&wizard);
  } catch (int) {
    return kScanFailed;  // said where it was found
  }
}

// Runs the import from the file panel to the inserted text. TRUE means the text went in; a
// cancelled panel, a failed scan or a refusal leaves the input window as it was.
LOGICAL DataWizard(bool inProject, std::shared_ptr<const WizardWorkspace> space) {
  long stored = 2;
  // Without a stored preference the 2 stands, which is the first format in the list.
  if (const auto pref = PreferenceGet("DATAFORMAT")) PreferenceInteger(*pref, stored);
  FILE* file = nullptr;
  const int status = FDialogFileName(&file, nullptr, "Select Data File", kDataFormats, FILEFTYPE(int16_t(stored)), 0);
  // The panel's handle is not used for reading: the file is opened again below as a unit, in the
  // mode its type needs.
  if (file != nullptr) std::fclose(file);
  if (status < 1) return FALSE;
  const FILEFTYPE panelType(FileDialogType());
  // The panel's choice is remembered, not the type worked out from the extension, so the next file
  // is again judged by its own name.
  PreferenceSet("DATAFORMAT", std::to_string(int(panelType)));
  const std::string path = LastFileName;
  const FILEFTYPE type = ImportFileType(panelType, path);
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  if (reader == nullptr) return FALSE;
  const bool binary = (type.Specs().word2 & 0x4) != 0;
  UNIT unit("");
  unit.Rename("DATA");
  if (!unit.ResourceOpen("DATA", path.c_str(), binary ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0), type)) return FALSE;
  DataWiz wizard(space, path);
  const int scanned = WizardScan(*reader, unit, wizard, space.get());
  // Closed before the outcome is looked at, so the returns below need no cleanup; the text is
  // built from what the reader and the wizard kept.
  unit.UnitClose();
  // This is the one scan result reported here, as a failed scan has already given its message.
  if (scanned == kScanNotThisFormat)
    ShowAlert(Printf("File isn't %s\nDid you choose the correct file type?", reader->LongName()).c_str());
  if (scanned != kScanDone) return FALSE;
  WizardText text;
  WizardTextSettings(text);
  std::string refusal;
  if (!ImportWizardText(*reader, wizard, path, inProject, text, refusal)) {
    ShowAlert(refusal.c_str());
    return FALSE;
  }
  return InsertWizardText(text, WizardInput()) ? TRUE : FALSE;
}

void ImportWizard(std::shared_ptr<const WizardWorkspace> space) { DataWizard(false, std::move(space)); }

}  // namespace zota
