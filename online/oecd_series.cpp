// Series selection and output of the OECD download (see oecd_series.h).
#include "online/oecd_series.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/devices_memory.h"
#include "base/types.h"
#include "base/user_interface.h"
#include "datafiles/containers/zota_file.h"
#include "datafiles/number_text.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

// Turns one mapping row into at most one series per reporting area and keeps the files in memory
// until the run ends. Row walks the area table, sets a filter from the row's cells, merges the
// series Search picks into three period arrays and writes one frequency of them. OECDOutput must
// be opened before the first Row and finished after the last, because only Finish puts files in
// place. An area's position in the table is also its index into the output's files.
const std::array<OECDArea, 62> kOECDAreas = {{
    {"ARG", false}, {"AUS", false}, {"AUT", false}, {"BEL", false}, {"BGR", false},
    {"BRA", false}, {"CAN", false}, {"CHE", false}, {"CHL", false}, {"CHN", false},
    {"COL", false}, {"CRI", false}, {"CYP", false}, {"CZE", false}, {"DEU", false},
    {"DNK", false}, {"ESP", false}, {"EST", false}, {"FIN", false}, {"FRA", false},
    {"GBR", false}, {"GRC", false}, {"HUN", false}, {"IDN", false}, {"IND", false},
    {"IRL", false}, {"ISL", false}, {"ISR", false}, {"ITA", false}, {"JPN", false},
    {"KOR", false}, {"LTU", false}, {"LUX", false}, {"LVA", false}, {"MEX", false},
    {"MLT", false}, {"NLD", false}, {"NOR", false}, {"NZL", false}, {"POL", false},
    {"PRT", false}, {"ROU", false}, {"RUS", false}, {"SAU", false}, {"SVK", false},
    {"SVN", false}, {"SWE", false}, {"TUR", false}, {"USA", false}, {"ZAF", false},
    {"A5M", true}, {"BRIICS", true}, {"EA19", true}, {"EU28", true}, {"G4E", true},
    {"G7B", true}, {"G-7", true}, {"NAFTA", true}, {"OECDE", true}, {"ONM", true},
    {"OECD", true}, {"SDR", true},
}};

namespace {

constexpr size_t kCommentLimit = 80;
constexpr int kFirstYear = 1960;
constexpr int kPerYear[3] = {12, 4, 1};

void Alert(const char* format, const std::string& text) {
  char message[1200];
  std::snprintf(message, sizeof message, format, text.c_str());
  ShowAlert(message);
}

// Blanks, tabs and the two padding bytes some files use.
void TrimTrailing(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' ||
                           static_cast<unsigned char>(text.back()) == 0xA0 ||
                           static_cast<unsigned char>(text.back()) == 0xFE)) {
    text.pop_back();
  }
}

// Adds a piece to a comment line when it fits: one blank, then the piece.
bool AddPiece(std::string& line, const char* piece) {
  const size_t length = std::strlen(piece);
  // The joining blank counts too: on a line of 70 characters a piece of 9 fits exactly (80), while
  // one of 10 would make 81 and leaves the line unchanged.
  if (line.size() + length + 1 > kCommentLimit) return false;
  TrimTrailing(line);
  line += ' ';
  line += piece;
  return true;
}

}  // namespace

const std::string& OECDMapping::Cell(long row, long column) const {
  static const std::string kEmpty;
  if (row < 0 || row >= Rows() || column < 0) return kEmpty;
  const std::vector<std::string>& line = cells[size_t(row)];
  return size_t(column) < line.size() ? line[size_t(column)] : kEmpty;
}

// The core works on the raw unit pointer; unit_ is declared before core_, so it is built first and
// destroyed after it.
OECDFile::OECDFile(std::string path)
    : path_(std::move(path)), unit_(new MEMORYUNIT("OECD")), core_(std::make_unique<ZOTACore>()),
      write_(std::make_unique<SafeWrite>()) {
  core_->InitNewFile(unit_.get(), FALSE);
}

OECDFile::~OECDFile() = default;

bool OECDFile::Create() { return SafeWriteOpen(*write_, path_.c_str()); }

