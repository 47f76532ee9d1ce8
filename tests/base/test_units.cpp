// I/O units and the unit manager: names, binding, aliases, modes, closing and renaming.
#include <gtest/gtest.h>

#include <string>

#include "base/devices_file.h"
#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "io_test_support.h"
#include "platform/file_system_support.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::MessageFile;
using testing::ScratchFolder;

// Checks I/O units and the manager that finds them by name. FileSet binds a name to a file, IsOpen
// opens it on demand or checks the mode of an open one, and UnitClose clears the mode so that the
// next open may choose another. Errors are printed from numbered texts and thrown as an int, which
// ErrorOf turns back into text. The tests share the registry behind TheUnits(), where named units
// stay from test to test, so a test must use names of its own and put back what it changes on a
// standard unit.
constexpr ACCESSCODE kRead = 0;
constexpr ACCESSCODE kWrite = kAccessWrite;
constexpr ACCESSCODE kCreate = kAccessWrite | kAccessCreate;

// The message texts used below; the shipped file is checked elsewhere.
const char kTexts[] =
    "1802.MODE %s %s\n1803.OPEN %s\n1804.NONE %s\n1805.FIXED %s %s\n1806.LOOP %s %s\n"
    "1835.RENAME %s %s\n1845.HELD %s\n";

// Registered units live to the end of the program; release them before the application.
class ReleaseUnitsAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { ReleaseUnits(); }
};
::testing::Environment* const releaseUnits =
    ::testing::AddGlobalTestEnvironment(new ReleaseUnitsAtEnd);

class Units : public ::testing::Test {
 protected:
  // Runs once for the suite, not before each test, because the registered units outlive the single
  // test.
  static void SetUpTestSuite() { SetupUnits(); }
  void SetUp() override { Interactive() = 0; }

  // The message an operation raised as an error ("" when it raised none).
  template <typename F>
  std::string ErrorOf(F work) {
    // The capture must be in place before the work starts and be read inside the handler, while it
    // still exists. A message that does not throw is lost here: the result is then "".
    CaptureOutput capture;
    try {
      work();
    } catch (int) {
      return capture.Text();
    }
    return "";
  }

  // With these texts a message shrinks to a tag and its arguments, so "NONE %s" for INPU prints
  // "## NONE INPU".
  MessageFile texts_{kTexts};
  ScratchFolder folder_;
};

