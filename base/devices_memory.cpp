// The memory device and the memory unit.
#include "base/devices_memory.h"

#include <cstring>

namespace zota {

MEMORYDEVICE::MEMORYDEVICE() {
  buffer_.reserve(kGrowth);
  SetInfo(&buffer_);
}

void MEMORYDEVICE::Reserve(size_t bytes) {
  if (bytes <= buffer_.capacity()) return;
  // Rounds up to a whole step above the request: 32001 bytes reserve 64000, and exactly 64000
  // reserve 96000.
  buffer_.reserve((bytes / kGrowth + 1) * kGrowth);
}

void MEMORYDEVICE::Clear() {
  buffer_.clear();
  position_ = 0;
  last_ = 0;
}

void MEMORYDEVICE::Rewind() {
  position_ = 0;
  last_ = 0;
}

// A position before the start is refused; one past the end is kept but reported.
long MEMORYDEVICE::Seek(long offset, int whence) {
  long target = position_;
  if (whence == 0) {
    target = offset;
  } else if (whence == 1) {
    target = position_ + offset;
  } else if (whence == 2) {
    target = Length();
  }
  if (target < 0) return -1;
  position_ = target;
  return position_ > Length() ? -1 : 0;
}

size_t MEMORYDEVICE::Read(void* buffer, size_t size, size_t count) {
  if (size == 0 || count == 0 || position_ >= Length()) return 0;
  size_t available = size_t(Length() - position_);
  // All or nothing: with 10 bytes left, three items of 4 give 0 and the position stays. Dividing
  // avoids overflow in size * count.
  if (count > available / size) return 0;
  std::memcpy(buffer, buffer_.data() + position_, size * count);
  position_ += long(size * count);
  return count;
}

size_t MEMORYDEVICE::Write(const void* buffer, size_t size, size_t count) {
  if (size == 0 || count == 0) return count;
  size_t bytes = size * count;
  size_t end = size_t(position_) + bytes;
  Reserve(end);
  // The buffer now ends where this write ends; a gap left by seeking past the end is filled with
  // zeros.
  buffer_.resize(end);
  std::memcpy(buffer_.data() + position_, buffer, bytes);
  position_ = long(end);
  return count;
}

int16_t MEMORYDEVICE::TextInput(int atLineStart) {
  for (;;) {
    // A zero byte ends the text too. The position stays on it, so repeated calls keep returning
    // kCharEnd.
    if (position_ >= Length() || buffer_[size_t(position_)] == 0) {
      last_ = kCharEnd;
      return kCharEnd;
    }
    auto c = static_cast<unsigned char>(buffer_[size_t(position_++)]);
    if (c == '\n' && last_ == '\r') {
      // Clearing last_ lets CR LF LF read as two newlines.
      last_ = 0;  // the line feed of a CR LF pair: read the next byte instead
      continue;
    }
    last_ = int16_t(c);
    return c == '\r' || c == '\n' ? int16_t(kCharNewline) : int16_t(c);
  }
}

int MEMORYDEVICE::TextOutput(int kind, const char* text) {
  if (text == nullptr || *text == 0) return TRUE;
  size_t length = std::strlen(text);
  // Worst case, every character is a newline and takes two bytes. Appending leaves position_
  // alone.
  Reserve(buffer_.size() + 2 * length);
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '\n') buffer_.push_back('\r');
    buffer_.push_back(*p);
  }
  return TRUE;
}

MEMORYUNIT::MEMORYUNIT(const char* unitName) : UNIT(unitName) {
  // The device is a base of this same object, so it lives exactly as long as the unit.
  AttachDevice(this, FALSE);
}

}  // namespace zota