bool OECDFile::Write() {
  core_->BaseSave();
  if (write_->stream == nullptr) return false;
  if (std::fwrite(unit_->Data(), 1, unit_->Size(), write_->stream) != unit_->Size()) {
    // A short write is dropped whole, so a truncated file never replaces the earlier one.
    SafeWriteAbandon(*write_);
    return false;
  }
  return SafeWriteCommit(*write_);
}

void OECDFile::Abandon() { SafeWriteAbandon(*write_); }

OECDOutput::OECDOutput(std::string folder) : folder_(std::move(folder)) {}
OECDOutput::~OECDOutput() = default;

std::string OECDOutput::Path(const std::string& name) const {
  char path[kPathMax];
  if (!FileBuildName(name.c_str(), folder_.c_str(), path, kFBNWholeName)) return folder_ + "/" + name;
  return path;
}

bool OECDOutput::Open() {
  all_ = std::make_unique<OECDFile>(Path("allcountries.zot"));
  if (!all_->Create()) {
    Alert("Can't create %s", all_->Path());
    // Finish skips null files, and All must not be called once this has failed.
    all_.reset();
    return false;
  }
  aggregates_ = std::make_unique<OECDFile>(Path("aggoecd.zot"));
  if (!aggregates_->Create()) {
    // Said, not silent: the aggregates are left out of this run.
    Alert("Can't create %s", aggregates_->Path());
    aggregates_.reset();
  }
  return true;
}

OECDFile* OECDOutput::AreaFile(size_t area) {
  if (areas_[area] != nullptr) return areas_[area].get();
  // A refused area is remembered, so later rows neither try again nor repeat the alert.
  if (refused_[area]) return nullptr;
  std::string name = std::string(kOECDAreas[area].code) + "oecd.zot";
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto file = std::make_unique<OECDFile>(Path(name));
  if (!file->Create()) {
    Alert("Can't create %s", file->Path());
    refused_[area] = true;
    return nullptr;
  }
  areas_[area] = std::move(file);
  return areas_[area].get();
}

// Each file is committed or abandoned by itself, so one that fails does not keep the rest from
// being written.
void OECDOutput::Finish(bool complete) {
  auto write = [complete](std::unique_ptr<OECDFile>& file) {
    if (file == nullptr) return;
    if (!complete) file->Abandon();
    else if (!file->Write()) Alert("Can't create %s", file->Path());
  };
  write(all_);
  write(aggregates_);
  for (auto& area : areas_) write(area);
}

OECDSelection::OECDSelection(const OECDCatalogue& catalogue, const OECDMapping& mapping,
                             OECDOutput& output, int currentYear, const int frequencyCodes[3],
                             const std::atomic<int16_t>* stop)
    : catalogue_(catalogue), mapping_(mapping), output_(output), stop_(stop), year_(currentYear) {
  // With 2024 as the current year this gives 65 years, hence 780 monthly, 260 quarterly and 65
  // annual places; a year before 1960 still leaves room for one.
  const size_t years = size_t(std::max(1, currentYear - kFirstYear + 1));
  for (int f = 0; f < 3; ++f) {
    freq_[f] = frequencyCodes[f];
    values_[f].resize(years * size_t(kPerYear[f]));
  }
}

bool OECDSelection::SetFilter(const char* area, long r) {
  // As many entries as the catalogue has dimensions: a reply of many dimensions cannot
  // run past the filter.
  filter_.assign(catalogue_.DimensionCount(), OECDCatalogue::kNone);
  if (filter_.empty()) return false;
  const int areaCode = catalogue_.FindCode(0, area);
  if (areaCode == OECDCatalogue::kNone) return false;
  // Dimension 0 is taken to be the reporting area; kNone in another place means no condition
  // there.
  filter_[0] = areaCode;
  if (mapping_.columns < 6) return true;
  // Condition columns start at the sixth; row 1 holds the dimension each applies to, and an empty
  // cell or a dimension the dataflow lacks sets no condition.
  for (long c = 5; c < mapping_.columns; ++c) {
    const std::string& wanted = mapping_.Cell(r, c);
    if (wanted.empty()) continue;
    const int d = catalogue_.FindDimension(mapping_.Cell(1, c).c_str());
    if (d == OECDCatalogue::kNone || size_t(d) >= filter_.size()) continue;
    filter_[size_t(d)] = catalogue_.FindCode(d, wanted.c_str());
  }
  return true;
}