TEST_F(Units, NamesMatchWholeAndWithoutCase) {
  // The second argument settles what a miss does: 0 raises an error, 1 creates the unit and 3
  // returns nullptr. With 2, a unit without a resource name gives nullptr too.
  EXPECT_EQ(TheUnits().Manager->Lookup("input", 0), TheUnits().Manager->Lookup("INPUT", 0));
  EXPECT_EQ(TheUnits().Manager->Lookup("Input", 0)->name, std::string("INPUT"));
  EXPECT_EQ(ErrorOf([] { TheUnits().Manager->Lookup("INPU", 0); }), "## NONE INPU\n");
  EXPECT_EQ(TheUnits().Manager->Lookup("NOSUCHUNIT", 3), nullptr);
  EXPECT_EQ(TheUnits().Manager->Lookup("PLOT", 2), nullptr);  // exists, but has no resource name
  EXPECT_NE(TheUnits().Manager->Lookup("OUTPUT", 2), nullptr);

  UNIT* made = TheUnits().Manager->Lookup("ABCDEFGHIJKLMNOPQRST", 1);
  // Names are cut to 16 characters when stored and when looked up, so the 20-letter name and its
  // first 16 letters find the same unit.
  EXPECT_EQ(std::string(made->name), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(TheUnits().Manager->Lookup("abcdefghijklmnopqrst", 0), made);
  EXPECT_EQ(TheUnits().Manager->Lookup("ABCDEFGHIJKLMNOP", 0), made);
  EXPECT_EQ(TheUnits().Manager->head, made);  // a created unit goes to the head of the list
}

TEST_F(Units, StandardUnitsAreSetUp) {
  struct Expect {
    UNIT* unit;
    const char* name;
    ACCESSCODE flags;
    int deviceType;
  };
  const Expect expected[] = {
      {TheUnits().PrintUnit, "PRINTER", kCreate | kAccessStandard | kAccessFixed, kDeviceBase},
      {TheUnits().ScreenUnit, "SCREEN", kCreate | kAccessStandard | kAccessFixed, kDeviceWindow},
      {TheUnits().KeyboardUnit, "KEYBOARD", kAccessStandard | kAccessFixed | kAccessNoEcho, kDeviceWindow},
      {TheUnits().Manager->Lookup("OUTPUT", 0), "OUTPUT", kCreate | kAccessStandard, kDeviceFile},
      {TheUnits().Manager->Lookup("INPUT", 0), "INPUT", kAccessStandard, kDeviceFile},
      {TheUnits().Manager->Lookup("PLOT", 0), "PLOT", kCreate | kAccessBinary | kAccessStandard, kDeviceFile},
  };
  for (const Expect& e : expected) {
    ASSERT_NE(e.unit, nullptr) << e.name;
    EXPECT_STREQ(e.unit->name, e.name);
    // The flags are compared whole, so a test that left a standard unit changed would fail this
    // one when the suite is repeated or shuffled.
    EXPECT_EQ(e.unit->flags, e.flags) << e.name;
    EXPECT_EQ(e.unit->device->Type(), e.deviceType) << e.name;
  }
}

TEST_F(Units, FixedDeviceUnitsRefuseRebinding) {
  EXPECT_EQ(ErrorOf([] { UNIT::FileSet("SCREEN", "x.txt", kCreate); }),
            "## FIXED SCREEN OPEN\n");
  EXPECT_EQ(ErrorOf([] { TheUnits().Manager->CreateAlias("KEYBOARD", "INPUT", TRUE); }),
            "## FIXED KEYBOARD CHANGE\n");
  EXPECT_EQ(ErrorOf([] { TheUnits().ScreenUnit->Reopen(kRead); }), "## MODE SCREEN Writing In Text Mode\n");

  // Captured by hand because a warning does not throw, and ErrorOf would return "" for it.
  CaptureOutput capture;
  TheUnits().ScreenUnit->UnitClose();  // a window device cannot close: a warning, nothing changes
  EXPECT_EQ(capture.Text(), "## FIXED SCREEN CLOSE\n");
  EXPECT_EQ(TheUnits().ScreenUnit->flags, kCreate | kAccessStandard | kAccessFixed);
}

TEST_F(Units, AliasesResolveAndNeverLoop) {
  TheUnits().Manager->Lookup("AL1", 1);
  TheUnits().Manager->CreateAlias("AL1", "AL1", TRUE);  // does nothing
  EXPECT_EQ(TheUnits().Manager->Lookup("AL1", 0)->aliasOf, nullptr);

  TheUnits().Manager->Lookup("AL3", 1);
  // AL2 does not exist yet: CreateAlias makes a missing alias name itself, but a missing target is
  // an error, as NOTHERE shows below.
  TheUnits().Manager->CreateAlias("AL2", "AL3", TRUE);
  TheUnits().Manager->CreateAlias("AL1", "AL2", TRUE);
  // Resolved() follows the whole chain, AL1 to AL2 to AL3, not just one step.
  EXPECT_EQ(TheUnits().Manager->Lookup("AL1", 0)->Resolved(), TheUnits().Manager->Lookup("AL3", 0));
  // This would close the ring AL1, AL2, AL3, AL1. The message names the target first and then the
  // alias.
  EXPECT_EQ(ErrorOf([] { TheUnits().Manager->CreateAlias("AL3", "AL1", TRUE); }), "## LOOP AL1 AL3\n");
  EXPECT_EQ(ErrorOf([] { TheUnits().Manager->CreateAlias("AL9", "NOTHERE", TRUE); }),
            "## NONE NOTHERE\n");

  UNIT::FileSet("AL1", "", kRead);  // binding a unit ends its alias
  EXPECT_EQ(TheUnits().Manager->Lookup("AL1", 0)->aliasOf, nullptr);
}

TEST_F(Units, StandardAliasGivesAnUnopenedTargetItsMode) {
  std::string path = folder_.File("listing.txt");
  UNIT* user = UNIT::FileSet("LISTING", path.c_str(), kRead);
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 0);
  ACCESSCODE outputFlags = output->flags;
  TheUnits().Manager->CreateAlias("OUTPUT", "LISTING", FALSE);
  // LISTING was bound for reading and not yet opened; the alias gives it the writing mode of
  // OUTPUT.
  EXPECT_TRUE(user->flags & kAccessWrite);
  // Asking for OUTPUT returns the unit at the end of the alias, not OUTPUT itself.
  EXPECT_EQ(TheUnits().Manager->UnitIsOpen("OUTPUT", user->flags, 0), user);
  fmtOutputUnit(output, "written through OUTPUT\n");
  user->UnitClose();
  EXPECT_EQ(ScratchFolder::Read(path), "written through OUTPUT\n");

  // OUTPUT is shared by the suite, so its alias and flags go back to what they were.
  // ResolveAliases comes last because it has to work on the restored state.
  output->aliasOf = nullptr;
  output->flags = outputFlags;
  TheUnits().Manager->ResolveAliases();
}

