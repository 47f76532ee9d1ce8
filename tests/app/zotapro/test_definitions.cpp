// The command-line definitions entered as global variables before the first instruction:
// INTEGER, REAL or STRING by what the value reads as; a name taken by another type is 101.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zotapro/zota_appl.h"
#include "base/messages.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/string_object.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota {
namespace {

TEST(CommandLineDefinitions, EnterVariablesOfTheValuesType) {
  Reinitialize(TRUE);
  CLDefines = {"N=5", "x=1.5", "NAME=abc", "FLAG"};
  ZOTAAppl::DoCommandLineDefinitions();
  HASHENTRY entry;
  ASSERT_TRUE(HashTableOut("N", &entry, 1));
  EXPECT_EQ(entry.type, kTypeInteger);
  EXPECT_EQ(*static_cast<int64_t*>(entry.value), 5);
  ASSERT_TRUE(HashTableOut("X", &entry, 1));
  EXPECT_EQ(entry.type, kTypeReal);
  EXPECT_EQ(*static_cast<double*>(entry.value), 1.5);
  ASSERT_TRUE(HashTableOut("NAME", &entry, 1));
  EXPECT_EQ(entry.type, kTypeString);
  EXPECT_STREQ(static_cast<STRING*>(entry.value)->text, "abc");
  ASSERT_TRUE(HashTableOut("FLAG", &entry, 1));
  EXPECT_EQ(*static_cast<int64_t*>(entry.value), 1);

  CLDefines = {"%PI=3"};  // a REAL reserved variable
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  ErrorCode = 0;
  EXPECT_THROW(ZOTAAppl::DoCommandLineDefinitions(), int);
  errorHandling = savedHandling;
  EXPECT_EQ(ErrorCode, 101);
  CLDefines.clear();
}

}  // namespace
}  // namespace zota
