// Graphs as Windows metafiles: a placeable metafile (the placeable header, the standard
// header, then drawing records) of the PDF page's size, 576 x 432 points in units of a
// twentieth of a point. Lines, fills, symbols and text are drawn as the page devices draw
// them: the same widths, dashes, hatches and text sizes (measured by the same fonts), so a
// graph has one layout in every form. Text is centred or aligned at its ends by the reader,
// so a reader with other fonts still keeps labels on their marks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "graphics/renderer.h"

namespace zota {

// Logical units in a point and in an inch of the metafiles written.
constexpr int kMetafileUnitsPerPoint = 20;
constexpr int kMetafileUnitsPerInch = 72 * kMetafileUnitsPerPoint;

// The records of a metafile as they are made: each record's size in words, the largest
// record and the object table (an object takes the lowest free slot, as readers number
// them).
class MetafileRecords {
 public:
  // Starts a record of the function; its size is filled in by End.
  void Begin(uint16_t function);
  void Word(int value);
  // Bytes, padded with a zero to a whole word.
  void Bytes(const char* data, size_t count);
  void End();
  // A whole record of word parameters.
  void Record(uint16_t function, std::initializer_list<int> words);

  // The slot a new object takes, and the slot an object deleted frees.
  int TakeSlot();
  void FreeSlot(int slot);

  // The placeable header for a picture of width x height units, the standard header, the
  // records and the end record. False when a write failed.
  bool Write(FILE* out, int width, int height) const;

 private:
  void Put(uint16_t w) { words_.push_back(w); }
  std::vector<uint16_t> words_;
  size_t start_ = 0;
  uint32_t largest_ = 3;  // the end record
  std::vector<bool> slots_;
  size_t objects_ = 0;
};

// Writes the source's graph as a placeable metafile to the stream; false when it failed.
bool ToWMF(GraphSource& source, FILE* out);

}  // namespace zota
