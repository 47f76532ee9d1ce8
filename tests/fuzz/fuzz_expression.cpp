// Fuzz target of the expression compiler: the first byte picks the parse mode and the
// requested type, the rest is the expression text. Every input must end in a block or in
// a numbered error, never in a crash or a read outside the parser's buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "framework/application.h"
#include "functions/function_registry.h"
#include "base/user_interface.h"
#include "language/parser/expression_parser.h"
#include "language/interpreter/reinitialize.h"
#include "language/code/rpn_code.h"

namespace {

// Requested types: plain ones and styles of the fixed type table (value, new name, by
// reference, series, dimension, raw text, comma list, element-wise, constraint, items).
constexpr zota::ETYPECODE kTypes[] = {1, 2, 3, 4, 5, 34, 15, 16, 24, 40, 42, 43, 45, 46,
                                      47, 48, 49, 51, 52, 56, 57, 58, 61, 62};
constexpr size_t kMaxText = 4096;
long runs = 0;

// The factory stops the program for object types whose class is not built yet; an input
// that makes such a variable is no finding of the parser's, so that stop is turned into an
// ordinary error here. Every other internal stop still ends the run.
class FuzzInterface : public zota::ConsoleUserInterface {
 public:
  void ShowAlert(const char* text) override {
    if (std::strstr(text, "variable_factory.cpp") != nullptr) throw int(0);
  }
};
FuzzInterface fuzzInterface;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  new zota::EApplication();  // lives as long as the process, as in the programs
  // Below the fuzzer's own memory ceiling, so a huge request is the program's message 1504.
  zota::EMemoryManager::SetByteLimit(uint64_t(1) << 30);
  zota::errorHandling = 2;
  zota::InstallUserInterface(&fuzzInterface);
  zota::InstallBuiltinFunctions();
  zota::Reinitialize(TRUE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  const short mode = short(selector % 11);
  const zota::ETYPECODE type = kTypes[(selector / 11) % (sizeof kTypes / sizeof kTypes[0])];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1 < kMaxText ? size - 1 : kMaxText);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  // Names that assignments enter pile up: start again now and then.
  if (++runs % 500 == 0) zota::Reinitialize(TRUE);
  try {
    zota::StringSource* source = new zota::StringSource(text.c_str());
    if (zota::parser->DoExpression(type, mode, source) != 0) {
      const int64_t* block = zota::RPNCode;
      if (block[zota::kRpnEndCell] >= block[zota::kRpnLength] || block[block[zota::kRpnEndCell]] != 0) {
        __builtin_trap();
      }
    }
  } catch (int) {
  }
  zota::EMemoryManager::FreeTemp();
  return 0;
}
