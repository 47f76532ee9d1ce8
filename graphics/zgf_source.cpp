// The byte stores of binary graph streams, and saving a stream as a graph file.
#include "graphics/zgf_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/safe_write.h"

namespace zota {

int ZGFPictureMem::GetByte(long& position) {
  if (position < 0 || position >= long(data_.size())) return -1;
  return int(int8_t(data_[size_t(position++)]));
}

long ZGFPictureMem::GetBytes(long count, void* destination, long& position) {
  long copied = 0;
  if (count > 0 && position >= 0 && position < long(data_.size())) {
    copied = std::min(count, long(data_.size()) - position);
    std::memcpy(destination, data_.data() + position, size_t(copied));
  }
  position += count;
  return copied;
}

ZGFPictureFile::~ZGFPictureFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void ZGFPictureFile::Reposition(long offset) {
  lastOffset = offset;
  std::fseek(file_, offset, SEEK_SET);
}

int ZGFPictureFile::GetByte(long& position) {
  const int c = std::fgetc(file_);
  if (c == EOF) return -1;
  ++position;
  return int(int8_t(uint8_t(c)));
}

long ZGFPictureFile::GetBytes(long count, void* destination, long& position) {
  if (count <= 0) return 0;
  const size_t got = std::fread(destination, 1, size_t(count), file_);
  position += count;
  return long(got);
}

bool ZGFPicture::SaveToPath(const char* path) {
  long position = 0;
  Reposition(0);
  uint8_t header[kZGFHeaderSize] = {};
  GetBytes(long(kZGFHeaderSize), header, position);
  int32_t w = 0, h = 0;
  if (sizeKnown) {
    double sw = width, sh = height;
    // A size in hundredths of an inch is kept in thousandths of those once saved.
    if (std::abs(sw) < 10000 && std::abs(sh) < 10000) {
      sw *= 1000;
      sh *= 1000;
    }
    w = int32_t(std::clamp(sw, -2147483648.0, 2147483647.0));
    h = int32_t(std::clamp(sh, -2147483648.0, 2147483647.0));
  }
  for (int i = 0; i < 4; ++i) {
    header[4 + i] = uint8_t(uint32_t(w) >> (8 * i));
    header[8 + i] = uint8_t(uint32_t(h) >> (8 * i));
  }
  std::vector<uint8_t> all(header, header + kZGFHeaderSize);
  uint8_t block[256];
  for (;;) {
    const long got = GetBytes(long(sizeof block), block, position);
    all.insert(all.end(), block, block + std::max(got, 0L));
    if (got < long(sizeof block)) break;
  }
  return SafeWriteFile(path, all.data(), all.size());
}

}  // namespace zota
