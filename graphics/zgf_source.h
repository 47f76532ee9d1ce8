// Reading the binary graph stream: the byte stores it comes from (memory, a file) and the
// source that decodes its records onto a player. A stream is outside input once it comes
// from a file: every read is bounded by the bytes left, and a record cut short ends the
// stream rather than playing half of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/renderer.h"

namespace zota {

// The first four bytes of every binary graph stream (56 56 12 12), then width and height.
constexpr int32_t kZGFSignature = 0x12125656;
constexpr size_t kZGFHeaderSize = 12;

class ZGFPicture {
 public:
  long lastOffset = 0;
  LOGICAL sizeKnown = FALSE;
  double width = 0, height = 0;
  LOGICAL headerSeen = FALSE;

  virtual ~ZGFPicture() = default;
  virtual void Reposition(long offset) = 0;
  // The byte at the position (sign-extended), advancing by one; -1 at the end.
  virtual int GetByte(long& position) = 0;
  // Copies up to count bytes; the position advances by count whatever was copied.
  virtual long GetBytes(long count, void* destination, long& position) = 0;
  // The length of the stream in bytes.
  virtual long Length() const = 0;

  // Writes the stream as a graph file, with the size in the header as a saved file keeps
  // it; false when the file could not be written (the old file is then untouched).
  bool SaveToPath(const char* path);
};

class ZGFPictureMem : public ZGFPicture {
 public:
  explicit ZGFPictureMem(std::vector<uint8_t> data) : data_(std::move(data)) {}
  void Reposition(long) override {}
  int GetByte(long& position) override;
  long GetBytes(long count, void* destination, long& position) override;
  long Length() const override { return long(data_.size()); }

 private:
  std::vector<uint8_t> data_;
};

class ZGFPictureFile : public ZGFPicture {
 public:
  // Takes the open file and closes it when done.
  ZGFPictureFile(FILE* file, long length) : file_(file), length_(length) {}
  ~ZGFPictureFile() override;
  void Reposition(long offset) override;
  int GetByte(long& position) override;
  long GetBytes(long count, void* destination, long& position) override;
  long Length() const override { return length_; }

 private:
  FILE* file_;
  long length_;
};

class ZGFSource : public GraphSource {
 public:
  explicit ZGFSource(std::unique_ptr<ZGFPicture> picture) : picture_(std::move(picture)) {}

  ZGFPicture& Picture() { return *picture_; }

  int NextOperation() override;
  void PositionToContent() override;
  void DoStartGraph() override;
  void DoViewportShrink() override;
  void DoSetMode() override;
  void DoMoveTo() override;
  void DoLineTo() override;
  void DoHairLine() override;
  void DoDotAt() override;
  void DoSymbolAt() override;
  void DoFontSize() override;
  void DoFontStyle() override;
  void DoFontOrientation() override;
  void DoSetHeaviness() override;
  void DoSymbolSetDot() override;
  void DoDrawString() override;
  void DoPaintBox() override;
  void DoShadeBox() override;
  void DoPaintPolygon() override;
  void DoVerticalAxisInitialize() override;
  void DoAxisLabeling(int code) override;
  void DoOuterLabel(int code) override;
  void DoHorizontalAxisStrings() override;
  void DoMatrixLabeling() override;
  void DoTSFamily(int code) override;
  void DoScatter() override;
  void DoLegend() override;
  void DoDrawFrame() override;
  void DoPlaceText() override;
  void DoTimeSeriesAxisLabeling() override;
  void DoGridAndShading() override;
  bool SaveToPath(const char* path) override { return picture_->SaveToPath(path); }

 private:
  // Operand readers: each returns false, and ends the stream, when the bytes run out.
  bool Read(void* out, long count);
  bool ReadShort(int& out);
  bool ReadLong(int32_t& out);
  bool ReadCoordinate(double& out);
  bool ReadPoint(VPOINT& out);
  bool ReadString(std::string& out);
  bool ReadFont(FontRecord& out);
  bool ReadStrings(int count, std::vector<std::string>& out);
  long BytesLeft() const { return picture_->Length() - position_; }

  std::unique_ptr<ZGFPicture> picture_;
  long position_ = 0;
  bool ended_ = false;
};

}  // namespace zota
