// The instruction dispatcher and its registry of handlers.
#include "language/interpreter/dispatch.h"

#include <array>
#include <new>

#include "base/messages.h"
#include "framework/application.h"
#include "language/frontend/instruction_lookup.h"
#include "language/tables/instruction_table.h"

namespace zota {

namespace {

std::array<InstructionHandler, numberOfInstructions + 1>& Handlers() {
  static std::array<InstructionHandler, numberOfInstructions + 1> handlers{};
  return handlers;
}

bool IsHandlerCode(int16_t code) {
  return code > kLastBlockInstruction && code <= numberOfInstructions;
}

}  // namespace

void RegisterInstruction(int16_t code, InstructionHandler handler) {
  if (!IsHandlerCode(code)) OurBad(__FILE__, __LINE__);
  Handlers()[size_t(code)] = handler;
}

void InstallInstructions(std::span<const InstructionFamily> families) {
  for (const InstructionFamily& family : families)
    for (const InstructionRow& row : family) RegisterInstruction(row.code, row.handler);
}

InstructionHandler RegisteredInstruction(int16_t code) {
  return IsHandlerCode(code) ? Handlers()[size_t(code)] : nullptr;
}

void InstructionExecute() {
  if (theAppl != nullptr) theAppl->YieldCheck(0);
  const int16_t code = InstrCode;
  if (!IsHandlerCode(code)) return;
  const InstructionHandler handler = Handlers()[size_t(code)];
  if (handler == nullptr) {
    // The table's three-letter code, not InstructionCode: compiled code runs instructions
    // without reading their words.
    char name[4] = {};
    for (int i = 0; i < 3; ++i) name[i] = instrData[code - 1].code[i];
    error(msg::kInstructionNotAvailable, name);
  }
  // Memory that cannot be had is a message at the instruction's end, never an abort, and
  // reaches the recovery every other error takes.
  try {
    handler();
  } catch (const std::bad_alloc&) {
    error(msg::kOutOfMemory);
  }
}

}  // namespace zota
