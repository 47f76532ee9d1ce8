// Numbered messages: look-up in the message file, formatting, routing, details, recovery
// hooks and the integer abort.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/messages.h"
#include "base/unit_manager.h"
#include "base/user_interface_test_support.h"
#include "io_test_support.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::MessageFile;

// Runs work that must end by the integer throw; returns the integer (-1 when none).
template <typename F>
int ThrownBy(F work) {
  try {
    work();
  } catch (int code) {
    // Only an int is caught; an exception of another type leaves this function and fails the test.
    return code;
  }
  // error() throws 0, so -1 keeps "returned normally" apart from "threw". Some callers ignore the
  // result and use this function only to contain the throw.
  return -1;
}

TEST(Messages, TextIsLookedUpAndFormatted) {
  struct Case {
    const char* file;
    short number;
    const char* expected;
  };
  // In the second case runs of blanks come out as one. In the 65537 case the number is cut to
  // sixteen bits, 65537 - 65536 = 1, and so answers a look-up of 1.
  const Case cases[] = {
      {"", 123, "## Unassigned 123\n"},
      {"12.Bad value %d  for   %s\n", 12, "## Bad value 5 for X\n"},
      {"7.\n12.Text\n", 12, "## Unassigned 12\n"},         // an empty text ends the search
      {"x.Text\n12.Text\n", 12, "## Unassigned 12\n"},     // so does any other shape
      {"12.Text with CR\r\n", 12, "## Text with CR\n"},
      {"5.First\n5.Second\n", 5, "## First\n"},
      {"1.A\n\n2.After a blank line\n", 2, "## After a blank line\n"},
      {"-3.Negative\n", -3, "## Negative\n"},
      {"65537.Sixteen bits\n", 1, "## Sixteen bits\n"},
      {"12.Two %d and %s\n", 12, "## Two 5 and X\n"},
  };
  for (const Case& c : cases) {
    MessageFile file(c.file);
    CaptureOutput capture;
    // Every case numbered 12 gets both arguments, even where its text has no conversions, which
    // shows that surplus arguments are ignored.
    if (c.number == 12) {
      warn(c.number, 5, "X");
    } else {
      warn(c.number);
    }
    EXPECT_EQ(capture.Text(), c.expected) << c.file;
    // The code is recorded even when no text is found, as with 123 and the empty file.
    EXPECT_EQ(ErrorCode, c.number);
  }
}

TEST(Messages, ArgumentsThatDoNotFitPrintAQuestionMark) {
  MessageFile file("1.%d and %s\n2.%s %s\n3.%lf\n4.%q stays\n");
  CaptureOutput capture;
  // The kinds are swapped here, text for %d and a number for %s, so neither conversion fits. The
  // next call runs out of arguments instead.
  warn(1, "X", 5);
  warn(2, "only");
  warn(3, 4);  // a count shown as a real keeps its value
  warn(4);     // a bad conversion in a text is shown as written
  EXPECT_EQ(capture.Text(), "## ? and ?\n## only ?\n## 4.000000\n## %q stays\n");
}

TEST(Messages, LongMessagesAreCutSafely) {
  MessageFile file("1.Start %s end\n");
  CaptureOutput capture;
  warn(1, std::string(400, 'x'));
  std::string line = capture.Text();
  // The sum is the "## " prefix, the cut text without its terminator, and the newline. Uncut, the
  // text would have 6 + 400 + 4 = 410 characters, so a cut is seen only while kMessageSize is 410
  // or less.
  EXPECT_EQ(line.size(), 3 + (kMessageSize - 1) + 1);

  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";  // two bytes each
  char out[kMessageSize];
  // After the six bytes of "Start " each lead byte sits at an even index, so a plain cut to an odd
  // number of bytes would end on 0xC3.
  const MsgArg args[] = {MsgArg(accents)};
  errorFormatMessage(1, args, 1, out, sizeof out);
  size_t n = std::strlen(out);
  ASSERT_GT(n, 0u);
  // The cut never leaves a lead byte without its continuation.
  EXPECT_NE(static_cast<unsigned char>(out[n - 1]), 0xC3);
}

