// Decoding recorded graphs: the operands of each operation into the values the player takes.
// Counts read from a binary stream are bounded by the bytes left (each element takes at least
// its smallest size), and the JSON form draws what its arrays hold, whatever a count says.
#include "graphics/graph_decoder.h"

#include <algorithm>

#include "graphics/graph_ops.h"
#include "graphics/recorder.h"

namespace zota {

// Points are read in order into the slot of their name, stopping at the first that cannot be read.
// Slots from that one on are not filled in, so callers use the array only when this returns true.
bool GraphDecoder::ReadPoints(int count, VPOINT* points, const char* const* names) {
  for (int i = 0; i < count; ++i) {
    if (!in_->Point(names[i], points[i])) return false;
  }
  return true;
}

namespace {
// The order of names in each of these tables is the order of reading, and a point lands at its
// name's index: with kBox, p[0] is TL and p[1] is BR. The count passed to ReadPoints must not
// exceed the length of the table.
const char* const kOne[] = {nullptr};
const char* const kLine[] = {"from", "to"};
const char* const kBox[] = {"TL", "BR"};
const char* const kPolygon[] = {"v0", "v1", "v2", "v3"};
// Shared by DoViewportShrink and Copy, so playing and copying read the six coefficients in the
// same order.
const char* const kShrink[] = {"a", "b", "c", "d", "e", "f"};
}  // namespace

// All six coefficients are read before the player is touched, so a failed read leaves the viewport
// as it was and never composes half a transform.
void GraphDecoder::DoViewportShrink() {
  double v[6];
  for (int i = 0; i < 6; ++i) {
    if (!in_->Fraction(kShrink[i], v[i])) return;
  }
  player->ViewportCompose({v[0], v[1], v[2], v[3], v[4], v[5]});
}

void GraphDecoder::DoSetMode() {
  // Applied in both forms, so a portrait graph plays the same in each.
  int portrait;
  if (in_->Word("Portrait", portrait)) player->ViewMode(portrait);
}

void GraphDecoder::DoMoveTo() {
  VPOINT p;
  if (ReadPoints(1, &p, kOne)) player->MoveTo(p);
}

void GraphDecoder::DoLineTo() {
  VPOINT p;
  if (ReadPoints(1, &p, kOne)) player->LineTo(p);
}

void GraphDecoder::DoDotAt() {
  VPOINT p;
  if (ReadPoints(1, &p, kOne)) player->DotAt(p);
}

void GraphDecoder::DoSymbolAt() {
  VPOINT p;
  if (ReadPoints(1, &p, kOne)) player->SymbolDraw(p);
}

void GraphDecoder::DoHairLine() {
  VPOINT p[2];
  if (ReadPoints(2, p, kLine)) PlayHairLine(p[0], p[1]);
}

void GraphDecoder::DoPaintBox() {
  VPOINT p[2];
  if (ReadPoints(2, p, kBox)) player->PaintBox(p, 0);
}

void GraphDecoder::DoShadeBox() {
  VPOINT p[2];
  if (ReadPoints(2, p, kBox)) PlayShadeBox(p);
}

void GraphDecoder::DoPaintPolygon() {
  VPOINT p[4];
  if (ReadPoints(4, p, kPolygon)) player->PaintPolygon(p);
}

void GraphDecoder::DoFontSize() {
  int v;
  if (in_->Scalar(v)) player->FontSetSize(short(v));
}

// The order within the condition matters: bold is read first and italics only after it succeeds.
// The style is set only with both in hand.
void GraphDecoder::DoFontStyle() {
  int bold, italic;
  if (in_->Short("bold", bold) && in_->Short("italics", italic)) player->FontSetStyle(bold, italic);
}

void GraphDecoder::DoFontOrientation() {
  int v;
  if (in_->Scalar(v)) player->FontSetOrientation(ORIENTATION(v));
}

void GraphDecoder::DoSetHeaviness() {
  int v;
  if (in_->Scalar(v)) player->SetHeaviness(v);
}

void GraphDecoder::DoSymbolSetDot() {
  int v;
  if (in_->Scalar(v)) player->SymbolSetDot(short(v));
}

// Operands are taken in the order horizontal justification, vertical justification, point, text.
// Each is read only if the one before it succeeded, and nothing is drawn from a partial set.
void GraphDecoder::DoDrawString() {
  int h, v;
  VPOINT at;
  std::string text;
  if (in_->Short("hjust", h) && in_->Short("vjust", v) && in_->Point(nullptr, at) &&
      in_->Text("string", text)) {
    PlayDrawString(text, short(h), short(v), at);
  }
}

// Only the frame number is an operand. The fill and colour mode come from the decoder's own
// settings, so the same recorded operation can be drawn differently as those change.
void GraphDecoder::DoDrawFrame() {
  int frame;
  if (in_->Scalar(frame)) player->DoDrawFrame(frame, backgroundFill, colourMode);
}

bool GraphDecoder::Read(VAxisInitRecord& r) {
  return in_->Font(r.font) && in_->Named("position", SCALEPOSITION(), r.position) &&
         in_->Named("style", TICKSTYLE(), r.tickStyle) &&
         in_->Short("standardize", r.standardize) && in_->Text("minValue", r.lowest) &&
         in_->Text("maxValue", r.highest);
}

void GraphDecoder::DoVerticalAxisInitialize() {
  VAxisInitRecord r;
  if (Read(r)) player->PlayVAxisInit(r);
}

// Texts are appended to out, not assigned. On failure, those read before the bad one stay there,
// so callers must drop the whole record when this returns false.
bool GraphDecoder::ReadTexts(const char* name, int count, std::vector<std::string>& out) {
  OperandReader& in = *in_;
  if (in.binary) {
    // Every text takes at least its zero byte: a count beyond the bytes left is damage.
    if (count > in.BytesLeft()) {
      in.Damaged();
      return false;
    }
  } else {
    // The texts drawn are those the array holds, whatever the count says.
    count = int(std::min<long>(std::max(count, 0), in.Size(name)));
  }
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!in.Enter(name, i)) return false;
    // The result is held until after Leave, so the reader steps back out of the element whether or
    // not its text could be read.
    const bool ok = in.Text(nullptr, text);
    in.Leave();
    if (!ok) return false;
    out.push_back(std::move(text));
  }
  return true;
}

