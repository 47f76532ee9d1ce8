// Fuzz target: program text through the instruction front end (lookup, option fields,
// parameters, supplementary cards, LIST and CARDS, DEFAULT) in an interactive run, which
// recovers from every error and goes on with the next line. Handlers that would touch files
// or the workspace are replaced by ones that only read their cards.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/messages.h"
#include "base/file_folders.h"
#include "base/textsource.h"
#include "base/memory.h"
#include "framework/application.h"
#include "functions/function_registry.h"
#include "instructions/instruction_registry.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/tables/instruction_table.h"
#include "instructions/program/list_instruction.h"
#include "language/tables/option_table.h"
#include "language/interpreter/reinitialize.h"
#include "instructions/data/smpl_instruction.h"
#include "language/frontend/supp_cards.h"

namespace {

using namespace zota;

// A text longer than the push-back stack would be held in temporary storage, which every
// instruction step releases: the program stays within the stack.
constexpr size_t kMaxProgram = TextSource::kPushBackSlots - 20;

void Nothing() {}

void ReadListCard() {
  long count = 0;
  SuppCardStandard(argtype::kIntegerElements, 0, &count, TRUE);
}

void ReadTemplateCards() {
  const ETYPECODE templ[] = {argtype::kStartEndPair, kTypeReal, kTypeInteger, 0};
  int64_t values[4];
  ETYPECODE types[4];
  for (long card = 0; card < 3; ++card) SuppCardTemplate(card, templ, values, types);
}

bool Initialize() {
  static EApplication* app = new EApplication;
  (void)app;
  // Below the fuzzer's own memory ceiling, so a huge request is the program's message 1504.
  EMemoryManager::SetByteLimit(uint64_t(1) << 30);
  errorHandling = 2;
  errorMessageFunction = [](const char*) {};
  InstallInstructionHandlers();
  InstallBuiltinFunctions();
  Reinitialize(FALSE);
  StringSource empty("");
  ZOTAControlLoop(empty);
  for (int16_t code = kLastBlockInstruction + 1; code <= numberOfInstructions; ++code) {
    RegisterInstruction(code, Nothing);
  }
  RegisterInstruction(kInstrList, ListInstruction);
  RegisterInstruction(kInstrDefault, DefaultsInstruction);
  RegisterInstruction(kInstrLinreg, ReadListCard);
  RegisterInstruction(kInstrSur, ReadTemplateCards);
  Interactive() = 1;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Initialize();
  (void)ready;
  if (size > kMaxProgram) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  // Programs leave variables behind; a reset now and then keeps the storage bounded.
  static long runs = 0;
  if (++runs % 200 == 0) Reinitialize(FALSE);
  StringSource source(text.c_str());
  ZOTAControlLoop(source);
  hadError = 0;
  return 0;
}
