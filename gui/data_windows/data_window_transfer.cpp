// The data-file window's side of import and export.
#include "gui/data_windows/data_window_transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "base/file_lookup.h"
#include "base/messages.h"
#include "base/filetype_codes.h"
#include "base/rangeinfo.h"
#include "base/series_name_check.h"
#include "base/types.h"
#include "base/unit.h"
#include "base/user_interface.h"
#include "datafiles/registry.h"
#include "gui/data_windows/export_dialog.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/message_alert.h"
#include "platform/files.h"

namespace zota {

const FILEFTYPE DataImportTypes[] = {
    FILEFTYPE(kFileTypeXLS), FILEFTYPE(kFileTypeXLSX), FILEFTYPE(kFileTypeZOT), FILEFTYPE(kFileTypePRN),
    FILEFTYPE(kFileTypeCSV), FILEFTYPE(kFileTypeTSD),  FILEFTYPE(kFileTypeWF1), FILEFTYPE(kFileTypeDTA),
    FILEFTYPE(kFileTypeWKS), FILEFTYPE(kFileTypePOR),  FILEFTYPE(kFileTypeDBF), FILEFTYPE(kFileTypeDIF),
    FILEFTYPE(0)};

const FILEFTYPE ExportFormats[] = {
    FILEFTYPE(kFileTypeXLS), FILEFTYPE(kFileTypeXLSX), FILEFTYPE(kFileTypeZOT), FILEFTYPE(kFileTypeWKS),
    FILEFTYPE(kFileTypeCSV), FILEFTYPE(kFileTypeTSD),  FILEFTYPE(kFileTypePRN), FILEFTYPE(kFileTypeTEX),
    FILEFTYPE(kFileTypePOR), FILEFTYPE(kFileTypeHTM),  FILEFTYPE(kFileTypeDBF), FILEFTYPE(kFileTypeDIF),
    FILEFTYPE(kFileTypeRTF), FILEFTYPE(0)};

namespace {

// The types the window's panels last chose, each the next panel's first row (GUI thread).
struct TransferChoices {
  FILEFTYPE imported = FILEFTYPE(kFileTypeXLS);
  FILEFTYPE exported = FILEFTYPE(kFileTypeXLS);
};

ACCESSCODE BinaryAccess(FILEFTYPE type) {
  return (type.Specs().word2 & 0x4) != 0 ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0);
}

// The panel's row, unless the file's own name says another type the routine can handle.
FILEFTYPE NamedOrChosen(const char* path, FILEFTYPE chosen, bool writing) {
  const FILEFTYPE named = FileQueryType(path);
  if (named == chosen || int(named) <= kFileTypeNone) return chosen;
  const bool handled = writing ? GetWriter(named) != nullptr : GetReader(named) != nullptr;
  return handled ? named : chosen;
}

// A file's labels become series names as a name may be written: cleaned (a first character
// other than a letter or % becomes _, a blank _, other signs dropped), cut to a name's length
// and upper-cased; a label with nothing left is named after the file. A series whose name
// still breaks the rule is not read.
class WindowImportTarget : public DataWindowTarget {
 public:
  explicit WindowImportTarget(std::string path) : path_(std::move(path)) {}
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override {
    std::string proposed = name != nullptr ? name : "";
    std::string cleaned = Cleaned(proposed);
    if (cleaned.empty()) {
      const size_t slash = path_.rfind('/');
      const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
      cleaned = Cleaned(base.substr(0, base.find('.')));
    }
    char checked[kSeriesNameLength + 1] = {};
    std::snprintf(checked, sizeof checked, "%s", cleaned.c_str());
    if (ZOTAVNAME::Check(checked, checked) != 0) {
      if (info != nullptr) info->skip = TRUE;
      return FALSE;
    }
    return DataWindowTarget::SeriesCheck(info, checked);
  }