// One reader serves four operations, split two ways. Horizontal or vertical decides whether the
// binary form holds a scale type; automatic or user decides what follows the ticks: a run of
// labels with an interval count, or a list of places each with its own label.
bool GraphDecoder::Read(int code, AxisRecord& r) {
  OperandReader& in = *in_;
  const bool automatic = code == gop::kVAxisDraw || code == gop::kHAxisDraw;
  const bool horizontal = code == gop::kHAxisDraw || code == gop::kHAxisDrawUser;
  int n = -1;
  if (!in.Font(r.font)) return false;
  // The binary form holds a scale type for horizontal axes only, while the JSON form names one for
  // vertical axes too. For a binary vertical axis r.scaleType keeps its initial value, and trying
  // to read it would take the bytes of the next operand.
  if ((horizontal || !in.binary) && !in.Named("type", SCALETYPE(), r.scaleType)) return false;
  if (automatic && !in.Short("categories", n)) return false;
  if (!in.Named("where", SCALEPOSITION(), r.position) || !in.Named("what", TICKSTYLE(), r.tickStyle))
    return false;
  if (automatic && (!in.Text("minString", r.first) || !in.Text("maxString", r.last))) return false;
  // The start and length of the band are present only when the position says the axis covers part
  // of the scale; otherwise the next operand follows at once.
  if (scale::IsPartial(r.position) &&
      (!in.Fraction("base", r.bandStart) || !in.Fraction("range", r.bandLength))) {
    return false;
  }
  if (automatic) {
    // One label more than intervals; the JSON form draws those its array holds.
    const long labels = in.binary ? long(n) + 1 : in.Size("strings");
    // The clamp is made on a long before narrowing to int, and turns a negative count into no
    // labels. A binary count of 4 intervals reads 5 labels; a count of -1 reads none.
    if (!ReadTexts("strings", int(std::clamp(labels, 0L, 65536L)), r.labels)) return false;
    // In the JSON form the intervals cannot outrun the labels actually read: 6 categories with 5
    // strings gives 4 intervals. With no strings at all the result is -1 or less, so users of the
    // record must accept a negative count.
    r.intervals = in.binary ? n : std::min<long>(n, long(r.labels.size()) - 1);
    if (in.binary) {
      if (!in.Short(nullptr, r.zero)) return false;
      // A value of -1 means no place follows, and the record ends there. Any other value is
      // followed by the place, stored as a coordinate in the binary form and as a fraction in the
      // JSON form.
      return r.zero == -1 || in.Coordinate(nullptr, r.zeroAt);
    }
    if (!in.Short("axis", r.zero)) return false;
    return r.zero == -1 || in.Fraction("axisAt", r.zeroAt);
  }
  if (in.binary) {
    // No count is stored for this list. A short comes before each place and label, and -1 in its
    // position ends the list, so the loop stops only at that mark or at a read that fails.
    for (;;) {
      int more;
      if (!in.Short(nullptr, more)) return false;
      if (more == -1) return true;
      double place;
      std::string label;
      if (!in.Coordinate(nullptr, place) || !in.Text(nullptr, label)) return false;
      r.places.push_back(place);
      r.labels.push_back(std::move(label));
    }
  }
  if (!ReadTexts("strings", int(std::min(in.Size("strings"), 65536L)), r.labels)) return false;
  const long values = in.Size("values");
  // Places are matched to labels by index, and one is added for each label so that both vectors
  // end with the same length. With 4 labels and 3 values the fourth label is placed at 0; values
  // beyond the last label are not read.
  for (size_t i = 0; i < r.labels.size(); ++i) {
    double place = 0;
    if (long(i) < values) {
      in.Enter("values", long(i));
      const bool ok = in.Fraction(nullptr, place);
      in.Leave();
      if (!ok) return false;
    }
    r.places.push_back(place);
  }
  return true;
}