TEST(Messages, ErrorCallsDetailsNewestFirstAndThrows) {
  MessageFile file("12.Failed\n");
  CaptureOutput capture;
  // Static, so that the lambda can use it without a capture and still convert to the plain
  // function pointer PushDetail takes. It outlives the test, hence the clear().
  static std::vector<int> called;
  called.clear();
  auto record = [](void* data) { called.push_back(int(reinterpret_cast<intptr_t>(data))); };
  for (intptr_t id = 1; id <= 3; ++id) PushDetail(record, reinterpret_cast<void*>(id));
  EXPECT_EQ(ThrownBy([] { error(12); }), 0);
  EXPECT_EQ(called, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(DetailCount(), 0);
  EXPECT_EQ(capture.Text(), "## Failed\n");

  called.clear();
  for (intptr_t id = 1; id <= 25; ++id) PushDetail(record, reinterpret_cast<void*>(id));
  PopDetail();
  // Pushes beyond the cap still count, 25 - 1 = 24, so each PopDetail can pair with its own push
  // whether or not that detail was kept.
  EXPECT_EQ(DetailCount(), 24);
  ThrownBy([] { error(12); });
  ASSERT_EQ(called.size(), size_t(kMaxDetails));  // pushes beyond the cap are not kept
  // The details kept are the first ones pushed, so the newest of them has the id kMaxDetails, not
  // 24 or 25.
  EXPECT_EQ(called.front(), kMaxDetails);
  EXPECT_EQ(DetailCount(), 0);
}

TEST(Messages, OutputFailureAbortsWithoutAWord) {
  MessageFile file("1506.Never shown\n");
  CaptureOutput capture;
  EXPECT_EQ(ThrownBy([] { error(1506); }), 0);
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(ErrorCode, 1506);
}

TEST(Messages, SilentModeShowsNothingButKeepsTheCode) {
  MessageFile file("12.Text\n13.Other\n");
  CaptureOutput capture;
  errorHandling = 2;
  EXPECT_EQ(ThrownBy([] { error(12); }), 0);
  EXPECT_EQ(ErrorCode, 12);
  warn(13);
  EXPECT_EQ(ErrorCode, 13);
  EXPECT_EQ(ThrownBy([] { syntaxError(12); }), 0);
  // The mode is global, so it must be back at 0 before later tests expect output.
  errorHandling = 0;
  EXPECT_EQ(capture.Text(), "");
}

TEST(Messages, DialogParsingCatchesTheErrorAsZero) {
  MessageFile file("12.Bad field\n");
  CaptureOutput capture;
  static std::string alerted;
  alerted.clear();
  testing::TestUserInterface ui;
  ui.alert = [](const char* text) { alerted = text; };
  testing::InstalledInterface installed(ui);
  static int detailCalls = 0;
  PushDetail([](void*) { ++detailCalls; }, nullptr);

  int32_t savedHandling = errorHandling;
  ErrorMessageFunction savedFunction = errorMessageFunction;
  errorHandling = 1;
  errorMessageFunction = ShowAlert;
  int caught = ThrownBy([] { error(12); });
  errorHandling = savedHandling;
  errorMessageFunction = savedFunction;
  // The error above did not run the pushed detail, so it is dropped here and cannot run in a later
  // test.
  ClearDetails();

  EXPECT_EQ(caught, 0);
  EXPECT_EQ(alerted, "Bad field");
  EXPECT_EQ(detailCalls, 0);  // no context while dialog text is parsed
  EXPECT_EQ(capture.Text(), "");
}

TEST(Messages, InterpreterHooksRunWhereThePartSays) {
  MessageFile file("12.E\n13.W\n14.S\n");
  CaptureOutput capture;
  static std::string trail;
  trail.clear();
  ErrorContextHooks saved = errorContext;
  // The hook replaces the recovery step, so it calls errorRecoveryBase itself to keep the basic
  // reset.
  errorContext.recovery = [] {
    trail += "R";
    errorRecoveryBase();
  };
  errorContext.traceback = [] { trail += "T"; };
  errorContext.inputEchoing = []() -> LOGICAL { return TRUE; };
  errorContext.showPosition = [] { trail += "P"; };
  // Both values start as the opposite of what is expected below, so the checks show that they
  // really changed.
  ProgressSuppressed() = 1;
  ErrorStatus = 0;

  ThrownBy([] { error(12); });
  trail += "|";
  warn(13);
  trail += "|";
  ThrownBy([] { syntaxError(14); });
  errorContext = saved;

  // Read by part: error() runs the traceback and then recovery, warn() the traceback alone, and
  // syntaxError() shows the position and then recovers, without a traceback.
  EXPECT_EQ(trail, "TR|T|PR");
  EXPECT_EQ(ProgressSuppressed(), 0);
  EXPECT_EQ(ErrorStatus, 1);
  EXPECT_EQ(capture.Text(), "## E\n## W\n<<<<\n## S\n");
  ErrorStatus = 0;
}

TEST(Messages, AnotherThreadsErrorEndsThatThreadsWork) {
  MessageFile file("12.From a thread\n");
  CaptureOutput capture;
  int caught = -1;
  // The throw must be caught inside the thread, since an exception leaving a thread's function
  // ends the process. join() comes before caught is read, so there is no race.
  std::thread([&caught] { caught = ThrownBy([] { error(12); }); }).join();
  EXPECT_EQ(caught, 0);
  EXPECT_EQ(capture.Text(), "## From a thread\n");
}

TEST(Messages, ProgramWideMessageFunction) {
  MessageFile file("12.Routed\n");
  static std::string seen;
  errorSetFunction([](const char* text) { seen = text; });
  warn(12);
  EXPECT_EQ(seen, "Routed");
  seen.clear();
  std::thread([] { warn(12); }).join();  // a thread that never set its own uses it too
  // Put back before the check, so a failure cannot leave later messages going to this test's
  // lambda.
  errorSetFunction(errorDefaultFunction);
  EXPECT_EQ(seen, "Routed");
}

TEST(MessagesDeathTest, InternalErrorStopExitsWithFailure) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The pattern is a regular expression: eight backslashes in the source are four in the string,
  // which match two in the text on stderr.
  EXPECT_EXIT(OurBad("formatio", 414), ::testing::ExitedWithCode(70),
              "Program Bug:\\\\\\\\formatio Line 414");
}

}  // namespace
}  // namespace zota