 private:
  std::string path_;
  static std::string Cleaned(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (i == 0) {
        out += std::isalpha(c) || c == '%' ? char(c) : '_';
      } else if (c == ' ') {
        out += '_';
      } else if (std::isalnum(c) || c == '$' || c == '%' || c == '_') {
        out += char(c);
      }
    }
    return out;
  }
};

}  // namespace

LOGICAL ZOTADataDocument::DoImport() {
  if (IsReadOnly()) return FALSE;
  FILEFTYPE& last = SessionRecord<TransferChoices>().imported;
  FILE* file = nullptr;
  const int status = FDialogFileName(&file, nullptr, "Import Data", DataImportTypes, last, 0);
  if (file != nullptr) std::fclose(file);
  if (status < 1) return FALSE;
  last = FILEFTYPE(FileDialogType());
  const std::string path = LastFileName;
  return ImportFromPath(path.c_str(), NamedOrChosen(path.c_str(), last, false));
}

LOGICAL ZOTADataDocument::ImportFromPath(const char* path, FILEFTYPE type) {
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  if (reader == nullptr) {
    ShowAlert("This kind of file cannot be read");
    return FALSE;
  }
  // The file's series are gathered first: a reading error (thrown, already said) or a
  // cancelled dialog leaves the window as it was.
  WindowImportTarget target(path);
  try {
    UNIT unit("Data Import");
    if (!unit.ResourceOpen("Data Import", path, BinaryAccess(type), type)) return FALSE;
    reader->SetUnit(&unit);
    target.reader = reader.get();
    reader->Process(&target);
    target.reader = nullptr;
    reader.reset();
    unit.UnitClose();
  } catch (int) {
    return FALSE;
  }
  AddSeriesStep(std::move(target.series), "Data import");
  OnViewChange();
  return TRUE;
}

LOGICAL ZOTADataDocument::DoExport() {
  // Nothing to write: said before a file is chosen, which the export would empty.
  if (selected.empty()) {
    AlertMessage(msg::kNoSeriesSelected);
    return FALSE;
  }
  FILEFTYPE& last = SessionRecord<TransferChoices>().exported;
  char path[kPathMax];
  FileDialogType() = last.code;
  if (!FDialogSavePath(path, "Series", "Export To", ExportFormats, last)) return FALSE;
  last = FILEFTYPE(FileDialogType());
  return ExportToPath(path, NamedOrChosen(path, last, true));
}

LOGICAL ZOTADataDocument::ExportToPath(const char* path, FILEFTYPE type) {
  if (selected.empty()) {
    AlertMessage(msg::kNoSeriesSelected);
    return FALSE;
  }
  std::unique_ptr<EBaseCopy> writer = GetWriter(type);
  if (writer == nullptr) {
    ShowAlert("This kind of file cannot be written");
    return FALSE;
  }
  // The native and portable files keep each series' own dates; the others are tables on
  // one axis.
  const bool ownDates = type == kFileTypeZOT || type == kFileTypePOR;
  DataWindowSource source(*this, !ownDates);
  source.askLayout = true;
  try {
    UNIT unit("EXPORT");
    if (!unit.ResourceOpen("EXPORT", path, ACCESSCODE(kAccessWrite | kAccessCreate) | BinaryAccess(type), type))
      return FALSE;
    writer->unit = &unit;
    try {
      writer->Process(&source);
    } catch (int) {
      // A write that stopped half way is dropped: a file that was there stays as it was.
      if (unit.device != nullptr) unit.device->Abandon();
      throw;
    }
    // The file is put in place on close; a failure there keeps the old one and says so.
    unit.UnitClose();
  } catch (int) {
    return FALSE;
  }
  return TRUE;
}

LOGICAL DataWindowSource::OutputOrg(SDATAINFO* layout) { return askLayout ? AskExportLayout(layout) : TRUE; }

LOGICAL DataWindowTarget::SeriesCheck(VARIABLEINFO* info, const char* name) {
  filling_ = DATALISTELEMENT();
  filling_.SetName(name);
  open_ = true;
  if (info != nullptr) info->skip = FALSE;
  return TRUE;
}

