// GRPARM(options) role size ...: the graph parameters every later graph uses (fonts of the
// text roles, default size and orientation, colours or patterns, background, grid and
// shading), style definitions, user month labels and the recording form of new graphs.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "base/unitsource.h"
#include "graphics/devices/styles.h"
#include "graphics/graph_parameters.h"
#include "graphics/value_lists.h"
#include "instructions/graphs/graph_settings.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"

namespace zota {

namespace {

// Updates the graph settings that later graphs read, one option after another. A saved parameter
// array is restored first, then style definitions and fonts are handled, then orientation, colours
// and size, so each later step refines what an earlier one left. Fonts, sizes and colours share
// one parameter array, where a font code holds the point size in its low byte, bold and italic in
// bits 8 and 9, and the face number from bit 12 up. Month labels go to lists of their own.
constexpr int kBold = 0x100, kItalic = 0x200, kFaceBits = 0xF000;
constexpr size_t kStyleLineMax = 255;

// The role words of the parameters, in the order of their parameter slots.
constexpr const char* kRoles[gfont::kCount] = {"HEA", "SUB", "HLA", "VLA", "AXI",
                                               "MON", "KEY", "MAT", "FOO"};

// Only the first three letters count, in either case, so "header" and "HEA" both give slot 0. The
// result indexes the parameter array directly, so the order of kRoles must match it.
int RoleSlot(const char* word) {
  for (int slot = 0; slot < gfont::kCount; ++slot) {
    if (strncasecmp(word, kRoles[slot], 3) == 0) return slot;
  }
  return -1;
}

// An array option with data: its elements and shape; error 601 without data.
MATRIX* ArrayWithData(int slot, long* rows, long* cols) {
  auto* array = OptionObject<MATRIX>(slot);
  if (array == nullptr) return nullptr;
  if (array->Use(rows, cols) == nullptr) error(msg::kArrayNotDimensioned, array->name);
  return array;
}

void RestoreAll() {
  long rows = 0, cols = 0;
  MATRIX* array = ArrayWithData(kGrparmOptRec, &rows, &cols);
  if (array == nullptr) return;
  // Only a single row or column of exactly gp::kSlots elements is accepted, because the copy below
  // reads that many and overwrites every parameter.
  if (array->Size() != gp::kSlots || (rows != 1 && cols != 1)) {
    error(msg::kWrongDimensions, gp::kSlots, 1, rows, cols);
  }
  const auto* values = static_cast<const int64_t*>(array->data);
  std::copy(values, values + gp::kSlots, TheGraphSettings().parameters.begin());
}

// Every non-empty line of a text unit is a style definition. False when the unit is not
// open (the lookup has said so).
bool ImportStyles(const char* unitName) {
  UNIT* unit = TheUnits().Manager != nullptr ? TheUnits().Manager->UnitIsOpen(unitName, 0, kFileTypeFree) : nullptr;
  if (unit == nullptr) return false;
  UnitSourceTemp source(unit);
  std::string line;
  for (;;) {
    const int16_t c = source.CharGetNext();
    // End of input also ends a line, so a last definition without a newline is still parsed before
    // the loop stops.
    if (c == kCharNewline || c <= 0) {
      if (!line.empty()) ParseGraphStyle(line.c_str(), TRUE);
      line.clear();
      if (c <= 0) break;
      continue;
    }
    // Characters past the limit are dropped up to the next newline and do not start a definition
    // of their own.
    if (c != '\r' && line.size() < kStyleLineMax) line += char(c);
  }
  unit->UnitClose();
  return true;
}

void SetFonts() {
  const char* face = OptionText(kGrparmOptFon);
  const bool bold = OptionInteger(kGrparmOptBol) != 0, italic = OptionInteger(kGrparmOptIta) != 0;
  // Parameters come in pairs, role word then size; an unknown word is skipped together with its
  // size.
  for (long slot = 1; slot <= ParamCount(); slot += 2) {
    char word[17];
    ParamLabel(slot, word);
    const int role = RoleSlot(word);
    if (role < 0) continue;
    int64_t code = TheGraphSettings().parameters[role];
    if (ParamGiven(slot + 1)) {
      const double size = ParamReal(slot + 1, double(code & 0xFF));
      // A NaN size keeps the role's old size. Others are clamped, then cut to whole points, so
      // 12.7 within the limits becomes 12.
      if (!std::isnan(size)) {
        const int points = int(std::clamp(size, double(gp::kSmallestFont), double(gp::kLargestFont)));
        code = (code & ~int64_t(0xFF)) | points;
      }
    }
    if (face != nullptr) code = (code & ~int64_t(kFaceBits)) | (int64_t(FontFaceRegister(face)) << 12);
    // Unlike the face, which changes only when one is given, bold and italic are rewritten for
    // each named role. With face 0, bold at 14 points gives 0x10E.
    code = (code & ~int64_t(kBold | kItalic)) | (bold ? kBold : 0) | (italic ? kItalic : 0);
    TheGraphSettings().parameters[role] = code;
  }
}

// A size in inches as 1/720 inch; sizes that make no window are refused.
int64_t Twips(int slot) {
  const double inches = OptionReal(slot, 0);
  // The negated range test refuses NaN too. A width of 6.5 inches gives 4680.
  if (!(inches > 0 && inches <= 1000)) ArgumentOutOfRange(slot == kGrparmOptWid ? "WID" : "HEI", inches, ">0 and <=1000");
  return int64_t(inches * 720);
}

void SetMonthLabels(int slot, std::vector<std::string>& labels) {
  long rows = 0, cols = 0;
  MATRIX* array = ArrayWithData(slot, &rows, &cols);
  if (array == nullptr) return;
  const long length = rows == 1 ? cols : rows;
  // The size is tested as well because a 12 by 2 array also has length 12. A wrong shape only
  // warns, and the old labels stay.
  if (length != 12 || array->Size() != 12) {
    warn(msg::kWrongDimensions, 12, 1, length, 1);
    return;
  }
  std::vector<std::string> texts;
  const auto* bytes = static_cast<const char*>(array->data);
  for (int i = 0; i < 12; ++i) texts.emplace_back(reinterpret_cast<const STRING*>(bytes + i * array->elementSize)->text);
  labels = std::move(texts);
}

}  // namespace

void GRParmInstruction() {
  if (OptionGiven(kGrparmOptRec)) RestoreAll();
  if (OptionGiven(kGrparmOptImp)) {
    const char* unit = OptionText(kGrparmOptImp);
    // If the import fails, the options below are not applied, but a restore already made stays in
    // force.
    if (unit == nullptr || !ImportStyles(unit)) return;
  }
  if (const char* definition = OptionText(kGrparmOptDef)) ParseGraphStyle(definition, TRUE);
  SetFonts();
  auto& slots = TheGraphSettings().parameters;
  if (OptionGiven(kGrparmOptPor)) {
    const int64_t portrait = OptionInteger(kGrparmOptPor) != 0 ? 1 : 0;
    // The swap happens only when the orientation changes, since repeating the same option would
    // otherwise turn the page back. A 7200 by 5040 page becomes 5040 by 7200.
    if (portrait != slots[gp::kPortrait]) {
      std::swap(slots[gp::kWidth], slots[gp::kHeight]);
      slots[gp::kPortrait] = portrait;
    }
  }
  if (OptionGiven(kGrparmOptPat)) slots[gp::kColour] = OptionInteger(kGrparmOptPat) != 0 ? 0 : 1;
  if (OptionGiven(kGrparmOptBac)) slots[gp::kBackground] = OptionInteger(kGrparmOptBac);
  if (OptionGiven(kGrparmOptGri)) slots[gp::kGrid] = OptionInteger(kGrparmOptGri);
  if (OptionGiven(kGrparmOptSha)) slots[gp::kShade] = OptionInteger(kGrparmOptSha);
  if (OptionGiven(kGrparmOptZgf)) {
    TheGraphSettings().format = OptionInteger(kGrparmOptZgf) != 0 ? kFileTypeGraphLegacy : kFileTypeGraph;
  }
  // One size alone has no effect. This comes after the orientation swap, so the sizes given are
  // stored as they stand.
  if (OptionGiven(kGrparmOptWid) && OptionGiven(kGrparmOptHei)) {
    const int64_t width = Twips(kGrparmOptWid), height = Twips(kGrparmOptHei);
    slots[gp::kWidth] = width;
    slots[gp::kHeight] = height;
  }
  if (OptionGiven(kGrparmOptCml)) SetMonthLabels(kGrparmOptCml, GraphMonthLabels::c);
  if (OptionGiven(kGrparmOptSml)) SetMonthLabels(kGrparmOptSml, GraphMonthLabels::s);
  if (OptionGiven(kGrparmOptLml)) SetMonthLabels(kGrparmOptLml, GraphMonthLabels::l);
}

}  // namespace zota
