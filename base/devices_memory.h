// The memory device and the memory unit: a unit whose device keeps everything in a growing
// byte buffer (clipboard text is written to and read from such units). Text written
// accumulates at the end, each line end stored as CR LF; binary reads and writes work at
// the position.
#pragma once

#include <vector>

#include "base/devices.h"
#include "base/unit.h"

namespace zota {

class MEMORYDEVICE : public virtual UNITDEVICE {
 public:
  static constexpr size_t kGrowth = 32000;

  MEMORYDEVICE();

  int Type() override { return kDeviceMemory; }
  void Rewind() override;
  long Seek(long offset, int whence) override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  long Tell() override { return position_; }
  long Length() override { return long(buffer_.size()); }
  int16_t TextInput(int atLineStart) override;
  int TextOutput(int kind, const char* text) override;

  // The bytes held (callers hand them to the clipboard), and emptying the buffer.
  const char* Data() const { return buffer_.data(); }
  size_t Size() const { return buffer_.size(); }
  void Clear();

 private:
  void Reserve(size_t bytes);

  std::vector<char> buffer_;
  long position_ = 0;
  int16_t last_ = 0;  // last character delivered by TextInput
};

// A unit with its own memory device; the unit does not own the embedded device.
class MEMORYUNIT : public UNIT, public MEMORYDEVICE {
 public:
  explicit MEMORYUNIT(const char* unitName);
};

}  // namespace zota
