// The memory manager's shared record and the helpers its two halves (the permanent store
// and the temporary pools) have in common. Internal to the memory manager.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "base/memory.h"

namespace zota::memstate {

// The record `mem`. The permanent list and the chunk fields are shared by the interpreter
// and user-interface threads, so they are read and written only under `lock`; the
// counters are atomic because temporary pages of every thread add to them.
struct MemoryRecord {
  std::mutex lock;
  PERMHEADER* oldest = nullptr;
  PERMHEADER* newest = nullptr;
  uint64_t pageSize = 1048536;
  PERMHEADER* chunk = nullptr;
  int64_t chunkLeft = 0;
  int64_t chunkUsed = 0;
  std::atomic<int64_t> bytesInUse{0};
  std::atomic<uint64_t> byteLimit{0};  // 0: the machine's physical memory
  std::atomic<bool> verbose{false};
  FILE* log = nullptr;  // written under logLock
  std::mutex logLock;
};

extern MemoryRecord mem;

inline bool Verbose() { return mem.verbose.load(std::memory_order_relaxed); }

// Whether total more bytes keep the storage in use within the limit. The system hands out
// address space it cannot back, so a request past physical memory would end the process
// later instead of failing now with a message.
bool WithinLimit(uint64_t total);

// Writes one log line part; Log tests the flag inline so quiet runs pay only a load.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FlushLog();

template <typename... Arguments>
inline void Log(const char* format, Arguments... arguments) {
  if (Verbose()) LogLine(format, arguments...);
}
// A line without arguments is text, never a format.
inline void Log(const char* text) {
  if (Verbose()) LogLine("%s", text);
}


// count x size with the element size padded to a multiple of 8; FALSE on overflow.
inline bool RequestBytes(uint64_t count, uint64_t size, uint64_t* bytes) {
  uint64_t padded = (size + 7) & ~uint64_t(7);
  if (padded < size) return false;
  return !__builtin_mul_overflow(count, padded, bytes);
}

void FillPattern(void* p, uint64_t bytes);
bool PatternIntact(const void* p, uint64_t bytes);

}  // namespace zota::memstate
