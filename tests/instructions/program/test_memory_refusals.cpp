// Memory that cannot be had ends an instruction with a message: a range too long for the
// memory limit is refused before any of it is made, and an allocation that fails anywhere
// inside a handler is the out-of-memory message at the instruction's end, never an abort.
#include <gtest/gtest.h>

#include <chrono>
#include <new>

#include "base/memory.h"
#include "instructions/program_test_support.h"
#include "language/interpreter/dispatch.h"
#include "language/tables/instruction_codes.h"

namespace zota {
namespace {

class MemoryRefusals : public test::ProgramTest {
 protected:
  void TearDown() override {
    EMemoryManager::SetByteLimit(0);
    test::ProgramTest::TearDown();
  }
};

TEST_F(MemoryRefusals, ARangeLongerThanMemoryIsRefusedBeforeItIsMade) {
  EMemoryManager::SetByteLimit(uint64_t(256) << 20);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf("LIST I = 0 TO 500000000\n"), msg::kNoMemory);
  // Refused at once: making the items first took gigabytes and many seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ErrorOf("LIST I = 1 TO 1000\n"), 0);
}

TEST_F(MemoryRefusals, AFailedAllocationInAnInstructionIsTheOutOfMemoryMessage) {
  Run("SEED 1\n");  // the first run registers every handler
  const InstructionHandler seed = RegisteredInstruction(kInstrSeed);
  ASSERT_NE(seed, nullptr);
  RegisterInstruction(kInstrSeed, [] { throw std::bad_alloc(); });
  const std::string listing = Run("SEED 1\nDISPLAY \"went on\"\n");
  const int64_t code = ErrorCode;
  RegisterInstruction(kInstrSeed, seed);
  EXPECT_EQ(code, msg::kOutOfMemory);
  EXPECT_EQ(listing.find("went on"), std::string::npos) << listing;
  EXPECT_EQ(ErrorOf("SEED 1\n"), 0);  // the run after it is sound
}

}  // namespace
}  // namespace zota
