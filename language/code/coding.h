// The compiled-code buffer: a growable array of 8-byte words into which the compiler
// writes a program block, procedure or FUNCTION and from which the executor runs it. The
// layout of the code inside belongs to the compiler and the executor.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "base/memhandle.h"
#include "base/messages.h"

namespace zota {

class ECoding : public virtual EMemoryHandle {
 public:
  // A new empty buffer in the storage class, with room for capacity words obtained at
  // once and a growth step of capacity. Raises error 1504 when storage is refused.
  static ECoding* Create(unsigned long capacity, MEMTYPE type);

  // Appends the n words given after the count and returns the address of the first (with
  // n = 0, the address just behind the last word). Each word is stored as 64 bits: an
  // integer as its value, a double as its bit pattern, a pointer as its address, so a
  // caller never depends on how a variable-argument list widens its values. Addresses into
  // the buffer are valid only until it next grows.
  template <typename... Words>
  int64_t* Insert(long n, Words... words) {
    if (n != long(sizeof...(words))) OurBad(__FILE__, __LINE__);
    const int64_t cells[sizeof...(words) + 1] = {CodeWord(words)..., 0};
    return InsertWords(n, cells);
  }
  // Appends n words copied from words.
  int64_t* InsertWords(long n, const int64_t* words);

  int64_t* Words() const { return static_cast<int64_t*>(data); }

  template <typename T>
  static int64_t CodeWord(T value) {
    if constexpr (std::is_floating_point_v<T>) {
      return std::bit_cast<int64_t>(double(value));
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
      return int64_t(reinterpret_cast<intptr_t>(value));
    } else {
      static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                    "a code word is a number or an address");
      return int64_t(value);
    }
  }
};

class ECodingPerm : public EPermHandle, public ECoding {};
class ECodingLocked : public ELockedHandle, public ECoding {};
class ECodingTemp : public ETempHandle, public ECoding {};

}  // namespace zota
