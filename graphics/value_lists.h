// The small described enumerations of graphs. A value travels as its integer code; its
// description is also its spelling in the JSON graph form.
#pragma once

#include <string>

#include "base/types.h"

namespace zota {

class VALUELIST {
 public:
  int value = 0;
  VALUELIST() = default;
  explicit VALUELIST(int v) : value(v) {}
  virtual ~VALUELIST() = default;
  virtual int Default() const { return 0; }
  virtual const char* Desc(int v) const = 0;
  virtual const int* List() const = 0;
  virtual int ListSize() const = 0;
  const char* Desc() const { return Desc(value); }
  // The code whose description is the name (exact case), or 0 when none is.
  int FromName(const char* name) const;
};

#define ZOTA_VALUE_LIST_CLASS(Name)                   \
  class Name : public VALUELIST {                     \
   public:                                            \
    using VALUELIST::VALUELIST;                       \
    using VALUELIST::Desc;                            \
    const char* Desc(int v) const override;           \
    const int* List() const override;                 \
    int ListSize() const override;                    \
  };

// Colour mode: 0 "Patterns", 1 "Colors", 2 "No Change".
ZOTA_VALUE_LIST_CLASS(GENERALMODE)
// Where axis labels go: 1 "LeftBottom", 2 "RightTop", 3 "Both", 4 "None", 257 "LeftPartial",
// 258 "RightPartial". Tested on the low 12 bits; 0x1000 marks rotated matrix row labels.
ZOTA_VALUE_LIST_CLASS(SCALEPOSITION)
// 0 "Vertical", 1 "Horizontal", 2 "HorizIndented", 3 "HorizCells".
ZOTA_VALUE_LIST_CLASS(SCALETYPE)
// 0 "None", 1 "Outside", 2 "Inside", 3 "Extended".
ZOTA_VALUE_LIST_CLASS(TICKSTYLE)
// Time-series styles 1 "Line" to 12 "Spike"; any other code "None".
ZOTA_VALUE_LIST_CLASS(LINESTYLE)
// Bar widths: 0 "Fat", 1 "Skinny", 2 "Either".
ZOTA_VALUE_LIST_CLASS(BARTYPE)
// Key positions 2 "UpLeft" to 11 "Margin"; 1 and others "None".
ZOTA_VALUE_LIST_CLASS(KEYPOSITION)
// Key entries: 1 "Paint", 2 "Line", 3 "Symbol"; 4 (label only) and others "None".
ZOTA_VALUE_LIST_CLASS(KEYREP)
// Scatter styles 1 "Dots" to 8 "Step"; 9 draws nothing and is spelt "None".
ZOTA_VALUE_LIST_CLASS(SCATTERSTYLE)
#undef ZOTA_VALUE_LIST_CLASS

namespace scale {
constexpr int kLeftBottom = 1, kRightTop = 2, kBoth = 3, kNone = 4;
constexpr int kLeftPartial = 257, kRightPartial = 258;
constexpr int kRotated = 0x1000;
constexpr int kVertical = 0, kHorizontal = 1, kHorizIndented = 2, kHorizCells = 3;
constexpr int kTickNone = 0, kTickOutside = 1, kTickInside = 2, kTickExtended = 3;

constexpr int kLine = 1, kPolygonal = 2, kSimpleBar = 3, kStackedBar = 4, kOverlappingBar = 5,
              kHighLowClose = 6, kStep = 7, kSymbols = 8, kMidPolygon = 9, kFan = 10, kDots = 11,
              kSpike = 12;
constexpr int kKeyNone = 1, kUpLeft = 2, kUpRight = 3, kLoLeft = 4, kLoRight = 5, kAbove = 6,
              kBelow = 7, kKeyLeft = 8, kKeyRight = 9;
constexpr int kRepPaint = 1, kRepLine = 2, kRepSymbol = 3, kRepLabel = 4;
constexpr int kFat = 0, kSkinny = 1, kEither = 2;
constexpr int kScatterDots = 1, kScatterSymbols = 2, kScatterLines = 3, kScatterBar = 4,
              kScatterPolygonal = 5, kScatterMidPolygon = 6, kScatterSpike = 7, kScatterStep = 8;
// Styles 4 to 7 draw from a baseline.
inline bool HasBaseline(int scatterStyle) { return (scatterStyle & ~3) == 4; }

inline int Low12(int position) { return position & 0xFFF; }
inline bool OnLeft(int position) {
  const int p = Low12(position);
  return p == kLeftBottom || p == kBoth || p == kLeftPartial;
}
inline bool OnRight(int position) {
  const int p = Low12(position);
  return p == kRightTop || p == kBoth || p == kRightPartial;
}
inline bool IsPartial(int position) {
  const int p = Low12(position);
  return p == kLeftPartial || p == kRightPartial;
}
}  // namespace scale

// The registry of font faces that a font code's bits 12-15 index; face 0 is "Helvetica".
// Unregistered faces read as face 0's name.
const char* FontFaceName(int face);
// The face number of a name, registering it when there is room (16 faces); 0 when full.
int FontFaceRegister(const char* name);
// The family a face is drawn in on this system: the Mac faces the stored settings name map to
// the fonts every installation carries, any other face is taken as it is.
std::string DeviceFontFamily(const char* face);

}  // namespace zota