void GraphDecoder::DoAxisLabeling(int code) {
  AxisRecord r;
  if (Read(code, r)) player->PlayAxis(code, r);
}

// The vertical labels carry a position and two texts, the second going to rightText. The other
// outer labels carry one text, and their position and rightText are left at their initial values.
bool GraphDecoder::Read(int code, OuterLabelRecord& r) {
  OperandReader& in = *in_;
  if (!in.Font(r.font)) return false;
  if (code == gop::kVLabels) {
    return in.Named("position", SCALEPOSITION(), r.position) && in.Text("vlabel", r.text) &&
           in.Text("ovlabel", r.rightText);
  }
  return in.Text("label", r.text);
}

void GraphDecoder::DoOuterLabel(int code) {
  OuterLabelRecord r;
  if (Read(code, r)) player->PlayOuterLabel(code, r, headersOff);
}

bool GraphDecoder::Read(StringAxisRecord& r) {
  OperandReader& in = *in_;
  int count;
  if (!in.Font(r.font) || !in.Named("type", SCALETYPE(), r.scaleType) ||
      !in.Named("pos", SCALEPOSITION(), r.position) || !in.Named("ticks", TICKSTYLE(), r.tickStyle) ||
      !in.Short("centered", r.centred) || !in.Short("cells", r.cells) || !in.Short("count", count)) {
    return false;
  }
  // Keeps the low 16 bits as a signed number, so 65535 is taken as -1 whichever form it was read
  // from.
  r.cells = int16_t(r.cells);
  return ReadTexts("strings", count, r.labels);
}

void GraphDecoder::DoHorizontalAxisStrings() {
  StringAxisRecord r;
  if (Read(r)) player->PlayStringAxis(r);
}

bool GraphDecoder::Read(MatrixLabelRecord& r) {
  OperandReader& in = *in_;
  int rows, columns, rotate = 0;
  if (!in.Font(r.font) || !in.Short("vcount", rows) || !in.Short("vcells", r.rowCells)) return false;
  if (in.binary) {
    if (!in.Short(nullptr, r.rowPosition)) return false;
  } else {
    if (!in.Named("vpos", SCALEPOSITION(), r.rowPosition) || !in.Short("vrotate", rotate)) return false;
    // The JSON form gives the rotation as a number of its own, while the binary form's position is
    // taken whole. Setting the flag here lets the player and the recorder look for rotation in one
    // place, whatever the source.
    if (rotate != 0) r.rowPosition |= scale::kRotated;
  }
  if (!in.Short("hcount", columns) || !in.Short("hcells", r.columnCells) ||
      !in.Named("hpos", SCALEPOSITION(), r.columnPosition)) {
    return false;
  }
  r.rowCells = int16_t(r.rowCells);
  r.columnCells = int16_t(r.columnCells);
  // Both counts come before either list, and the row labels must be read before the column labels.
  // A binary stream has nothing between the lists, so the row count alone fixes where the column
  // labels begin.
  return ReadTexts("vstrings", rows, r.rowLabels) && ReadTexts("hstrings", columns, r.columnLabels);
}

void GraphDecoder::DoMatrixLabeling() {
  MatrixLabelRecord r;
  if (Read(r)) player->PlayMatrixLabels(r);
}

}  // namespace zota

