// MEDIT, SELECT, QUERY and DBOX run as programs: in a batch run each says it needs the
// graphical interface, leaves its variables and status 0, and the run goes on; with windows
// that answer, what the user chose reaches the program's variables.
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/user_interface.h"
#include "instructions/dialogs/dialog_windows.h"
#include "instructions/dialogs/user_dialogs.h"
#include "instructions/dialogs/user_menus.h"
#include "instructions/program_test_support.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/string_object.h"

namespace zota::test {
namespace {

// Only the lengths of the lines are compared. A double backslash breaks the prompt and is dropped:
// five letters, the break, then six give {5, 6}. The blank at which a long prompt breaks is
// dropped too.
TEST(DialogTexts, PromptsBreakIntoLines) {
  // 95 letters, a blank and 54 letters make 150 characters, and the expected lengths add up to
  // 149. The longer prompt has 98 + 1 + 103 + 1 + 47 = 250 characters and loses both its blanks.
  const std::string words150 = std::string(95, 'a') + " " + std::string(54, 'b');
  const std::string words250 = std::string(98, 'a') + " " + std::string(103, 'b') + " " + std::string(47, 'c');
  struct Case {
    std::string prompt;
    std::vector<size_t> lengths;
  } cases[] = {
      {"first\\\\second", {5, 6}},
      {words150, {95, 54}},
      {words250, {98, 103, 47}},
      {std::string(150, 'x'), {150}},  // no blank: one line
      {"a\\b", {3}},                   // a single backslash stays
  };
  for (const Case& c : cases) {
    std::vector<size_t> got;
    for (const std::string& line : PromptLines(c.prompt.c_str())) got.push_back(line.size());
    EXPECT_EQ(got, c.lengths) << c.prompt.substr(0, 20);
  }
  EXPECT_TRUE(PromptLines(nullptr).empty());
}

// The width is the whole length of the picture, point included, and the decimals are the places
// after the point: "###.##" has six characters, two of them decimals. A star leaves the width out.
// An empty picture, or one with a stray letter, falls back to %14.7lf.
TEST(DialogTexts, PicturesGiveFormats) {
  const std::pair<const char*, const char*> cases[] = {
      {"###.##", "%6.2lf"}, {"####", "%4.0lf"}, {"*.###", "%.3lf"}, {"##a.#", "%14.7lf"}, {"", "%14.7lf"}};
  for (const auto& [picture, format] : cases) EXPECT_EQ(PictureFormat(picture), format) << picture;
}

class BatchDialogs : public ProgramTest {};

// Ruling of the batch run: one line naming the instruction, variables and status as they
// were (status 0), the next instruction runs.
TEST_F(BatchDialogs, EachSaysSoAndTheRunGoesOn) {
  // K is set to 9 again before each instruction that takes STA=K, so the closing "after 0" can
  // only come from a 0 that DBOX itself stored, not from one left by QUERY.
  const std::string program =
      "DECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\nDECLARE INTEGER N K\n"
      "COMPUTE N = 7\nDECLARE REAL R\nCOMPUTE R = 2.5\nDECLARE VECTOR[INTEGER] L(3) V(1)\n"
      "COMPUTE L = ||10,20,30||\nCOMPUTE V(1) = 4\n"
      "COMPUTE K = 9\nMEDIT(SEL=V,STY=ONE) M\n"
      "SELECT(LIS=L,STA=K) N V\nDISPLAY K\nCOMPUTE K = 9\n"
      "QUERY(STA=K,INI) R\nDISPLAY K\nCOMPUTE K = 9\n"
      "DBOX(ACT=RUN,STA=K)\nDISPLAY \"after\" K\n";
  const std::string out = Run(program.c_str());
  EXPECT_EQ(ErrorCode, 0) << out;
  for (const char* line : {"MEDIT needs the graphical interface", "SELECT needs the graphical interface",
                           "QUERY needs the graphical interface", "DBOX needs the graphical interface",
                           "after 0"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  // The literal gives the rows (1,2) and (3,4), so storage holds column 1,3 and then column 2,4.
  EXPECT_EQ(Vector("M"), (std::vector<double>{1, 3, 2, 4}));  // stored by columns
  EXPECT_EQ(Integer("N"), 7);
  EXPECT_EQ(Number("R"), 2.5);
  // V is the target of SEL in MEDIT and the second variable of SELECT. It must keep both its one
  // element and the value 4, since an answered window may resize it as well as fill it.
  auto* v = static_cast<MATRIX*>(Global("V"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Size(), 1);
  EXPECT_EQ(static_cast<int64_t*>(v->data)[0], 4);
}

// Windows that answer from a script, and the alerts they raise.
class ScriptedWindows : public ConsoleUserInterface, public ConsoleDialogWindows {
 public:
  std::vector<std::string> alerts;
  void ShowAlert(const char* text) override { alerts.emplace_back(text); }

  // The request as the instruction built it, copied before the scripted answer is put in.
  MeditRequest medit;
  // Left empty, these mean that the user changed nothing: the request's values and its edited mark
  // stay as they came.
  std::vector<double> edits;
  std::vector<int64_t> picked;
  int64_t MeditWindow(MeditRequest& request) override {
    medit = request;
    if (!edits.empty()) {
      request.values = edits;
      request.edited = true;
    }
    request.selection = picked;
    return 1;
  }
  SelectRequest select;
  std::vector<int64_t> chosen;
  // What the window returns: 1 stands for OK, 0 for Cancel.
  int64_t selectStatus = 1;
  int64_t SelectWindow(SelectRequest& request) override {
    select = request;
    // The choice is handed over even when the status says Cancel, so a test can show that the
    // instruction goes by the status and not by an empty choice.
    request.chosen = chosen;
    return selectStatus;
  }
  std::vector<DboxRequest> dboxes;
  int64_t dboxStatus = 1;
  std::function<void(DboxRequest&)> answerDbox;
  int64_t DboxWindow(DboxRequest& request) override {
    // The answer is given before the request is recorded, so the copies in dboxes include the
    // answers, unlike those in medit and select.
    if (answerDbox) answerDbox(request);
    dboxes.push_back(request);
    return dboxStatus;
  }
  std::deque<std::string> typed;  // each OK's text; none left: Cancel
  std::vector<std::string> shown;  // the field's text each time the window opened
  int oks = 0;                     // the OKs pressed
  // As the window does: each OK's text handed to accept, the window left open while it is
  // refused.
  int64_t QueryWindow(QueryRequest& request) override {
    shown.push_back(request.text);
    // The loop step drops a refused text and moves on to the next OK. An accepted text leaves
    // through the return, which skips that step, so it has to be removed there or the next window
    // would be given it again.
    for (; !typed.empty(); typed.pop_front()) {
      request.text = typed.front();
      ++oks;
      // A new string for each OK, so the message of an earlier refusal is not recorded a second
      // time.
      std::string alert;
      // A request without an accept function takes the first text as it is.
      const bool taken = !request.accept || request.accept(request.text, alert);
      if (!alert.empty()) alerts.push_back(alert);
      if (taken) {
        typed.pop_front();
        return 1;
      }
    }
    return 0;
  }
};

class AnsweredDialogs : public ProgramTest {
 protected:
  // The base fixture is set up first and taken down last. The console parts are put back before
  // windows_, a member of this fixture, is destroyed, so the installed pointer does not outlive
  // it.
  void SetUp() override {
    ProgramTest::SetUp();
    InstallInterfaceParts(&windows_);
  }
  void TearDown() override {
    InstallConsoleInterfaceParts();
    ProgramTest::TearDown();
  }
  // A failed run is reported but does not stop the test; the output is returned either way.
  std::string RunOk(const std::string& program) {
    const std::string out = Run(program.c_str());
    EXPECT_EQ(ErrorCode, 0) << program << out;
    return out;
  }
  // The elements are read as 64-bit integers without a type check, so the name must be that of an
  // integer array. A missing variable, or an array without data, gives an empty vector.
  std::vector<int64_t> Integers(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const int64_t*>(m->data);
    return std::vector<int64_t>(d, d + m->Size());
  }
  ScriptedWindows windows_;
};

// Each program starting with this text gets fresh values: N = 7 and K = 9 differ from the results
// expected of a written choice or status, so an untouched variable can be told from a written one.
// The string "b  " carries trailing blanks for the test of the row texts.
constexpr const char* kLists =
    "DECLARE INTEGER N K\nCOMPUTE N = 7\nCOMPUTE K = 9\nDECLARE VECTOR[INTEGER] L(3) V(1)\n"
    "COMPUTE L = ||10,20,30||\nDECLARE VECTOR[STRING] S(3) E(1)\nCOMPUTE S = ||\"a\",\"b  \",\"c\"||\n";

TEST_F(AnsweredDialogs, SelectGivesTheChoiceOrTheChoicesAndTheirCount) {
  windows_.chosen = {20};
  RunOk(std::string(kLists) + "SELECT(LIS=L,LIM=2,PRO=\"Pick\") N\n");
  // LIM=2 offers only the first two of the three values, and the numbers come right-aligned.
  EXPECT_EQ(windows_.select.texts, (std::vector<std::string>{"              10", "              20"}));
  EXPECT_EQ(windows_.select.prompt, "Pick");
  EXPECT_FALSE(windows_.select.several);
  EXPECT_EQ(Integer("N"), 20);

  windows_.chosen = {1, 3};
  RunOk(std::string(kLists) + "SELECT(STR=S,STA=K) N V\n");
  // The trailing blanks of "b  " are gone from the row text.
  EXPECT_EQ(windows_.select.texts, (std::vector<std::string>{"a", "b", "c"}));
  // The second variable is what allows several choices: V takes the choices and grows from one
  // element to two, while N takes their count.
  EXPECT_TRUE(windows_.select.several);
  EXPECT_EQ(Integers("V"), (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(Integer("N"), 2);
  EXPECT_EQ(Integer("K"), 1);

  // OK with no row chosen, and Cancel, leave the choice as it was.
  windows_.chosen = {};
  RunOk(std::string(kLists) + "SELECT(STR=S) N\n");
  EXPECT_EQ(Integer("N"), 7);
  windows_.selectStatus = 0;
  windows_.chosen = {2};
  // Row 2 is scripted as chosen, yet N stays 7 because the status is 0; K goes from 9 to 0.
  RunOk(std::string(kLists) + "SELECT(STR=S,STA=K) N\n");
  EXPECT_EQ(Integer("N"), 7);
  EXPECT_EQ(Integer("K"), 0);
}

TEST_F(AnsweredDialogs, SelectRefusals) {
  // With neither LIS nor STR there is nothing to choose from.
  EXPECT_EQ(ErrorOf((std::string(kLists) + "SELECT N\n").c_str()), 1221);
  // U is declared without a dimension, which is an error. Z(0) below has one, of zero, and counts
  // as an empty list.
  EXPECT_EQ(ErrorOf((std::string(kLists) + "DECLARE VECTOR[STRING] U\nSELECT(STR=U) N\n").c_str()), 601);
  // An empty list shows nothing: status 0, the choice as it was.
  windows_.select = {};
  // Had the window opened, this choice would have turned N into 1 and the texts would have been
  // recorded in the request that was just reset.
  windows_.chosen = {1};
  RunOk(std::string(kLists) + "DECLARE VECTOR[INTEGER] Z(0)\nSELECT(LIS=Z,STA=K) N\n");
  EXPECT_TRUE(windows_.select.texts.empty());
  EXPECT_EQ(Integer("K"), 0);
  EXPECT_EQ(Integer("N"), 7);
}

TEST_F(AnsweredDialogs, QueryAsksUntilTheTextFits) {
  constexpr const char* kTwo = "DECLARE REAL A B\nCOMPUTE A = 0\nCOMPUTE B = 0\nDECLARE INTEGER K\n";
  // "1" is too few values: refused in the same window, no message; "1, 2" fits.
  windows_.typed = {"1", "1, 2"};
  RunOk(std::string(kTwo) + "QUERY(STA=K,PRO=\"Values\") A B\n");
  // One opening and two OKs show that the refused "1" was followed by "1, 2" in the same window.
  EXPECT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.oks, 2);
  EXPECT_TRUE(windows_.alerts.empty());
  EXPECT_EQ(Number("A"), 1);
  EXPECT_EQ(Number("B"), 2);
  EXPECT_EQ(Integer("K"), 1);

  // VER refuses -3 with ERR's text, then Cancel: the value stays, the status is 0.
  windows_ = {};
  InstallInterfaceParts(&windows_);
  // The only text is refused and dropped, so the loop in QueryWindow runs out and returns 0, which
  // is Cancel.
  windows_.typed = {"-3"};
  RunOk(std::string(kTwo) + "QUERY(STA=K,VER=A>0,ERR=\"Positive please\") A\n");
  EXPECT_EQ(windows_.alerts, (std::vector<std::string>{"Positive please"}));
  // VER reads A itself, so the typed value is already stored when the condition is tested. Neither
  // the refusal nor the Cancel puts back the 0 that A had before.
  EXPECT_EQ(Number("A"), -3);
  EXPECT_EQ(Integer("K"), 0);
  windows_.alerts.clear();
  windows_.typed = {"-3"};
  // Without ERR the refusal shows a standard message.
  RunOk(std::string(kTwo) + "QUERY(VER=A>0) A\n");
  EXPECT_EQ(windows_.alerts, (std::vector<std::string>{"Illegal Value"}));
}

TEST_F(AnsweredDialogs, QueryStartsFromTheValueAndTakesTextsAndSkipsArrays) {
  windows_.typed = {"7"};
  RunOk("DECLARE REAL R\nCOMPUTE R = 2.5\nQUERY(INI) R\n");
  ASSERT_FALSE(windows_.shown.empty());
  // INI fills the field with the current value, written with six decimals.
  EXPECT_EQ(windows_.shown[0], "2.500000");
  EXPECT_EQ(Number("R"), 7);

  windows_.typed = {"abc"};
  const std::string shownText = RunOk("DECLARE STRING TXT\nQUERY TXT\nDISPLAY TXT\n");
  // The whole output is the line from DISPLAY, so an answered QUERY prints nothing of its own.
  EXPECT_EQ(shownText, "abc\n");

  windows_.typed = {"5"};
  windows_.alerts.clear();
  // The array is passed over with an alert that carries the error number. The status is still 1
  // and the typed 5 does not reach M.
  Run("DECLARE RECTANGULAR[REAL] M(1,1)\nCOMPUTE M = ||1||\nDECLARE INTEGER K\nQUERY(STA=K) M\n");
  EXPECT_EQ(Integer("K"), 1);
  EXPECT_EQ(Vector("M"), (std::vector<double>{1}));
  ASSERT_EQ(windows_.alerts.size(), 1u);
  EXPECT_NE(windows_.alerts[0].find("1214"), std::string::npos) << windows_.alerts[0];
}

TEST_F(AnsweredDialogs, MeditWritesEditsAndSelectionsBack) {
  windows_.edits = {9, 8, 7, 6};
  RunOk("DECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\n"
        "MEDIT(WIN=\"Edit me\",PIC=\"##.#\",PRO=\"one\\\\\\\\two\") M\n");
  EXPECT_EQ(windows_.medit.title, "Edit me");
  EXPECT_EQ(windows_.medit.picture, "%4.1lf");
  EXPECT_EQ(windows_.medit.rows, 2);
  EXPECT_TRUE(windows_.medit.editable);
  // The edits come back in storage order, by columns, so M(2,1) is 8 and M(1,2) is 7.
  EXPECT_EQ(Vector("M"), (std::vector<double>{9, 8, 7, 6}));

  // A selection of one cell: row and column.
  windows_.edits = {};
  windows_.picked = {2, 3};
  RunOk("DECLARE RECTANGULAR[REAL] Q(3,3)\nCOMPUTE Q = ||1,2,3|4,5,6|7,8,9||\n"
        "DECLARE VECTOR[INTEGER] P(1)\nMEDIT(SEL=P,STY=ONE) Q\n");
  EXPECT_TRUE(windows_.medit.modal);
  // With SEL the window is for choosing and not for editing, whereas the MEDIT above, without it,
  // was editable.
  EXPECT_FALSE(windows_.medit.editable);
  // Without WIN the title is the name of the matrix. That is why an empty title further down shows
  // that no window was asked for.
  EXPECT_EQ(windows_.medit.title, "Q");
  // P was declared with one element and is resized to hold the row and the column.
  EXPECT_EQ(Integers("P"), (std::vector<int64_t>{2, 3}));

  // Only real arrays: the parameter reader refuses others before a window is asked for.
  windows_.medit = {};
  EXPECT_NE(ErrorOf("DECLARE VECTOR[INTEGER] W(2)\nMEDIT W\n"), 0);
  EXPECT_TRUE(windows_.medit.title.empty());
}

// Builds the declaration and the assignment of 1 to n; n = 3 ends in "||1,2,3||". The closing bars
// and the newline are added by the last turn of the loop, so n must be at least 1.
std::string IntegerList(const char* name, int n) {
  std::string text = "DECLARE VECTOR[INTEGER] " + std::string(name) + "(" + std::to_string(n) + ")\nCOMPUTE " +
                     name + " = ||";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + (i < n ? "," : "||\n");
  return text;
}

// A matrix of the shape holding 1, 2, ... row by row, one element a line (a program line
// has a length limit).
std::string RealMatrix(const char* name, int rows, int columns) {
  std::string text = "DECLARE RECTANGULAR[REAL] " + std::string(name) + "(" + std::to_string(rows) + "," +
                     std::to_string(columns) + ")\n";
  // Element (r + 1, c + 1) gets r * columns + c + 1: in a 2 by 2 matrix, (2,1) gets 1 * 2 + 0 + 1
  // = 3.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      text += "COMPUTE " + std::string(name) + "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) +
              ") = " + std::to_string(r * columns + c + 1) + "\n";
  return text;
}

TEST_F(AnsweredDialogs, DboxDefinitionsBecomeItems) {
  // A run with no definition: the empty dialog; the title only from DEF, the last DEF wins.
  RunOk("DECLARE INTEGER K\nDBOX(ACT=RUN,STA=K)\n");
  // A title given without ACT=DEF does not reach the dialog, which shows the default one.
  RunOk("DBOX(TIT=\"Ignored\")\nDBOX(ACT=RUN)\n");
  RunOk("DBOX(ACT=DEF,TIT=\"A\")\nDBOX(ACT=DEF,TIT=\"B\")\nDBOX(ACT=RUN)\n");
  ASSERT_EQ(windows_.dboxes.size(), 3u);
  EXPECT_EQ(windows_.dboxes[0].title, "User Dialog");
  EXPECT_TRUE(windows_.dboxes[0].items.empty());
  EXPECT_EQ(Integer("K"), 1);
  EXPECT_EQ(windows_.dboxes[1].title, "User Dialog");
  EXPECT_EQ(windows_.dboxes[2].title, "B");
  EXPECT_TRUE(windows_.dboxes[2].items.empty());

  windows_.dboxes.clear();
  // Variables outlive a run, so the declarations and the matrices can be made in runs of their own
  // and used by the DBOX program below.
  RunOk("DECLARE INTEGER C P N\nDECLARE REAL X\nDECLARE VECTOR[INTEGER] V(1)\n" + IntegerList("L30", 30) +
        IntegerList("L3", 3));
  // (A line a run: one program text holds only so many lines.)
  for (const std::string& matrix : {RealMatrix("G3", 17, 3), RealMatrix("G5", 18, 5)}) {
    std::istringstream lines(matrix);
    for (std::string line; std::getline(lines, line);) RunOk(line + "\n");
  }
  const std::string out = RunOk(
      "DBOX(ACT=DEF,TIT=\"Items\")\nDBOX(CHE=\"Check\",RAD=\"Radio\",SPE=GAP,FOC) C\n"
      "DBOX(SPI,LOW=1)\nDBOX(POP,LIS=L30) P\nDBOX(POP,LIS=L3) P\nDBOX(SCR,LIS=L3) V\n"
      "DBOX(SCR,LIS=L3) N\nDBOX(EDI,ERR=\"dropped\") X\nDBOX(MAT) G3\nDBOX(MAT) G5\n"
      "DBOX(STE=\"Note\",SPE=SAM)\nDBOX(ACT=RUN)\n");
  // The spin button follows a check box and not a text box. This is only reported: the error code
  // stays 0 and the item is still added, as the second of the ten.
  EXPECT_NE(out.find("SPINBUTTON must follow TEXTBOX item"), std::string::npos) << out;
  ASSERT_EQ(windows_.dboxes.size(), 1u);
  const std::vector<DboxItem>& items = windows_.dboxes[0].items;
  EXPECT_EQ(windows_.dboxes[0].title, "Items");
  ASSERT_EQ(items.size(), 10u);
  // The check box and the static text are as wide as their labels, 5 for "Check" and 4 for "Note".
  // A popup of 3 entries is 4 high and one of 30 is 20 high, while a list of 3 is 3 high. The
  // grids of 17 and 18 rows are 19 and 20 high.
  struct Expect {
    DboxKind kind;
    int64_t width, height;
  } expected[] = {{DboxKind::kCheckBox, 5, 1}, {DboxKind::kSpin, 2, 1},   {DboxKind::kPopup, 20, 20},
                  {DboxKind::kPopup, 20, 4},   {DboxKind::kList, 20, 3},  {DboxKind::kList, 20, 3},
                  {DboxKind::kTextBox, 30, 1}, {DboxKind::kGrid, 50, 19}, {DboxKind::kGrid, 60, 20},
                  {DboxKind::kStaticText, 4, 1}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].kind, expected[i].kind) << i;
    EXPECT_EQ(items[i].width, expected[i].width) << i;
    EXPECT_EQ(items[i].height, expected[i].height) << i;
  }
  // Both CHE and RAD were given, and the check box with its label is the one that counts.
  EXPECT_EQ(items[0].label, "Check");
  EXPECT_EQ(items[0].modifiers, kDboxGapAbove | kDboxFocus);
  EXPECT_EQ(items[1].modifiers, kDboxAttached);
  EXPECT_TRUE(items[1].hasLow);
  EXPECT_FALSE(items[1].hasHigh);
  EXPECT_TRUE(items[4].several);   // bound to an integer vector
  EXPECT_FALSE(items[5].several);  // bound to an integer
  // ERR was given without VER, so there is no condition for the message to belong to and it is
  // left out.
  EXPECT_TRUE(items[6].verifyMessage.empty());
  EXPECT_EQ(items[9].modifiers, kDboxSameLine);
  // The run ended the definition: the next run shows the empty dialog.
  RunOk("DBOX(ACT=RUN)\n");
  EXPECT_TRUE(windows_.dboxes.back().items.empty());
  // So does a reinitialisation: the items' variables are gone with the old tables.
  RunOk("DECLARE INTEGER C\nDBOX(CHE=\"c\") C\n");
  // The check box defined just above is still waiting for its run here, so an empty dialog
  // afterwards shows that the reinitialisation dropped it.
  Reinitialize(TRUE);
  RunOk("DBOX(ACT=RUN)\n");
  EXPECT_TRUE(windows_.dboxes.back().items.empty());
}

TEST_F(AnsweredDialogs, DboxRefusalsKeepTheDefinition) {
  // ACT=DEF starts the definition afresh in each of the three programs, so one "kept" item is left
  // at the end and not three. The refused item after it is not added.
  const std::string lead = "DECLARE REAL X\nDECLARE RECTANGULAR[INTEGER] MI(2,2)\nCOMPUTE MI = ||1,2|3,4||\n"
                           "DBOX(ACT=DEF)\nDBOX(STE=\"kept\")\n";
  EXPECT_EQ(ErrorOf((lead + "DBOX(CHE=\"c\") X\n").c_str()), 1220);
  EXPECT_EQ(ErrorOf((lead + "DBOX(MAT,MSE=ROW) MI\n").c_str()), 1216);
  EXPECT_EQ(ErrorOf((lead + "DBOX(POP) \n").c_str()), 1221);
  windows_.dboxes.clear();
  // The definition outlives the run that ended in an error and is shown by the next one.
  RunOk("DBOX(ACT=RUN)\n");
  ASSERT_EQ(windows_.dboxes.size(), 1u);
  ASSERT_EQ(windows_.dboxes[0].items.size(), 1u);
  EXPECT_EQ(windows_.dboxes[0].items[0].label, "kept");
}

TEST_F(AnsweredDialogs, DboxAnswersReachTheVariables) {
  // The request is passed by reference, so these answers go back to the instruction. Which field
  // carries the answer depends on the kind of item: a number for the check box, text for the text
  // box, and a value for each element of the grid.
  windows_.answerDbox = [](DboxRequest& request) {
    for (DboxItem& item : request.items) {
      item.answered = true;
      if (item.kind == DboxKind::kCheckBox) item.answer = 1;
      if (item.kind == DboxKind::kTextBox) item.answerText = "2.25";
      if (item.kind == DboxKind::kGrid) item.values = {9, 9, 9, 9};
    }
  };
  // The items come without an ACT=DEF before them; the first one opens a definition by itself.
  RunOk("DECLARE INTEGER C K\nCOMPUTE C = 0\nDECLARE REAL X\nCOMPUTE X = 0\n" + RealMatrix("G", 2, 2) +
        "DBOX(CHE=\"c\") C\nDBOX(EDI) X\nDBOX(MAT) G\nDBOX(ACT=RUN,STA=K)\n");
  EXPECT_EQ(Integer("C"), 1);
  EXPECT_EQ(Number("X"), 2.25);
  EXPECT_EQ(Vector("G"), (std::vector<double>{9, 9, 9, 9}));
  EXPECT_EQ(Integer("K"), 1);
  // A matrix given another shape between its item and the run is not written.
  RunOk(RealMatrix("H", 2, 2) + "DBOX(MAT) H\n" + RealMatrix("H", 1, 3) + "DBOX(ACT=RUN)\n");
  // The script answers with four values for the 2 by 2 matrix, but H now has room for three.
  EXPECT_EQ(Vector("H"), (std::vector<double>{1, 2, 3}));
  // Cancel writes nothing but the status.
  windows_.dboxStatus = 0;
  // The script still answers 1 for the check box, so C staying 0 is due to the status alone.
  RunOk("COMPUTE C = 0\nDBOX(CHE=\"c\") C\nDBOX(ACT=RUN,STA=K)\n");
  EXPECT_EQ(Integer("C"), 0);
  EXPECT_EQ(Integer("K"), 0);
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// The slots alone: tags, separators, replacing, removing and the limits.
TEST(UserMenus, SlotsGiveTagsAndRefuseWhatDoesNotFit) {
  UserMenuSlots menus;
  EXPECT_EQ(menus.Define(1), 0);
  // A tag is 30001 plus 100 times the slot plus the item's place in its menu, both counted from 0.
  // The first item of the second slot is therefore 30101.
  EXPECT_EQ(menus.AddItem(11), 30001);
  EXPECT_EQ(menus.AddItem(0), 30002);  // a separator
  EXPECT_EQ(menus.AddItem(12), 30003);
  EXPECT_EQ(menus.IdOfTag(30003), 12);
  // A separator has a tag but the ID 0, while a tag that was not given out yields -1.
  EXPECT_EQ(menus.IdOfTag(30002), 0);
  EXPECT_EQ(menus.IdOfTag(30004), -1);
  EXPECT_EQ(menus.TagOf(12), 30003);
  // A second menu goes to the next slot; the same ID again replaces the first.
  EXPECT_EQ(menus.Define(2), 1);
  EXPECT_EQ(menus.AddItem(21), 30101);
  EXPECT_EQ(menus.Define(1), 0);
  // Defining ID 1 again keeps slot 0 but empties it, so item 11 no longer has a tag.
  EXPECT_EQ(menus.TagOf(11), 0);
  EXPECT_EQ(menus.Remove(2), 1);
  EXPECT_EQ(menus.InUse(), 1);
  // ID 1 is still in slot 0, and the seven IDs from 3 to 9 fill the other slots, ID 9 going into
  // the last.
  for (int id = 3; id <= 9; ++id) menus.Define(id);
  EXPECT_EQ(menus.InUse(), 8);
  EXPECT_NE(testing::RaisedError([&] { menus.Define(10); }), 0);  // a ninth
  // Items go to the menu defined last, here ID 9 in slot 7; the refused ninth menu has not changed
  // that. Items 100 to 129 get the tags 30701 to 30730.
  for (int j = 0; j < UserMenuSlots::kItems; ++j) menus.AddItem(100 + j);
  EXPECT_NE(testing::RaisedError([&] { menus.AddItem(999); }), 0);  // a 31st item
  EXPECT_EQ(menus.IdOfTag(30001 + 700 + 29), 129);
  // An ID of 0 removes every menu and returns how many there were.
  EXPECT_EQ(menus.Remove(0), 8);
  EXPECT_EQ(menus.InUse(), 0);
  // Each ampersand is dropped, a doubled one too, which leaves two blanks side by side.
  EXPECT_EQ(MenuTitle("&File && more"), "File  more");
}

// Records the calls as text in the order they come. The base class is the console one, so the
// calls not overridden here behave as in a batch run.
class MenuWindows : public ConsoleDialogWindows {
 public:
  std::vector<std::string> calls;
  void UserMenuInit(const char* title, int64_t id) override {
    calls.push_back("menu " + std::string(title != nullptr ? title : "") + " " + std::to_string(id));
  }
  void UserMenuItem(int64_t key, const char* text) override {
    // A null text is written as "-", since a string cannot be built from a null pointer.
    calls.push_back("item " + std::to_string(key) + " " + (text != nullptr ? text : "-"));
  }
  void UserMenuRun() override { calls.push_back("run"); }
  void UserMenuDestroy(int64_t id) override { calls.push_back("remove " + std::to_string(id)); }
};

class UserMenuPrograms : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The menus are shared by the whole process, so they are cleared before and after each test;
    // otherwise slots filled by one test would be missing in the next.
    TheUserMenus().Clear();
    InstallDialogWindows(&windows_);
  }
  void TearDown() override {
    // Takes the pointer to windows_ back before the fixture is destroyed.
    InstallDialogWindows(nullptr);
    TheUserMenus().Clear();
    ProgramTest::TearDown();
  }
  MenuWindows windows_;
};

TEST_F(UserMenuPrograms, MenusAreRecordedAndANinthIsRefused) {
  // Without menus a run waits for nothing.
  Run("USERMENU(ACT=RUN)\n");
  EXPECT_TRUE(windows_.calls.empty());
  std::string program = "USERMENU(ACT=DEF,TIT=\"Mine\",ID=1) 11>>\"Open\" 0 12>>\"Close\"\nUSERMENU(ACT=RUN)\n";
  Run(program.c_str());
  EXPECT_EQ(ErrorCode, 0);
  // The separator is passed on in its place between the two items, and the run comes after the
  // whole menu.
  EXPECT_EQ(windows_.calls, (std::vector<std::string>{"menu Mine 1", "item 11 Open", "item 0 -", "item 12 Close", "run"}));
  EXPECT_EQ(TheUserMenus().IdOfTag(30003), 12);
  EXPECT_EQ(TheUserMenus().IdOfTag(30002), 0);
  // Together with ID 1 these fill all eight slots.
  for (int id = 2; id <= 8; ++id) Run(("USERMENU(ACT=DEF,TIT=\"M\",ID=" + std::to_string(id) + ")\n").c_str());
  windows_.calls.clear();
  EXPECT_EQ(ErrorOf("USERMENU(ACT=DEF,TIT=\"Ninth\",ID=9)\n"), 1502);
  EXPECT_TRUE(windows_.calls.empty());  // nothing reached the menu bar
  // Without an ID, ACT=REM removes all the menus.
  Run("USERMENU(ACT=REM)\n");
  EXPECT_EQ(TheUserMenus().InUse(), 0);
}

}  // namespace
}  // namespace zota::test