void DataWindowTarget::Dispose(long entry, VARIABLEINFO* info) {
  if (!open_ || entry < 1) return;
  std::vector<double>& v = filling_.values;
  // Entries the reader passes over stay missing.
  if (size_t(entry) > v.size()) v.resize(size_t(entry), missing);
  v[size_t(entry - 1)] = info->value;
}

void DataWindowTarget::SeriesFinish(VARIABLEINFO*, DATEINFO* dates, DATAVARIABLE* variable) {
  if (!open_) return;
  open_ = false;
  if (dates != nullptr) filling_.dates = *dates;
  if (variable != nullptr) {
    filling_.commentCount = std::min<int16_t>(variable->commentCount, kMaxComments);
    for (int k = 0; k < filling_.commentCount; ++k) filling_.SetComment(k, variable->comments[k]);
  }
  filling_.count = int64_t(filling_.values.size());
  series.push_back(std::move(filling_));
}

long DataWindowSource::CopyCount() {
  rows_ = doc_.selected;
  std::sort(rows_.begin(), rows_.end());
  next_ = 0;
  offsets_.assign(rows_.size(), 0);
  axisCount_ = 0;
  if (!oneAxis_) return long(rows_.size());
  // Each series' entries placed in the first one's frame; the axis spans them all.
  DATEINFO common;
  long framed = 0;
  int64_t first = 0, last = 0;
  for (size_t k = 0; k < rows_.size(); ++k) {
    const long row = rows_[k];
    if (row < 0 || size_t(row) >= doc_.shown.size()) continue;
    const DATALISTELEMENT& e = doc_.directory.entries[size_t(doc_.shown[size_t(row)])];
    RANGEINFO range;
    range.start = 1;
    range.end = e.count;
    DATEINFO::DateCommonFrame(framed, &common, &e.dates, &range);
    offsets_[k] = range.start;
    first = framed == 0 ? range.start : std::min<int64_t>(first, range.start);
    last = framed == 0 ? range.end : std::max<int64_t>(last, range.end);
    ++framed;
  }
  if (framed == 0) return long(rows_.size());
  DATEINFO::DateBaseSetRelative(int32_t(first), &common, &axis_);
  axisCount_ = last - first + 1;
  for (int64_t& offset : offsets_) offset -= first;
  return long(rows_.size());
}

namespace {
// A series as the writer is to see it: its name and comments on the axis.
struct AxisSeries {
  const char* name;
  DATEINFO dates;
  int64_t count;
  int16_t commentCount;
  const char (*comments)[kCommentLength + 1];
};
}  // namespace

LOGICAL DataWindowSource::NextSeries(COPYINFO* info, DATAVARIABLE* variable) {
  while (next_ < rows_.size()) {
    const size_t k = next_++;
    const long row = rows_[k];
    if (row < 0 || size_t(row) >= doc_.shown.size()) continue;
    const long index = doc_.shown[size_t(row)];
    const DATALISTELEMENT& e = doc_.directory.entries[size_t(index)];
    if (!oneAxis_) {
      values_.assign(size_t(e.count), missing);
      doc_.GetData(index + 1, values_.data(), e.count);
      DescribeStoredSeries(e, values_.data(), info, variable);
      return TRUE;
    }
    values_.assign(size_t(axisCount_), missing);
    doc_.GetData(index + 1, values_.data() + offsets_[k], e.count);
    const AxisSeries onAxis{e.name, axis_, axisCount_, e.commentCount, e.comments};
    DescribeStoredSeries(onAxis, values_.data(), info, variable);
    return TRUE;
  }
  return FALSE;
}

double DataWindowSource::DatumAcquire(long entry, COPYINFO* info) {
  const double x = entry >= 1 && size_t(entry) <= values_.size() ? values_[size_t(entry - 1)] : missing;
  info->value = x;
  return x;
}

}  // namespace zota