namespace zota {

// Fills one style and one vector of points per series, so styles[s] belongs to series[s]. Each
// point carries its own entry number, so a series may skip entries. Expects r.n to be zero or
// more, which Read ensures before calling.
bool GraphDecoder::ReadSeries(TSFamilyRecord& r) {
  OperandReader& in = *in_;
  if (in.binary) {
    // Each series takes at least its style and end mark: 6 bytes.
    if (r.n * 6 > in.BytesLeft()) {
      in.Damaged();
      return false;
    }
  } else {
    r.n = std::min(r.n, in.Size("series"));
  }
  r.series.resize(size_t(r.n));
  for (long s = 0; s < r.n; ++s) {
    int style;
    if (!in.Enter("series", s)) return false;
    if (!in.Short("mapping", style)) return false;
    r.styles.push_back(style);
    std::vector<TSPoint>& points = r.series[size_t(s)];
    // A value of -1 stands for an unknown length: the binary form runs on until a negative entry
    // number closes the series, while the JSON form stops after the elements its array holds.
    const long held = in.binary ? -1 : in.Size("data");
    for (long i = 0; held < 0 || i < held; ++i) {
      TSPoint p;
      if (!in.Enter("data", i) || !in.Long("entry", p.entry)) return false;
      if (in.binary && p.entry < 0) break;
      const bool ok = in.Coordinate("ymap", p.position);
      in.Leave();
      if (!ok) return false;
      points.push_back(p);
    }
    in.Leave();
  }
  return true;
}

// Unlike ReadSeries, the data is grouped by entry: first the styles of all series, then for each
// entry the bars drawn there, each naming its series.
bool GraphDecoder::ReadBars(TSFamilyRecord& r) {
  OperandReader& in = *in_;
  // The range includes both ends: 3 to 7 is 5 entries. A last entry before the first gives none,
  // which keeps the size checks and the loop below from working with a negative number.
  const long entries = r.last >= r.first ? r.last - r.first + 1 : 0;
  if (in.binary) {
    // Each series takes its style number and each entry its end mark: 2 bytes.
    if (r.n * 2 + entries * 2 > in.BytesLeft()) {
      in.Damaged();
      return false;
    }
  } else {
    // One element per entry: a range longer than the array is damage, not a loop to run.
    if (entries > 0 && in.Size("data") < entries) return false;
    r.n = std::min(r.n, in.Size("mappings"));
  }
  for (long s = 0; s < r.n; ++s) {
    int style;
    if (!in.Enter("mappings", s)) return false;
    const bool ok = in.Short(nullptr, style);
    in.Leave();
    if (!ok) return false;
    r.styles.push_back(style);
  }
  for (long t = 0; t < entries; ++t) {
    // The vector is added before its bars are read, so an entry without bars still keeps its place
    // and index t stands for entry r.first + t. The reference stays valid because r.entries does
    // not grow again until the next turn.
    std::vector<TSBar>& bars = r.entries.emplace_back();
    if (!in.Enter("data", t)) return false;
    const long held = in.binary ? -1 : in.Size(nullptr);
    for (long i = 0; held < 0 || i < held; ++i) {
      TSBar b;
      if (!in.Enter(nullptr, i) || !in.Short("mapping", b.series)) return false;
      if (in.binary && b.series < 0) break;
      const bool ok = in.Coordinate("value", b.position);
      in.Leave();
      if (!ok) return false;
      bars.push_back(b);
    }
    in.Leave();
  }
  return true;
}

// Mode and base are stored here as recorded. Playback adjusts them later in ToPlay, while Copy
// writes them out unchanged, so no adjustment for playing belongs in this method.
bool GraphDecoder::Read(int code, TSFamilyRecord& r) {
  OperandReader& in = *in_;
  int n;
  if (!in.Short("number", n) || !in.Long("start", r.first) || !in.Long("end", r.last) ||
      !in.Named("style", LINESTYLE(), r.lineStyle) || !in.Named("mode", GENERALMODE(), r.mode) ||
      !in.Named("modifier", BARTYPE(), r.barType) || !in.Fraction("zeroAt", r.base)) {
    return false;
  }
  // A negative count is treated as no series, which the size calculations and the resize in the
  // two readers rely on.
  r.n = std::max(n, 0);
  return code == gop::kTSFamily1 ? ReadSeries(r) : ReadBars(r);
}

// The record kept for the current operation, or null when records are not kept; only the
// JSON form, whose operands the next operation passes over unread.
template <class Record>
GraphDecoder::Kept<Record>* GraphDecoder::Decoded(std::map<long, Kept<Record>>& kept) {
  if (!Keeping()) return nullptr;
  auto found = kept.find(operation_);
  return found != kept.end() ? &found->second : nullptr;
}

// The current operation's record as this playback plays it: kept from an earlier playback
// or read now, with the playback's mode and the baseline (the record's member `base`) taken
// from the values recorded; null when it cannot be read.
template <class Record, class ReadRecord>
Record* GraphDecoder::ToPlay(std::map<long, Kept<Record>>& kept, Kept<Record>& fresh,
                             double Record::*base, ReadRecord read) {
  // The caller owns fresh, and the pointer returned may point into it, so fresh must outlive its
  // use. When records are kept, fresh is moved into the map instead and the pointer refers to the
  // map's element, which std::map does not move when others are added.
  Kept<Record>* k = Decoded(kept);
  if (k == nullptr) {
    // A record that fails to read is not stored, so a later playback tries to read it again.
    if (!read(fresh.record)) return nullptr;
    // The recorded mode and baseline are set aside before the lines below overwrite them in the
    // record. Without these copies a second playback would start from the values adjusted for the
    // first.
    fresh.mode = fresh.record.mode;
    fresh.base = fresh.record.*base;
    k = Keeping() ? &kept.emplace(operation_, std::move(fresh)).first->second : &fresh;
  }
  // Worked out anew for each playback from the values set aside. A recorded baseline of -0.2 is
  // played as 0, while k->base remains -0.2.
  k->record.mode = PlayMode(k->mode);
  k->record.*base = std::max(k->base, 0.0);
  return &k->record;
}

// Both family operations share one map, keyed by the operation's position and not by its code. The
// lambda carries the code so that a record not yet kept is read in the right layout.
void GraphDecoder::DoTSFamily(int code) {
  Kept<TSFamilyRecord> fresh;
  TSFamilyRecord* r = ToPlay(families_, fresh, &TSFamilyRecord::base,
                             [&](TSFamilyRecord& record) { return Read(code, record); });
  if (r == nullptr) return;
  if (code == gop::kTSFamily1) player->DoTSFamily1(*r); else player->DoTSFamily2(*r);
}

bool GraphDecoder::Read(ScatterRecord& r) {
  OperandReader& in = *in_;
  int pairs;
  if (!in.Named("style", SCATTERSTYLE(), r.style) || !in.Named("mode", GENERALMODE(), r.mode) ||
      !in.Long("pts", r.entries) || !in.Short("pairs", pairs)) {
    return false;
  }
  // The baseline is stored only for the styles that use one. For the others r.zero keeps its
  // initial value and the pairs follow directly.
  if (scale::HasBaseline(r.style) && !in.Fraction("zero", r.zero)) return false;
  if (in.binary) {
    // Each pair takes at least its style number and end marker: 4 bytes.
    if (long(std::max(pairs, 0)) * 4 > in.BytesLeft()) {
      in.Damaged();
      return false;
    }
  } else {
    // The JSON count is first cut to a signed 16-bit number, so 65535 becomes -1 and the loop
    // below does not run. Otherwise the smaller of the count and the array's size is used.
    pairs = int(std::min<long>(int16_t(pairs), in.Size("xydata")));
  }
  for (int i = 0; i < pairs; ++i) {
    int style;
    if (!in.Enter("xydata", i) || !in.Short("mapping", style)) return false;
    r.styles.push_back(style);
    std::vector<ScatterMark>& marks = r.pairs.emplace_back();
    const long held = in.binary ? -1 : in.Size("data");
    // In the binary form a marker precedes each entry: 0 ends the pair, a negative one is an entry
    // with no point, and a positive one is followed by a point. Markers 1, -1, 1, 0 give three
    // marks, the second empty. In the JSON form the marker stays 1 and the array's size ends the
    // loop.
    for (long k = 0; held < 0 || k < held; ++k) {
      int marker = 1;
      if (in.binary) {
        if (!in.Short(nullptr, marker)) return false;
        if (marker == 0) break;
        if (marker < 0) {
          // The empty mark holds the entry's place, so the marks after it keep their index.
          marks.push_back(ScatterMark{});  // an entry without a point
          continue;
        }
      }
      ScatterMark m{true, {}};
      if (!in.Enter("data", k)) return false;
      const bool ok = in.Point(nullptr, m.at);
      in.Leave();
      if (!ok) return false;
      marks.push_back(m);
    }
    in.Leave();
  }
  return true;
}

void GraphDecoder::DoScatter() {
  Kept<ScatterRecord> fresh;
  ScatterRecord* r = ToPlay(scatters_, fresh, &ScatterRecord::zero,
                            [&](ScatterRecord& record) { return Read(record); });
  if (r != nullptr) player->DoScatter(*r);
}

// The two forms order their operands differently: the binary form has the font and count first,
// while the JSON form has the position first and may stop there. A true result therefore does not
// mean that the font was read.
bool GraphDecoder::Read(LegendRecord& r) {
  OperandReader& in = *in_;
  int count = 0;
  if (in.binary) {
    if (!in.Font(r.font) || !in.Short(nullptr, count) || !in.Short(nullptr, r.position) ||
        !in.Short(nullptr, r.mode) || !in.Short(nullptr, r.box) || !in.Fraction(nullptr, r.height) ||
        !in.Fraction(nullptr, r.width)) {
      return false;
    }
    // Each entry takes at least 5 bytes.
    if (long(std::max(count, 0)) * 5 > in.BytesLeft()) {
      in.Damaged();
      return false;
    }
  } else {
    if (!in.Named("position", KEYPOSITION(), r.position)) return false;
    if (r.position == scale::kKeyNone) return true;  // no key: the rest is not read
    if (!in.Font(r.font) || !in.Named("mode", GENERALMODE(), r.mode) || !in.Short("box", r.box) ||
        !in.Fraction("height", r.height) || !in.Fraction("width", r.width)) {
      return false;
    }
    // The number of entries comes from the array itself, as this form reads no separate count, and
    // is held to the largest signed 16-bit value.
    count = int(std::min(in.Size("keys"), 32767L));
  }
  for (int i = 0; i < count; ++i) {
    int style, rep;
    std::string label;
    if (!in.Enter("keys", i) || !in.Short("symbol", style) || !in.Named("rep", KEYREP(), rep) ||
        !in.Text("string", label)) {
      return false;
    }
    in.Leave();
    // The three vectors grow together and only after the whole entry was read, so one index finds
    // the style, representation and label of the same entry.
    r.styles.push_back(style);
    r.reps.push_back(rep);
    r.labels.push_back(std::move(label));
  }
  return true;
}

void GraphDecoder::DoLegend() {
  LegendRecord r;
  if (!Read(r)) return;
  // A JSON key without a position leaves the font alone.
  if (!in_->binary && r.position == scale::kKeyNone) return;
  // The mode is adjusted here and not in Read, so that Copy still writes the one recorded.
  r.mode = PlayMode(r.mode);
  player->ApplyFont(r.font);
  // The record is handed over by move and must not be used after this call.
  player->PlayLegend(std::move(r));
}

bool GraphDecoder::Read(PlacedTextRecord& r) {
  OperandReader& in = *in_;
  if (!in.Font(r.font) || !in.Short("just", r.jux) || !in.Point(nullptr, r.at) || !in.Text("s", r.text))
    return false;
  // Only the JSON number is cut to a signed 16-bit value here, so 65535 becomes -1; the binary
  // value is used as Short gave it.
  if (!in.binary) r.jux = int16_t(r.jux);
  return true;
}

void GraphDecoder::DoPlaceText() {
  PlacedTextRecord r;
  if (Read(r)) player->DoPlaceText(r);
}

bool GraphDecoder::Read(TSAxisRecord& r) {
  OperandReader& in = *in_;
  if (!in.Font(r.font) || !in.Short("ticks", r.ticks) || !in.Long("start", r.first) ||
      !in.Long("end", r.last)) {
    return false;
  }
  // The JSON calendar is read in one call, mapped days included. The binary form gives its date
  // class first, and that decides which layout follows.
  if (!in.binary) return in.Calendar("basedate", r.calendar, r.mapDays);
  int dateClass;
  if (!in.Short(nullptr, dateClass)) return false;
  r.calendar.dateClass = uint16_t(dateClass);
  // A calendar that is not mapped is read by the reader. A mapped one continues below as a count
  // followed by that many day numbers.
  if (dateClass != kCalendarMapped) return in.Calendar(nullptr, r.calendar, r.mapDays);
  long m;
  if (!in.Long(nullptr, m)) return false;
  // Each day number takes four bytes: a count beyond the bytes left is damage.
  if (m < 0 || m > in.BytesLeft() / 4) {
    in.Damaged();
    return false;
  }
  r.mapDays.resize(size_t(m));
  for (double& day : r.mapDays) {
    long value;
    if (!in.Long(nullptr, value)) return false;
    day = double(value);
  }
  return true;
}

void GraphDecoder::DoTimeSeriesAxisLabeling() {
  TSAxisRecord r;
  if (Read(r)) PlayTSAxis(r);
}

// Shading is kept flat, two numbers to a run: runs 3 to 7 and 10 to 12 become 3, 7, 10, 12. Grid
// lines are single entry numbers.
bool GraphDecoder::Read(TSHighlightsRecord& r) {
  OperandReader& in = *in_;
  if (in.binary) {
    for (;;) {
      long a, e;
      if (!in.Long(nullptr, a)) return false;
      // A negative start closes the shading list and has no end number after it, so it must be
      // tested before the end is read. The next number already belongs to the grid list, which a
      // negative number closes in the same way.
      if (a < 0) break;
      if (!in.Long(nullptr, e)) return false;
      r.shading.insert(r.shading.end(), {int(a), int(e)});
    }
    for (;;) {
      long index;
      if (!in.Long(nullptr, index)) return false;
      if (index < 0) return true;
      r.grid.push_back(int(index));
    }
  }
  const long runs = in.Size("shading"), lines = in.Size("grid");
  for (long i = 0; i < runs; ++i) {
    long a, e;
    if (!in.Enter("shading", i) || !in.Long("start", a) || !in.Long("end", e)) return false;
    in.Leave();
    r.shading.insert(r.shading.end(), {int(a), int(e)});
  }
  for (long i = 0; i < lines; ++i) {
    long index;
    if (!in.Enter("grid", i)) return false;
    const bool ok = in.Long(nullptr, index);
    in.Leave();
    if (!ok) return false;
    r.grid.push_back(int(index));
  }
  return true;
}

void GraphDecoder::DoGridAndShading() {
  TSHighlightsRecord r;
  if (Read(r)) player->DoGridAndShading(r.shading, r.grid);
}

}  // namespace zota

