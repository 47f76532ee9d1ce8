// The main program's command line: batch switch, procedure library, D definitions.
#include <gtest/gtest.h>

#include "app/zotapro/command_line.h"

namespace zota {
namespace {

// Feeds argument lists to the command line parser and checks what the batch, procedure library and
// definition queries make of the resulting items. Parse puts a program name in front, as main
// receives it, so one argument gives a count of 2.
std::vector<CommandLineItem> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zotapro");
  return CommandLineParse(int(args.size()), const_cast<char**>(args.data()));
}

TEST(CommandLine, BatchSwitchIsRunInAnyCaseAndNothingLonger) {
  EXPECT_TRUE(CommandLineWantsBatch(Parse({"-run", "a.zpf"})));
  EXPECT_TRUE(CommandLineWantsBatch(Parse({"-Run", "a.zpf"})));
  EXPECT_TRUE(CommandLineWantsBatch(Parse({"RUN", "a.zpf"})));
  EXPECT_FALSE(CommandLineWantsBatch(Parse({"-RUNNING", "a.zpf"})));
  EXPECT_FALSE(CommandLineWantsBatch(Parse({"a.zpf"})));
}

TEST(CommandLine, ItemsKeepOrderAndDropEmptyArguments) {
  auto items = Parse({"-RUN", "", "-", "one.zpf", "'two words.zpf'"});
  // The program name, the empty argument and the lone dash leave no item. The assertion also
  // guards the indexing below.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, CommandLineItem::kOption);
  EXPECT_EQ(items[1].text, "one.zpf");
  EXPECT_EQ(items[2].kind, CommandLineItem::kFile);
  EXPECT_EQ(StripQuotes(items[2].text), "two words.zpf");
}

// Unlike the batch switch and -D, this option is matched by case: -proc= yields an empty path.
TEST(CommandLine, ProcedureLibraryFirstUpperCasePROCWins) {
  EXPECT_EQ(CommandLineProcedureLibrary(Parse({"-PROC=/a/b.src", "-PROC=/c.src"})), "/a/b.src");
  EXPECT_EQ(CommandLineProcedureLibrary(Parse({"-proc=/a/b.src"})), "");
  EXPECT_EQ(CommandLineProcedureLibrary(Parse({"-PROC='/a b/c.src'"})), "/a b/c.src");
}

TEST(CommandLine, DefinitionsTakeTheirTypeFromTheValue) {
  struct Case {
    const char* arg;
    CommandLineDefinition::Kind kind;
    const char* name;
    double value;
    const char* text;
  } cases[] = {
      {"-DN", CommandLineDefinition::kInteger, "N", 1, ""},
      {"-DN=5", CommandLineDefinition::kInteger, "N", 5, ""},
      {"-DN=2.5", CommandLineDefinition::kReal, "N", 2.5, ""},
      {"-DN=abc", CommandLineDefinition::kString, "N", 0, "abc"},
      {"-DN=", CommandLineDefinition::kString, "N", 0, ""},
      {"-dn=5", CommandLineDefinition::kInteger, "N", 5, ""},
      {"-D1X=5", CommandLineDefinition::kSkip, "", 0, ""},
  };
  for (const auto& c : cases) {
    auto records = CommandLineDefinitions(Parse({c.arg}));
    // Even the name starting with a digit yields a record; it becomes kSkip only when that record
    // is parsed.
    ASSERT_EQ(records.size(), 1u) << c.arg;
    auto def = ParseCommandLineDefinition(records[0]);
    EXPECT_EQ(def.kind, c.kind) << c.arg;
    EXPECT_EQ(def.name, c.name) << c.arg;
    // Only the field that belongs to the expected kind is compared.
    if (c.kind == CommandLineDefinition::kInteger) EXPECT_EQ(def.integer, int64_t(c.value)) << c.arg;
    if (c.kind == CommandLineDefinition::kReal) EXPECT_EQ(def.real, c.value) << c.arg;
    if (c.kind == CommandLineDefinition::kString) EXPECT_EQ(def.text, c.text) << c.arg;
  }
}

}  // namespace
}  // namespace zota
