// The operands of recorded graph operations, written and read by name. One recorder and one
// decoder serve both graph forms through these: the binary stream writes the operands in
// order as fixed-width numbers and NUL-ended texts and ignores the names; the JSON form makes
// each operation a one-member object whose value holds the operands as named members, at full
// precision. Where the two forms lay a record out differently, the record code asks which
// form it writes or reads (binary).
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "graphics/graph_records.h"
#include "graphics/mappings.h"
#include "graphics/value_lists.h"

namespace zota {

class OperandWriter {
 public:
  const bool binary;
  explicit OperandWriter(bool isBinary) : binary(isBinary) {}
  virtual ~OperandWriter() = default;

  // The stream's header: the graph's size in inches (only the binary form has one).
  virtual void Header(double widthInches, double heightInches) = 0;
  // An operation without operands.
  virtual void Bare(int code) = 0;
  // An operation whose only operand is a number (16 bits in the binary form).
  virtual void Scalar(int code, long value) = 0;
  // An operation whose only operand is a number the JSON form spells as a word.
  virtual void Word(int code, long value, const char* word) = 0;
  // An operation with named operands: Begin, the operands, End.
  virtual void Begin(int code) = 0;
  virtual void End() = 0;

  // Operands. A null name inside an array appends an element.
  virtual void Short(const char* name, long v) = 0;          // 16 bits
  virtual void Long(const char* name, long v) = 0;           // 32 bits
  virtual void Coordinate(const char* name, double v) = 0;   // a 16-bit fraction of the square
  virtual void Fraction(const char* name, double v) = 0;     // a 32-bit map value (v x 65535)
  virtual void Text(const char* name, const std::string& text) = 0;
  virtual void Font(const FontRecord& font) = 0;             // "font"
  virtual void Named(const char* name, int code, const VALUELIST& list) = 0;
  // Two coordinates; with a null name the members xmap and ymap of the current object.
  virtual void Point(const char* name, VPOINT p) = 0;
  // The calendar of a date axis in its own JSON form (the binary form writes its fields).
  virtual void Calendar(const char* name, const DATEINFO& calendar) = 0;
  // A member without a value (JSON null; nothing in the binary form).
  virtual void Null(const char* name) = 0;
  // Arrays and objects: the binary form writes only what they hold.
  virtual void BeginArray(const char* name) = 0;
  virtual void BeginObject(const char* name) = 0;  // null: an element of the array
  virtual void Close() = 0;                        // ends the last array or object begun
};

class OperandReader {
 public:
  const bool binary;
  explicit OperandReader(bool isBinary) : binary(isBinary) {}
  virtual ~OperandReader() = default;

  // Back to the first operation.
  virtual void Rewind() = 0;
  // The code of the next operation (gop::kEnd at the end) with its operands made current.
  virtual int Next() = 0;

  // The readers return false, and leave the operation unplayed, when an operand is cut short
  // (binary: the stream ends there) or of the wrong kind (JSON). An absent JSON member reads
  // as 0 or an empty text.
  virtual bool Scalar(int& out) = 0;
  virtual bool Word(const char* word, int& out) = 0;  // 1 when the JSON word is the given one
  virtual bool Short(const char* name, int& out) = 0;
  virtual bool Long(const char* name, long& out) = 0;
  virtual bool Coordinate(const char* name, double& out) = 0;
  virtual bool Fraction(const char* name, double& out) = 0;
  virtual bool Text(const char* name, std::string& out) = 0;
  virtual bool Font(FontRecord& out) = 0;
  virtual bool Named(const char* name, const VALUELIST& list, int& out) = 0;
  virtual bool Point(const char* name, VPOINT& out) = 0;
  // The calendar (JSON: a calendar the reader refuses reads as undated).
  virtual bool Calendar(const char* name, DATEINFO& out, std::vector<double>& mapDays) = 0;

  // JSON arrays: the number of elements of the member (0 when absent or not an array);
  // Enter makes element i (or a member when index is -1) the current object until Leave.
  virtual long Size(const char* name) = 0;
  virtual bool Enter(const char* name, long index) = 0;
  virtual void Leave() = 0;
  // The bytes left in a binary stream, which bound the counts a record claims.
  virtual long BytesLeft() const = 0;
  // Ends a binary stream at once (a count beyond its bytes is damage).
  virtual void Damaged() = 0;
};

std::unique_ptr<OperandWriter> MakeBinaryWriter(std::vector<uint8_t>& bytes);
std::unique_ptr<OperandWriter> MakeJsonWriter(Json::Value& operations);

class ZGFPicture;
std::unique_ptr<OperandReader> MakeBinaryReader(ZGFPicture& picture);
std::unique_ptr<OperandReader> MakeJsonReader(const Json::Value& operations);

}  // namespace zota
