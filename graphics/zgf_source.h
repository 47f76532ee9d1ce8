// The binary graph stream as a source: the byte stores it comes from (memory, a file) and the
// decoder over them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "graphics/graph_decoder.h"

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

class ZGFSource : public GraphDecoder {
 public:
  explicit ZGFSource(std::unique_ptr<ZGFPicture> picture)
      : GraphDecoder(MakeBinaryReader(*picture)), picture_(std::move(picture)) {}

  ZGFPicture& Picture() { return *picture_; }
  bool SaveToPath(const char* path) override { return picture_->SaveToPath(path); }
  int Form() const override { return kFileTypeGraphLegacy; }

 private:
  std::unique_ptr<ZGFPicture> picture_;
};

}  // namespace zota
