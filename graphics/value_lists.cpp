// Descriptions of the graph value lists and the font-face registry.
#include "graphics/value_lists.h"

#include <strings.h>

#include <cstring>
#include <mutex>
#include <string>

namespace zota {

namespace {
struct ListRow {
  int code;
  const char* name;
};

template <size_t N>
const char* DescOf(const ListRow (&rows)[N], int v, const char* otherwise) {
  for (const ListRow& row : rows) {
    if (row.code == v) return row.name;
  }
  return otherwise;
}

constexpr ListRow kModes[] = {{0, "Patterns"}, {1, "Colors"}, {2, "No Change"}};
constexpr int kModeCodes[] = {0, 1, 2};
constexpr ListRow kPositions[] = {{1, "LeftBottom"}, {2, "RightTop"},      {3, "Both"},
                                  {4, "None"},       {257, "LeftPartial"}, {258, "RightPartial"}};
constexpr int kPositionCodes[] = {1, 2, 3, 4, 257, 258};
constexpr ListRow kScaleTypes[] = {
    {0, "Vertical"}, {1, "Horizontal"}, {2, "HorizIndented"}, {3, "HorizCells"}};
constexpr int kScaleTypeCodes[] = {0, 1, 2, 3};
constexpr ListRow kTickStyles[] = {{0, "None"}, {1, "Outside"}, {2, "Inside"}, {3, "Extended"}};
constexpr int kTickStyleCodes[] = {0, 1, 2, 3};
constexpr ListRow kLineStyles[] = {
    {1, "Line"},     {2, "Polygonal"},  {3, "SimpleBar"},  {4, "StackedBar"},
    {5, "OverlappingBar"}, {6, "HighLowClose"}, {7, "Step"}, {8, "Symbols"},
    {9, "MidPolygon"}, {10, "Fan"}, {11, "Dots"}, {12, "Spike"}};
constexpr int kLineStyleCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr ListRow kScatterStyles[] = {{1, "Dots"},      {2, "Symbols"},    {3, "Lines"},
                                      {4, "SimpleBar"}, {5, "Polygonal"},  {6, "MidPolygon"},
                                      {7, "Spike"},     {8, "Step"},       {9, "None"}};
constexpr int kScatterStyleCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr ListRow kKeyPositions[] = {{2, "UpLeft"}, {3, "UpRight"}, {4, "LoLeft"}, {5, "LoRight"},
                                     {6, "Above"},  {7, "Below"},   {8, "Left"},   {9, "Right"},
                                     {10, "Attached"}, {11, "Margin"}, {1, "None"}};
constexpr int kKeyPositionCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr ListRow kKeyReps[] = {{1, "Paint"}, {2, "Line"}, {3, "Symbol"}};
constexpr int kKeyRepCodes[] = {1, 2, 3, 4};
constexpr ListRow kBarTypes[] = {{0, "Fat"}, {1, "Skinny"}, {2, "Either"}};
constexpr int kBarTypeCodes[] = {0, 1, 2};
}  // namespace

int VALUELIST::FromName(const char* name) const {
  if (name == nullptr) return 0;
  const int* codes = List();
  for (int i = 0; i < ListSize(); ++i) {
    if (std::strcmp(Desc(codes[i]), name) == 0) return codes[i];
  }
  return 0;
}

#define ZOTA_VALUE_LIST_BODY(Name, rows, codes, otherwise)                              \
  const char* Name::Desc(int v) const { return DescOf(rows, v, otherwise); }            \
  const int* Name::List() const { return codes; }                                       \
  int Name::ListSize() const { return int(sizeof codes / sizeof codes[0]); }

ZOTA_VALUE_LIST_BODY(GENERALMODE, kModes, kModeCodes, "No Change")
ZOTA_VALUE_LIST_BODY(SCALEPOSITION, kPositions, kPositionCodes, "None")
ZOTA_VALUE_LIST_BODY(SCALETYPE, kScaleTypes, kScaleTypeCodes, "Vertical")
ZOTA_VALUE_LIST_BODY(TICKSTYLE, kTickStyles, kTickStyleCodes, "None")
ZOTA_VALUE_LIST_BODY(LINESTYLE, kLineStyles, kLineStyleCodes, "None")
ZOTA_VALUE_LIST_BODY(BARTYPE, kBarTypes, kBarTypeCodes, "Fat")
ZOTA_VALUE_LIST_BODY(KEYPOSITION, kKeyPositions, kKeyPositionCodes, "None")
ZOTA_VALUE_LIST_BODY(KEYREP, kKeyReps, kKeyRepCodes, "None")
ZOTA_VALUE_LIST_BODY(SCATTERSTYLE, kScatterStyles, kScatterStyleCodes, "None")
#undef ZOTA_VALUE_LIST_BODY

namespace {
// Faces are registered by the interpreter and read by playback on any thread.
std::mutex faceLock;
std::string faces[16] = {"Helvetica"};
int faceCount = 1;
}  // namespace

const char* FontFaceName(int face) {
  std::lock_guard<std::mutex> hold(faceLock);
  if (face < 0 || face >= faceCount) face = 0;
  return faces[face].c_str();
}

int FontFaceRegister(const char* name) {
  std::lock_guard<std::mutex> hold(faceLock);
  for (int i = 0; i < faceCount; ++i) {
    if (faces[i] == name) return i;
  }
  if (faceCount == 16) return 0;
  faces[faceCount] = name;
  return faceCount++;
}

std::string DeviceFontFamily(const char* face) {
  if (face == nullptr || face[0] == 0 || strcasecmp(face, "Helvetica") == 0 ||
      strcasecmp(face, "Lucida Grande") == 0 || strcasecmp(face, "LucidaGrande") == 0 ||
      strcasecmp(face, "ArialMT") == 0) {
    return "DejaVu Sans";
  }
  if (strcasecmp(face, "Monaco") == 0 || strcasecmp(face, "Courier") == 0) return "DejaVu Sans Mono";
  if (strcasecmp(face, "Times") == 0) return "DejaVu Serif";
  return face;
}

}  // namespace zota