// Returns the first monthly match at once, otherwise the last quarterly match, otherwise the first
// of another frequency. Row resumes after the returned one, so matches passed over are not read:
// with an annual match at 2 and quarterly ones at 4 and 7, it returns 7 and the next search starts
// at 8.
long OECDSelection::Search(size_t start) const {
  const auto& index = catalogue_.SeriesIndex();
  const auto& pairs = catalogue_.Pairs();
  long lastQuarterly = -1, firstOther = -1;
  for (size_t s = start; s < index.size(); ++s) {
    bool match = true;
    int frequency = OECDCatalogue::kNone;
    for (size_t p = index[s].firstPair; p < index[s].firstPair + index[s].pairCount; ++p) {
      const OECDCatalogue::Pair& pair = pairs[p];
      if (pair.dimension < 0 || size_t(pair.dimension) >= filter_.size()) continue;
      if (pair.dimension == 1) frequency = pair.code;
      const int required = filter_[size_t(pair.dimension)];
      if (required != OECDCatalogue::kNone && pair.code != required) {
        match = false;
        break;
      }
    }
    if (!match) continue;
    if (frequency != OECDCatalogue::kNone && frequency == freq_[kMonthly]) return long(s);
    if (frequency != OECDCatalogue::kNone && frequency == freq_[kQuarterly]) lastQuarterly = long(s);
    else if (firstOther < 0) firstOther = long(s);
  }
  return lastQuarterly >= 0 ? lastQuarterly : firstOther;
}

void OECDSelection::ReadObservations(const OECDCatalogue::Series& series) {
  using tinyxml2::XMLElement;
  for (const XMLElement* obs = series.element->FirstChildElement("generic:Obs"); obs != nullptr;
       obs = obs->NextSiblingElement("generic:Obs")) {
    const XMLElement* dimension = obs->FirstChildElement("generic:ObsDimension");
    const XMLElement* value = obs->FirstChildElement("generic:ObsValue");
    const char* period = dimension != nullptr ? dimension->Attribute("value") : nullptr;
    if (period == nullptr) continue;
    const char* text = value != nullptr ? value->Attribute("value") : nullptr;
    double x = missing;
    // A value that is no number is missing, never 0.
    if (text == nullptr || !TextToNumber(text, text + std::strlen(text), x)) x = missing;
    int year = 0, part = 0, f = kAnnual;
    long index = -1;
    // The bare year pattern must come last, since it would also accept the start of "1961-Q3" or
    // "1961-05" as annual. "1961-Q3" gives 4 * 1 + 3 - 1 = 6; a month of 13 leaves the index at -1
    // and is dropped.
    if (std::sscanf(period, "%d-Q%d", &year, &part) == 2) {
      f = kQuarterly;
      if (part >= 1 && part <= 4) index = 4L * (year - kFirstYear) + part - 1;
    } else if (std::sscanf(period, "%d-%d", &year, &part) == 2) {
      f = kMonthly;
      if (part >= 1 && part <= 12) index = 12L * (year - kFirstYear) + part - 1;
    } else if (std::sscanf(period, "%d", &year) == 1) {
      index = year - kFirstYear;
    }
    // Periods the arrays do not cover (before 1960, after this year) are dropped.
    if (year < kFirstYear || year > year_ || index < 0 || size_t(index) >= values_[f].size()) continue;
    // A later observation for the same period overwrites the earlier one, and a missing value
    // still widens the range that Row measures.
    values_[f][size_t(index)] = x;
    low_[f] = std::min(low_[f], index);
    high_[f] = std::max(high_[f], index);
  }
}

void OECDSelection::Comments(const char* area, const std::string& token, std::string lines[2]) const {
  lines[0].clear();
  lines[1].clear();
  if (std::strlen(area) < kCommentLimit) AddPiece(lines[0], area);
  AddPiece(lines[0], token.c_str());
  for (size_t d = 0; d < filter_.size(); ++d) {
    if (filter_[d] == OECDCatalogue::kNone) continue;
    const int label = catalogue_.LabelOf(int(d), filter_[d]);
    if (label == OECDCatalogue::kNone) continue;
    const char* text = catalogue_.Text(label);
    // A label too long for the rest of the first line goes to the second, a later short one may
    // still fit the first, and one that fits neither is left out.
    if (!AddPiece(lines[0], text)) AddPiece(lines[1], text);
  }
}

