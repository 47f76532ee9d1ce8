// Control characters in program files: every instruction's parameter field given a NUL, and
// a NUL or other control character wherever it stands, is one message naming its line and
// column, never a loop; a byte-order mark opening the file is passed over.
#include <gtest/gtest.h>

#include "tests/language/interpreter/batch_file_fixture.h"

#include <algorithm>
#include <string>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/program/source_instruction.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/source_stack.h"
#include "language/tables/instruction_table.h"

namespace zota {
namespace {

class BadCharacters : public testing::BatchFileTest {};

// Instructions allowed only inside a block refuse the line before reading its fields; every
// other one meets the NUL in its fields. Either way the run ends with a message.
TEST_F(BadCharacters, EveryInstructionRefusesANulInItsParameters) {
  std::string refusedAtTheNul;
  int named = 0;
  for (int16_t i = 0; i < numberOfInstructions; ++i) {
    const std::string name = instrData[i].code;
    if (name.empty()) continue;
    ++named;
    int64_t number = -1;
    try {
      number = Run(name + " A" + std::string(1, '\0') + "B 1\n");
    } catch (int thrown) {
      ADD_FAILURE() << name << " threw " << thrown << ": " << shown;
    }
    EXPECT_GT(number, 0) << name;
    if (number == 136 && shown.find("(line 1, column " + std::to_string(name.size() + 3) + ")") !=
                             std::string::npos) {
      refusedAtTheNul += name + " ";
    }
  }
  EXPECT_NE(refusedAtTheNul.find("DEL "), std::string::npos) << refusedAtTheNul;
  EXPECT_NE(refusedAtTheNul.find("CAT "), std::string::npos) << refusedAtTheNul;
  EXPECT_GT(std::count(refusedAtTheNul.begin(), refusedAtTheNul.end(), ' '), named * 3 / 4)
      << refusedAtTheNul;
}

TEST_F(BadCharacters, AControlCharacterIsNamedWhereverItStands) {
  struct Case {
    std::string program;
    const char* where;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {nul + "DISPLAY 1\n", "line 1, column 1"},
      {"DISPLAY 1\nDIS" + nul + "PLAY 2\n", "line 2, column 4"},
      {"DISPLAY(UNIT=" + nul + ") 1\n", "line 1, column 14"},
      {"DISPLAY \"a\x01b\"\n", "line 1, column 11"},
      {"* a comment \x1b\n", "line 1, column 13"},
      {"DO I = 1, 2\n  DISPLAY I \x7f\nEND\n", "line 2, column 13"},
      {"DISPLAY \"\xc3\xa9\" \x02\n", "line 1, column 13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.program), 136) << c.where;
    EXPECT_NE(shown.find(c.where), std::string::npos) << c.where << ": " << shown;
    EXPECT_EQ(output.find('\0'), std::string::npos) << c.where;
  }
}

TEST_F(BadCharacters, AByteOrderMarkOpeningTheFileIsPassedOver) {
  EXPECT_EQ(Run("\xef\xbb\xbf" "DISPLAY \"marked\"\n"), 0) << shown;
  // Elsewhere it is text, and the same three bytes opening a file without it are kept.
  EXPECT_NE(Run("DISPLAY 1\n\xef\xbb\xbf" "DISPLAY 2\n"), 0);
  EXPECT_NE(Run("\xef\xbc\x88\n"), 0);
  EXPECT_EQ(shown.find("Character code"), std::string::npos) << shown;
}

}  // namespace
}  // namespace zota
