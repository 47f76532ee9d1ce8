// The reinitialisation and the seeding of the global table: built-in functions and their
// overload sets, reserved variables, %PI and %NA, and what survives a reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/user_interface_test_support.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/variable_factory.h"
#include "language/workspace/symbols_test_support.h"

namespace zota {
namespace {

// Checks what HashInitialize and Reinitialize leave in the global symbol table and in the type
// table its entries refer to. The first two tests read the default seed already in place when they
// begin, the next two give HashInitialize a small seed of their own, and the last runs
// Reinitialize itself. Entries are fetched into a HASHENTRY by HashTableOut, and the type code
// found there is followed through ttypes to tell a single signature from an overload set.
class Reinitialization : public test::LanguageTest {};

TEST_F(Reinitialization, DefaultSeedHoldsPiAndNa) {
  HASHENTRY out;
  ASSERT_TRUE(HashTableOut("%PI", &out, 1));
  EXPECT_EQ(out.kind, kSymbolVariable);
  EXPECT_EQ(out.type, kTypeReal);
  EXPECT_EQ(out.predefined, 1);
  EXPECT_EQ(*static_cast<double*>(out.value), 3.141592653589793);
  ASSERT_TRUE(HashTableOut("%na", &out, 1));
  double na;
  // Compared as a bit pattern, which also works for a NaN, a value that never equals itself.
  std::memcpy(&na, out.value, sizeof na);
  uint64_t bits;
  std::memcpy(&bits, &na, sizeof bits);
  EXPECT_EQ(bits, kMissingBits);
}

TEST_F(Reinitialization, EveryBuiltInFunctionIsSeededOnce) {
  int functions = 0;
  int overloaded = 0;
  HashTableWalkStart(1);
  char name[17];
  HASHTYPE kindtype;
  void* value;
  while (HashTableDumpWalk(name, &kindtype, &value)) {
    if (kindtype.kind != kSymbolBuiltin) continue;
    ++functions;
    if (ttypes->Kind(kindtype.type) == kKindOverloads) ++overloaded;
  }
  // Ten names have two rows: SIN, COS, TAN, %DATELABEL, %VALID, %LOGDENSITY, %LOGTDENSITY,
  // %LOGTDENSITYSTD, %PLUS and %MINUS.
  EXPECT_EQ(functions, kFunctionCount - 10);
  EXPECT_EQ(overloaded, 10);
  HASHENTRY out;
  ASSERT_TRUE(HashTableOut("sin", &out, 0));
  EXPECT_EQ(out.word, 37);  // the first row's opcode
  // Two steps: the set's element is an overload row, and that row's element is the later
  // signature. The set's extra gives the first row's signature directly.
  EXPECT_EQ(ttypes->Element(ttypes->Element(out.type)), 83);  // the later row's signature
  EXPECT_EQ(ttypes->Extra(out.type), 82);
}

TEST_F(Reinitialization, FunctionsAndReservedVariablesAreSeeded) {
  // SIN has two rows: the name's type becomes an overload set, its value the first opcode.
  const ETYPECODE realToReal = ttypes->Install(kKindFunction, kTypeReal,
                                               ttypes->Install(kKindAnnotated, 0, kTypeReal));
  const ETYPECODE matrixToMatrix = ttypes->Install(kKindFunction, kTypeRectangularReal,
                                                   kTypeRectangularReal);
  // Three rows but two names: the second SIN row must join the first, not replace it.
  static const FUNCINFO functions[] = {
      {"SIN", 27, realToReal}, {"COS", 28, realToReal}, {"SIN", 29, matrixToMatrix}};
  static const IDENTINFO idents[] = {{"%PI", kTypeReal},   {"%NA", kTypeReal},
                                     {"%NOBS", kTypeInteger}, {"TO", kTypeConstantInteger}};
  SymbolSeed seed{functions, 3, idents, 4,
                  [](const char* name, ETYPECODE, void** object) -> LOGICAL {
                    // FALSE means no value is supplied for this name; %NOBS takes this path and is
                    // expected to read 0 below.
                    if (std::strcmp(name, "TO") != 0) return FALSE;
                    *object = reinterpret_cast<void*>(intptr_t(-32766));
                    return TRUE;
                  }};
  HashInitialize(seed);

  HASHENTRY out;
  ASSERT_TRUE(HashTableOut("COS", &out, 1));
  EXPECT_EQ(out.kind, kSymbolBuiltin);
  EXPECT_EQ(out.type, realToReal);
  EXPECT_EQ(out.word, 28);
  ASSERT_TRUE(HashTableOut("SIN", &out, 1));
  EXPECT_EQ(out.word, 27);
  // For SIN the set carries the first signature in extra and points to an overload row, which
  // pairs the second signature with its opcode, 29.
  const TYPETRIPLE& set = ttypes->Row(out.type);
  EXPECT_EQ(set.kind, kKindOverloads);
  EXPECT_EQ(set.extra, realToReal);
  const TYPETRIPLE& overload = ttypes->Row(set.element);
  EXPECT_EQ(overload.kind, kKindOverload);
  EXPECT_EQ(overload.element, matrixToMatrix);
  EXPECT_EQ(overload.extra, 29);

  ASSERT_TRUE(HashTableOut("%NOBS", &out, 1));
  EXPECT_EQ(*static_cast<int64_t*>(out.value), 0);
  EXPECT_EQ(out.predefined, 1);
  ASSERT_TRUE(HashTableOut("TO", &out, 1));
  EXPECT_EQ(out.word, -32766);
}

TEST_F(Reinitialization, AMissingPiOrNaIsAnAlert) {
  std::vector<std::string> shown;
  {
    testing::CaughtAlerts alerts;
    static const IDENTINFO idents[] = {{"%NA", kTypeReal}};
    HashInitialize(SymbolSeed{nullptr, 0, idents, 1, nullptr});
    // Copied out here because alerts ends with this block.
    shown = alerts.shown;
  }
  EXPECT_EQ(shown, std::vector<std::string>{"Program Error - %PI not Defined"});
  HASHENTRY out;
  EXPECT_TRUE(HashTableOut("%NA", &out, 1));
}

TEST_F(Reinitialization, ResetDropsUserVariablesAndKeepsLockedOnes) {
  HashTableAddGlobal("USERVAR", kTypeReal);
  double* locked = static_cast<double*>(Datum(kTypeReal, kLocked));
  *locked = 9.0;
  // Static so that the hook lambdas can count without capturing; zeroed below in case the test
  // runs more than once in a process.
  static int pops = 0;
  static int resets = 0;
  pops = resets = 0;
  reinitializeHooks = {[] { ++pops; }, [] { ++resets; }, nullptr};
  // Both calls reach the second hook but just one of them the first, hence 2 resets and 1 pop.
  Reinitialize(FALSE);
  Reinitialize(TRUE);
  // The hooks are global, so they are cleared before a later test can trigger them.
  reinitializeHooks = {nullptr, nullptr, nullptr};
  EXPECT_EQ(pops, 1);
  EXPECT_EQ(resets, 2);
  HASHENTRY out;
  EXPECT_FALSE(HashTableOut("USERVAR", &out, 1));
  EXPECT_TRUE(HashTableOut("%PI", &out, 1));
  // Each of the ten names adds two rows, the set and its overload: 10 * 2 = 20.
  EXPECT_EQ(*locked, 9.0);
  // A new type table: the fixed types and the overload sets of the ten names seeded twice.
  EXPECT_EQ(ttypes->Count(), kBasicTypeCount + 20);
}

}  // namespace
}  // namespace zota