namespace zota {

// The settings and size are members of the decoder and not operations, so they are handed to the
// recorder directly before the operations are replayed into it from the beginning. Copying stops
// at the end of the graph or at a second header.
void GraphDecoder::CopyTo(GraphRecorder& out) {
  out.colourMode = colourMode;
  out.gridStyle = gridStyle;
  out.shadeStyle = shadeStyle;
  out.backgroundFill = backgroundFill;
  out.Initialize(width, height);
  in_->Rewind();
  for (;;) {
    const int code = in_->Next();
    if (code == gop::kEnd || !Copy(code, out)) break;
  }
}

// Adds the graph to a recorder already in use: its settings are left alone and Initialize is not
// called. The caller must have chosen the target viewport beforehand, and it is current again on
// return, since the save here is matched by the last restore.
void GraphDecoder::CopyIntoViewport(GraphRecorder& out) {
  in_->Rewind();
  out.VPSave();
  // The graph's own viewports stay inside the one it is given: a graph ends with the
  // viewport it chose still pushed, and no pop may reach below the given one. The page's
  // orientation is the page's.
  long depth = 0;
  for (;;) {
    const int code = in_->Next();
    if (code == gop::kEnd) break;
    if (code == gop::kViewMode) continue;
    if (code == gop::kViewportPop && depth == 0) continue;
    // Counts the graph's own pushes still open. For push, push, pop, pop, pop the depth goes 1, 2,
    // 1, 0 and the last pop is skipped above, as it would undo the save made for the caller.
    depth += code == gop::kViewportPush ? 1 : code == gop::kViewportPop ? -1 : 0;
    if (!Copy(code, out)) break;
  }
  // Closes what the graph left open, also when the loop ended early at a second header. Only then
  // does the restore below match the first save.
  for (; depth > 0; --depth) out.VPRestore();
  out.VPRestore();
}

// One operation read and written again; false when the copy is to end (a second graph).
bool GraphDecoder::Copy(int code, GraphRecorder& out) {
  VPOINT p[4];
  int a = 0, b = 0;
  switch (code) {
    case gop::kStartItem: out.BeginGraphSegment(); break;
    case gop::kEndItem: out.EndGraphSegment(); break;
    case gop::kViewportPush: out.VPSave(); break;
    case gop::kViewportPop: out.VPRestore(); break;
    case gop::kViewportToWork: out.ShrinkToWork(); break;
    case gop::kLineDone: out.LineDone(); break;
    case gop::kRestoreStandard: out.RestoreGraphSettings(); break;
    case gop::kAxesDone: out.AxesAreDone(); break;
    case gop::kHeadersDone: out.OuterLabelsDone(); break;
    case gop::kViewportShrink: {
      double v[6];
      for (int i = 0; i < 6; ++i) {
        // Coefficients that cannot be read drop this one operation; returning true lets the copy
        // go on with the next. The other cases treat unreadable operands in the same way.
        if (!in_->Fraction(kShrink[i], v[i])) return true;
      }
      const AFFINE m{v[0], v[1], v[2], v[3], v[4], v[5]};
      out.VPShrink(&m);
      break;
    }
    case gop::kViewMode:
      if (in_->Word("Portrait", a)) out.SetViewMode(a);
      break;
    case gop::kMoveTo:
    case gop::kLineTo:
    case gop::kDotAt:
    case gop::kSymbolAt:
      // These four operations have the same single point as operand, so it is read once and the
      // code then picks the call.
      if (!ReadPoints(1, p, kOne)) break;
      if (code == gop::kMoveTo) out.MoveTo(p[0].x, p[0].y);
      if (code == gop::kLineTo) out.LineTo(p[0].x, p[0].y);
      if (code == gop::kDotAt) out.DotAt(p[0].x, p[0].y);
      if (code == gop::kSymbolAt) out.DrawSymbol(p[0].x, p[0].y);
      break;
    case gop::kHairLine:
      if (ReadPoints(2, p, kLine)) out.HairLine(p[0].x, p[0].y, p[1].x, p[1].y);
      break;
    case gop::kPaintBox:
    case gop::kShadeBox:
      if (!ReadPoints(2, p, kBox)) break;
      if (code == gop::kPaintBox) out.PaintBox(p[0].x, p[0].y, p[1].x, p[1].y);
      else out.ShadeBox(p[0].x, p[0].y, p[1].x, p[1].y);
      break;
    case gop::kPaintPolygon:
      if (ReadPoints(4, p, kPolygon))
        out.PaintPolygon(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
      break;
    case gop::kFontSize: if (in_->Scalar(a)) out.FontSize(short(a)); break;
    case gop::kFontOrientation: if (in_->Scalar(a)) out.SetOrientation(ORIENTATION(a)); break;
    case gop::kSetHeaviness: if (in_->Scalar(a)) out.SetHeaviness(a); break;
    case gop::kSymbolNo: if (in_->Scalar(a)) out.SetSymbolNumber(short(a)); break;
    case gop::kSymbolColor: if (in_->Scalar(a)) out.SetSymbolColor(short(a)); break;
    case gop::kSymbolSetDot: if (in_->Scalar(a)) out.SetSymbolDot(a); break;
    case gop::kFontSelect: if (in_->Scalar(a)) out.FontSelect(short(a)); break;
    case gop::kGraphFrame: if (in_->Scalar(a)) out.SetGraphFrame(a); break;
    case gop::kFontStyle:
      if (in_->Short("bold", a) && in_->Short("italics", b)) out.SetStyle(a, b);
      break;
    case gop::kDrawString: {
      std::string text;
      if (in_->Short("hjust", a) && in_->Short("vjust", b) && in_->Point(nullptr, p[0]) &&
          in_->Text("string", text)) {
        out.DrawString(text.c_str(), JUSTIFY(a), JUSTIFY(b), p[0].x, p[0].y);
      }
      break;
    }
    // From here on the records pass through the same Read overloads as playback, then straight to
    // the recorder without PlayMode or the baseline limit, so the copy keeps the recorded values.
    // The braces are required: C++ does not let a switch jump past an initialized variable into a
    // later case.
    case gop::kVAxisInit: { VAxisInitRecord r; if (Read(r)) out.WriteVAxisInit(r); break; }
    case gop::kVAxisDraw:
    case gop::kHAxisDraw:
    case gop::kVAxisDrawUser:
    case gop::kHAxisDrawUser: { AxisRecord r; if (Read(code, r)) out.WriteAxis(code, r); break; }
    case gop::kHeader:
    case gop::kSubheader:
    case gop::kFooter:
    case gop::kHLabel:
    case gop::kVLabels: { OuterLabelRecord r; if (Read(code, r)) out.WriteOuterLabel(code, r); break; }
    case gop::kHAxisStrings: { StringAxisRecord r; if (Read(r)) out.WriteStringAxis(r); break; }
    case gop::kMatrixLabels: { MatrixLabelRecord r; if (Read(r)) out.WriteMatrixLabels(r); break; }
    case gop::kTSFamily1:
    case gop::kTSFamily2: { TSFamilyRecord r; if (Read(code, r)) out.WriteTSFamily(code, r); break; }
    case gop::kScatter: { ScatterRecord r; if (Read(r)) out.WriteScatter(r); break; }
    case gop::kLegendDraw: { LegendRecord r; if (Read(r)) out.WriteLegend(r); break; }
    case gop::kTextPlace: { PlacedTextRecord r; if (Read(r)) out.WritePlacedText(r); break; }
    case gop::kTSAxis: { TSAxisRecord r; if (Read(r)) out.WriteTSAxis(r); break; }
    case gop::kTSHighlights: { TSHighlightsRecord r; if (Read(r)) out.WriteTSHighlights(r); break; }
    // The only case that returns false, which ends the loops in CopyTo and CopyIntoViewport; what
    // was copied before it stays.
    case gop::kSecondHeader: return false;
    default: break;  // unused, never recorded, or an unknown JSON name
  }
  return true;
}

}  // namespace zota