std::string OECDSelection::Name(const char* area, long r) const {
  std::string name = area;
  TrimTrailing(name);
  name += mapping_.Cell(r, 0);
  std::string suffix = mapping_.Cell(r, 1);
  // The cut falls right after the S, so "SA" and all behind it become "S"; then "IX" loses its I.
  // "IXSA" thus becomes "XS", and area "USA" with "CPI" gives "USACPIXS". Both searches see the
  // cell's own case, as upper-casing comes later.
  if (const size_t sa = suffix.find("SA"); sa != std::string::npos) suffix.resize(sa + 1);
  if (const size_t ix = suffix.find("IX"); ix != std::string::npos) suffix.erase(ix, 1);
  TrimTrailing(name);
  name += suffix;
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() > size_t(kSeriesNameLength)) name.resize(size_t(kSeriesNameLength));
  return name;
}

void OECDSelection::Write(OECDFile& file, const std::string& name, const std::string lines[2], int f) {
  ZOTACore& core = file.Core();
  core.DirectSetPosition(0);
  ZOTAFILE::Direct& d = core.direct;
  CopyField(d.name, sizeof d.name, name.c_str());
  DATEINFO from;
  from.dateClass = kCalendarPerYear;
  from.periods = kPerYear[f];
  from.startYear = kFirstYear;
  from.startPeriod = 1;
  from.startDay = 1;
  // low_ counts from 0 and the relative date from 1: quarterly index 6 is passed as 7, the third
  // quarter of 1961.
  DATEINFO::DateBaseSetRelative(int32_t(low_[f] + 1), &from, &d.dates);
  d.commentCount = kMaxComments;
  for (int k = 0; k < kMaxComments; ++k) {
    std::memset(d.comments[k], 0, sizeof d.comments[k]);
    std::memcpy(d.comments[k], lines[k].data(), std::min(lines[k].size(), size_t(kCommentLength)));
  }
  d.changed = true;
  // Saves just the covered stretch; periods inside it without an observation keep the missing
  // value from Row's fill.
  core.DataSave(high_[f] - low_[f] + 1, values_[f].data() + low_[f]);
}

void OECDSelection::Row(long r, const std::string& token) {
  const auto& index = catalogue_.SeriesIndex();
  for (size_t i = 0; i < kOECDAreas.size(); ++i) {
    // The exception may leave the row half done; nothing reaches the folder, as files are put in
    // place only by Finish.
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed) != 0) throw int(1);
    const OECDArea& area = kOECDAreas[i];
    for (int f = 0; f < 3; ++f) {
      // Without this reset, values of the previous area would leak into this series. The starting
      // bounds give an untouched frequency a span of -100000, which fails the tests below.
      std::fill(values_[f].begin(), values_[f].end(), missing);
      low_[f] = 99999;
      high_[f] = -1;
    }
    bool took = false;
    if (SetFilter(area.code, r)) {
      for (long s = Search(0); s >= 0; s = Search(size_t(s) + 1)) {
        took = true;
        ReadObservations(index[size_t(s)]);
      }
    }
    if (!took) continue;
    int f = -1;
    // One frequency is kept, the finest with enough span: at least 14 months, 10 quarters or 2
    // years, counting both the first and the last period. Months from index 0 to 12 differ by 12
    // and so are not enough.
    if (high_[kMonthly] - low_[kMonthly] > 12) f = kMonthly;
    else if (high_[kQuarterly] - low_[kQuarterly] > 8) f = kQuarterly;
    else if (high_[kAnnual] - low_[kAnnual] > 0) f = kAnnual;
    if (f < 0) continue;
    OECDFile* target = area.aggregate ? output_.Aggregates() : output_.AreaFile(i);
    // Such a series is left out of the summary file too, whereas a country whose own file was
    // refused still goes there.
    if (area.aggregate && target == nullptr) continue;  // no aggregates' file this run
    std::string lines[2];
    Comments(area.code, token, lines);
    const std::string name = Name(area.code, r);
    Write(output_.All(), name, lines, f);
    if (target != nullptr) Write(*target, name, lines, f);
  }
}

}  // namespace zota