TEST_F(Units, OpenModesAreChecked) {
  std::string path = folder_.Write("data.txt", "1 2 3\n");
  UNIT* unit = UNIT::FileSet("MODES", path.c_str(), kRead);
  EXPECT_EQ(unit->IsOpen(kRead, 0), kStatusExisting);
  // While a unit is open for reading, IsOpen refuses to switch it to writing; it has to be closed
  // or reopened first.
  EXPECT_EQ(ErrorOf([unit] { unit->IsOpen(kWrite, 0); }), "## MODE MODES Reading In Text Mode\n");
  unit->UnitClose();
  EXPECT_EQ(unit->flags, 0u);
  EXPECT_EQ(unit->device->OpenStatus(), 0);
  EXPECT_EQ(unit->IsOpen(kWrite, 0), kStatusExisting);  // reopened in the mode now asked
  EXPECT_TRUE(unit->flags & kAccessWrite);
  // Reopen changes the mode of an open unit without a UnitClose in between.
  EXPECT_EQ(unit->Reopen(kRead), kStatusExisting);
  EXPECT_FALSE(unit->flags & kAccessWrite);
  // Reading starts at the beginning of the file, and the '1' also shows that opening with kWrite,
  // without kAccessCreate, kept the old contents.
  EXPECT_EQ(unit->device->TextInput(TRUE), '1');
  unit->UnitClose();

  UNIT* held = UNIT::FileSet("HELD", path.c_str(), kRead);
  held->flags |= kAccessHeld;
  // A held unit serves a request that carries kAccessHeld itself; the plain read request below is
  // refused.
  EXPECT_GT(held->IsOpen(kRead | kAccessHeld, 0), 0);
  EXPECT_EQ(ErrorOf([held] { held->IsOpen(kRead, 0); }), "## HELD HELD\n");
  held->UnitClose();
}

// A file that can only be opened for reading is not reported open for writing.
TEST_F(Units, WriteRequestServedOnlyForReadingIsAnError) {
  // A file on a read-only disk: root too can only read it.
  testing::SmallFileSystem disk(folder_.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  // The file has to be written before the disk is made read-only.
  const std::string locked = folder_.Write("disk/locked.txt", "x");
  ASSERT_TRUE(disk.MakeReadOnly());
  UNIT* unit = UNIT::FileSet("DOWNGRADE", locked.c_str(), kWrite | kAccessAppend);
  EXPECT_EQ(ErrorOf([unit] { unit->IsOpen(kWrite, 0); }),
            "## MODE DOWNGRADE Reading In Text Mode\n");
  // The device stays open for reading and the unit drops its write flag, so the flags tell what
  // was really obtained, not what was asked for.
  EXPECT_EQ(unit->device->OpenStatus(), kStatusReadOnly);
  EXPECT_FALSE(unit->flags & kAccessWrite);
  unit->UnitClose();
}

TEST_F(Units, RenameFileKeepsTheUnitOpenForAppending) {
  std::string before = folder_.File("before.txt");
  std::string after = folder_.File("after.txt");
  UNIT* unit = UNIT::FileSet("RENAMED", before.c_str(), kCreate);
  ASSERT_GT(unit->IsOpen(kCreate, 0), 0);
  fmtOutputUnit(unit, "one\n");
  unit->RenameFile(after.c_str());
  EXPECT_STREQ(unit->resourceName, after.c_str());
  EXPECT_GT(unit->device->OpenStatus(), 0);
  // "two" must land after "one": the unit was bound with kCreate, but going on after the rename
  // must not empty the file.
  fmtOutputUnit(unit, "two\n");
  EXPECT_GT(unit->IsOpen(kWrite, 0), 0);  // still serves writing
  unit->UnitClose();
  EXPECT_EQ(ScratchFolder::Read(after), "one\ntwo\n");
  EXPECT_FALSE(std::filesystem::exists(before));

  std::string missing = folder_.File("missing.txt");
  UNIT* lost = UNIT::FileSet("RENAMELOST", missing.c_str(), kRead);
  std::string target = folder_.File("t.txt");
  // The file was never created, so the rename fails, and the message gives both the old and the
  // new name.
  EXPECT_EQ(ErrorOf([lost, &target] { lost->RenameFile(target.c_str()); }),
            "## RENAME " + missing + " " + target + "\n");
}

TEST_F(Units, ResourceNamesAreRefusedWhenTooLong) {
  std::string tooLong(kResourceNameSize + 10, 'x');
  // Only the eight characters of "## OPEN " are compared, so the way the long name itself is
  // printed stays open.
  EXPECT_EQ(ErrorOf([&tooLong] { UNIT::FileSet("LONGNAME", tooLong.c_str(), kRead); })
                .substr(0, 8),
            "## OPEN ");
}

TEST_F(Units, LocalUnitsReadAndWriteFiles) {
  std::string path = folder_.File("local.txt");
  {
    UNIT local("LOCAL");
    ASSERT_TRUE(local.ResourceOpen("local", path.c_str(), kCreate, 0));
    // The file did not exist before, hence kStatusCreated where an existing one gives
    // kStatusExisting.
    EXPECT_EQ(local.device->OpenStatus(), kStatusCreated);
    fmtOutputUnit(&local, "x %d\n", 1);
  }  // destroying the unit closes its file
  EXPECT_EQ(ScratchFolder::Read(path), "x 1\n");
}

}  // namespace
}  // namespace zota
