// The instruction registry against the tree and the instruction table: every handler that
// is written is installed, every family row is in force, and every instruction with a
// handler can be reached from program text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/raised_error.h"
#include "base/textsource.h"
#include "instructions/instruction_registry.h"
#include "language/frontend/instruction_lookup.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/control_loop.h"
#include "language/tables/instruction_table.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(zota::TestSourceDir()); }

// Every .cpp below the folder, as text without its line comments.
std::map<std::string, std::string> SourcesIn(const char* folder) {
  std::map<std::string, std::string> texts;
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / folder)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    texts[entry.path().lexically_relative(SourceRoot()).string()] =
        std::regex_replace(text.str(), std::regex("//[^\n]*"), "");
  }
  return texts;
}

// Handlers that take a selector: the instruction codes each must serve.
struct SelectorHandler {
  const char* name;
  std::vector<int16_t> codes;
};
const SelectorHandler kSelectorHandlers[] = {
    {"DeclareInstructions", {kInstrDeclare, kInstrLocal, kInstrType}},
    {"LabelsInstructions", {kInstrLabels, kInstrClabels, kInstrEqv, kInstrCeqv}},
    {"Reinitialize", {kInstrEndReset}},
};

// A handler is a namespace-level function without arguments named after its instruction;
// each must appear as the handler of a row {kInstr..., handler} of a family table.
TEST(InstructionRegistry, EveryHandlerWrittenIsInAFamilyTable) {
  const std::regex definition(R"(\nvoid (\w+Instruction)\(\) \{)");
  const std::regex row(R"(\{kInstr\w+, (\w+)\})");
  std::set<std::string> inTables;
  for (const auto& [file, text] : SourcesIn("instructions")) {
    for (std::sregex_iterator m(text.begin(), text.end(), row), end; m != end; ++m)
      inTables.insert((*m)[1]);
  }
  ASSERT_FALSE(inTables.empty());
  std::set<std::string> selectorsWritten;
  for (const char* folder : {"instructions", "language"}) {
    for (const auto& [file, text] : SourcesIn(folder)) {
      for (std::sregex_iterator m(text.begin(), text.end(), definition), end; m != end; ++m)
        EXPECT_TRUE(inTables.count((*m)[1])) << (*m)[1] << " in " << file << " is not registered";
      for (const SelectorHandler& s : kSelectorHandlers) {
        if (text.find(std::string("\nvoid ") + s.name + "(") != std::string::npos)
          selectorsWritten.insert(s.name);
      }
    }
  }
  for (const SelectorHandler& s : kSelectorHandlers) {
    if (!selectorsWritten.count(s.name)) continue;
    for (int16_t code : s.codes)
      EXPECT_NE(RegisteredInstruction(code), nullptr) << s.name << " serves no code " << code;
  }
}

// Installed as the program installs them, every row holds and no code is in two rows.
TEST(InstructionRegistry, EveryFamilyRowIsInForce) {
  InstallInstructionHandlers();
  std::set<int16_t> seen;
  for (InstructionFamily family : InstructionFamilies()) {
    for (const InstructionRow& row : family) {
      EXPECT_TRUE(seen.insert(row.code).second) << "code " << row.code << " is in two rows";
      EXPECT_EQ(RegisteredInstruction(row.code), row.handler) << "code " << row.code;
    }
  }
}

size_t RowsInFamilies() {
  size_t rows = 0;
  for (InstructionFamily family : InstructionFamilies())
    rows += family.size();
  return rows;
}

// The words that reach the codes which share their three letters with another row.
std::string WordFor(int16_t code) {
  switch (code) {
    case kInstrEndReset: return "END(RESET)";
    case kInstrEndSystem: return "END(SYSTEM)";
    case kInstrReturn: return "RETURN";
    default: return std::string(instrData[code - 1].code);
  }
}

TEST(InstructionRegistry, EveryInstructionWithAHandlerIsReachedByItsWord) {
  InstallInstructionHandlers();
  const int16_t savedMode = ExecMode;
  ExecMode = kModeStandard;
  size_t reached = 0;
  for (int16_t code = kLastBlockInstruction + 1; code <= numberOfInstructions; ++code) {
    if (RegisteredInstruction(code) == nullptr) continue;
    const std::string word = WordFor(code);
    StringSource source((word + "\n").c_str());
    source.upperCase = TRUE;
    const int raised = testing::RaisedError([&] { InstructionSearch(source); });
    EXPECT_EQ(raised, 0) << word;
    EXPECT_EQ(InstrCode, code) << word << " does not reach code " << code;
    ++reached;
  }
  ExecMode = savedMode;
  EXPECT_EQ(reached, RowsInFamilies());
}

}  // namespace
}  // namespace zota
