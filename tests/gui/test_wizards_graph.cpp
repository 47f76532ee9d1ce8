// The graph wizards driven by their items over a workspace copy: the GRAPH and SCATTER texts
// with their cards, the choices kept between openings, the refusals, the "Choose X-Y"
// dialog, the graph font list and its GRPARM lines; every text then runs in a batch run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/framework/fonts.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/graph_wizards.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "wizard_window.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

using Doc = ZOTATextDocument;
using S = QsciScintillaBase;
namespace gd = item::GraphDialog;
namespace sd = item::ScatterDialog;
namespace fd = item::GRPARMDialog;

// Dialogs are built over a small quarterly workspace with the series X, Y and Z, and each
// instruction text they produce is compared with a stored one. A typical test calls Prepare, marks
// list rows with Select, fires item actions in place of clicks, and lets Accept return the text or
// "(kept open)". Accepted choices outlive the dialog object, so the order of the openings matters
// and tests reset what they depend on. The expected texts sit in arrays that the dialog tests
// index and the batch test joins into one program, so a changed entry has to suit both the wizard
// and the interpreter.
std::shared_ptr<WizardWorkspace> SeriesXYZ() {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar.dateClass = kCalendarPerYear;
  w->calendar.periods = 4;
  w->calendar.startYear = 1980;
  w->calendar.startPeriod = 1;
  w->standardEnd = 100;
  w->series = {"X", "Y", "Z"};
  return w;
}

// Replaces the whole selection: all marks are cleared before the given rows are set, and
// selectedCount is brought in line with them. Rows are neither range checked nor merged, so a
// repeated row would make the count larger than the number of marked rows.
void Select(EList& list, std::initializer_list<long> rows) {
  for (long i = 0; i < list.count; ++i) list.items[i].mark.flags = 0;
  for (long r : rows) list.items[r].mark.flags = ELISTMARK::kSelected;
  list.selectedCount = long(rows.size());
}

// What an accepted dialog writes into an empty program window (not run).
class GraphWizards : public WizardWindow {};

// A scatter dialog whose X-Y choice is scripted.
class ScriptedScatter : public ScatterDialogClass {
 public:
  using ScatterDialogClass::ScatterDialogClass;
  // What ChooseXY returns: 1 takes the first series as X, 0 takes the second as X, and -1 stands
  // for Cancel.
  int answer = 1;
  // The pairs asked about, in order, so a test can tell a refusal made before the question from a
  // cancelled question.
  std::vector<std::string> asked;
  int ChooseXY(const std::string& first, const std::string& second) override {
    asked.push_back(first + "," + second);
    return answer;
  }
};

// The texts the tests below expect; each also runs in the batch test.
const char* const kGraphTexts[] = {
    "GRAPH(STYLE=LINE) 1\n# Y\n",
    "GRAPH(STYLE=LINE,OVERLAY=LINE) 3\n# X\n# Y\n# Z\n",
    "GRAPH(STYLE=BAR,OVERLAY=SPIKE,OVCOUNT=2,OVSAME,HEADER='Say \"hi\"',FOOTER=\"it's\",KEY=UPLEFT,NOKBOX,"
    "NODATES,$\n NUMBER=3,GRID=X>0,SHADE=Y,SCALE=BOTH,EXTEND,MAX=10,MIN=-1.5,LOG=2) 4\n# Z\n# X\n# Y\n# X\n",
    "GRAPH(STYLE=STEP,NOTICKS) 2\n# X\n# Z\n",
};
// Tests pick these by index, and the batch test counts one picture per entry. Adding or removing
// an entry here or in kGraphTexts also changes the number of the last picture checked there.
const char* const kScatterTexts[] = {
    "SCATTER(STYLE=DOTS) 2\n# X Y\n# Z X\n",
    "SCATTER(STYLE=DOTS,EXTEND=BOTH) 1\n# X Y\n",
    "SCATTER(STYLE=POLYGONAL,OVERLAY=LINES,VSCALE=RIGHT,VMIN=-5,HSCALE=UPPER,HLOG=10,EXTEND=VERTICAL) 2\n"
    "# X Y\n# Y Z\n",
    "SCATTER(STYLE=STEP,VSCALE=NONE,HSCALE=BOTH,EXTEND=HORIZONTAL) 1\n# X Y\n",
};

TEST_F(GraphWizards, GraphWritesOneCardPerSeriesOverlayLast) {
  auto space = SeriesXYZ();
  {
    GraphDialogClass dialog(space);
    dialog.Prepare();
    EXPECT_EQ(dialog.PopupBoxCount(gd::kStyleChoice), 11);
    // The overlay style means nothing until an overlay series exists, so its pop-up starts
    // disabled; the next block checks that adding Z as an overlay enables it.
    EXPECT_FALSE(dialog.itemInfo[gd::kOverlayChoice].view->isEnabled());
    // A graph of nothing is refused.
    EXPECT_EQ(Accept(dialog), "(kept open)");
    EXPECT_EQ(TakeAlerts(), QStringList{"Please Select a Series"});
    Select(*dialog.available, {1});
    dialog.ItemAction(gd::kAddGraphButton);
    EXPECT_EQ(Accept(dialog), kGraphTexts[0]);
  }
  {
    GraphDialogClass dialog(space);
    dialog.Prepare();
    Select(*dialog.available, {0, 1});
    dialog.ItemAction(gd::kAddGraphButton);
    Select(*dialog.available, {2});
    dialog.ItemAction(gd::kAddOverlayButton);
    EXPECT_TRUE(dialog.itemInfo[gd::kOverlayChoice].view->isEnabled());
    EXPECT_EQ(Accept(dialog), kGraphTexts[1]);
  }
  {
    GraphDialogClass dialog(space);
    dialog.Prepare();
    // The same series twice; dropping the first X keeps the order of the rest.
    Select(*dialog.available, {0});
    // The graph list becomes X, Z and the overlay list Y, X. Dropping graph row 0 leaves Z, and
    // adding X again puts it last, which gives the cards Z, X, Y, X. The last two are the
    // overlays, hence OVCOUNT=2.
    dialog.ItemAction(gd::kAddGraphButton);
    Select(*dialog.available, {2});
    dialog.ItemAction(gd::kAddGraphButton);
    Select(*dialog.available, {1});
    dialog.ItemAction(gd::kAddOverlayButton);
    Select(*dialog.available, {0});
    dialog.ItemAction(gd::kAddOverlayButton);
    Select(dialog.plot, {0});
    dialog.ItemAction(gd::kDropGraphButton);
    Select(*dialog.available, {0});
    dialog.ItemAction(gd::kAddGraphButton);
    // Pop-up entries count from 0: here entry 2 is written as BAR and overlay entry 10 as SPIKE.
    dialog.PopupBoxSet(gd::kStyleChoice, 2);
    dialog.PopupBoxSet(gd::kOverlayChoice, 10);
    dialog.ButtonSet(gd::kOverlaySame, TRUE);
    // The quote mark around a text depends on its content: this header holds double quotes and is
    // written between single ones, while the footer holds an apostrophe and is written between
    // double ones.
    dialog.SetText(gd::kHeaderField, "Say \"hi\"");
    dialog.SetText(gd::kFooterField, "it's");
    // A subheader of blanks only counts as empty, so the expected text has no option for it.
    dialog.SetText(gd::kSubheaderField, "   ");
    dialog.PopupBoxSet(gd::kKeyChoice, 1);
    dialog.ButtonSet(gd::kKeyBox, FALSE);
    dialog.PopupBoxSet(gd::kAxisChoice, 1);
    // Setting the pop-up is followed by its item action, as a user's choice would be, so the
    // dialog can react; the number field must then be open for typing.
    dialog.ItemAction(gd::kAxisChoice);
    EXPECT_TRUE(dialog.itemInfo[gd::kNumberField].view->isEnabled());
    // The number is cut to a whole one, not rounded: 3.7 is written as NUMBER=3.
    dialog.SetText(gd::kNumberField, "3.7");
    dialog.ComboBoxSet(gd::kGridField, "X>0");
    dialog.ComboBoxSet(gd::kShadeField, "Y");
    dialog.PopupBoxSet(gd::kScaleChoice, 2);
    dialog.PopupBoxSet(gd::kTicksChoice, 1);
    dialog.SetText(gd::kMaxField, "10");
    dialog.SetText(gd::kMinField, "-1.5");
    dialog.SetText(gd::kLogField, "2");
    // A long instruction is split: the expected text has a "$" and a line break after NODATES, and
    // the options go on in the next line.
    EXPECT_EQ(Accept(dialog), kGraphTexts[2]);
  }
  // The pop-ups and both boxes reopen on the last choices.
  GraphDialogClass again(space);
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(gd::kStyleChoice), 2);
  EXPECT_EQ(again.PopupBoxRead(gd::kOverlayChoice), 10);
  EXPECT_EQ(again.PopupBoxRead(gd::kKeyChoice), 1);
  EXPECT_EQ(again.PopupBoxRead(gd::kAxisChoice), 1);
  EXPECT_EQ(again.PopupBoxRead(gd::kScaleChoice), 2);
  EXPECT_EQ(again.PopupBoxRead(gd::kTicksChoice), 1);
  EXPECT_EQ(again.ButtonRead(gd::kKeyBox), 0);
  EXPECT_EQ(again.ButtonRead(gd::kOverlaySame), 1);
  EXPECT_EQ(again.FolderRead(gd::kFolders), 0);
  // These settings replace all the remembered pop-up and box choices, since any left over could
  // show up in the text below. Axis entry 2 is the one that gives NOTICKS.
  again.PopupBoxSet(gd::kStyleChoice, 6);
  again.PopupBoxSet(gd::kOverlayChoice, 0);
  again.PopupBoxSet(gd::kKeyChoice, 0);
  again.ButtonSet(gd::kKeyBox, TRUE);
  again.PopupBoxSet(gd::kAxisChoice, 2);
  again.PopupBoxSet(gd::kScaleChoice, 0);
  again.PopupBoxSet(gd::kTicksChoice, 0);
  again.ButtonSet(gd::kOverlaySame, FALSE);
  // Two rows marked at once are added by one press and become two cards in list order.
  Select(*again.available, {0, 2});
  again.ItemAction(gd::kAddGraphButton);
  EXPECT_EQ(Accept(again), kGraphTexts[3]);
}

TEST_F(GraphWizards, TheGraphAndScatterWizardsRememberTheirStylesApart) {
  auto space = SeriesXYZ();
  // The checks for entry 0 below need openings that carry nothing over from earlier tests, so the
  // session is set up before the first dialog is made.
  NewSession session;
  {
    GraphDialogClass dialog(space);
    dialog.Prepare();
    EXPECT_EQ(dialog.PopupBoxRead(gd::kStyleChoice), 0);
    Select(*dialog.available, {1});
    dialog.ItemAction(gd::kAddGraphButton);
    dialog.PopupBoxSet(gd::kStyleChoice, 6);
    EXPECT_EQ(Accept(dialog), "GRAPH(STYLE=STEP) 1\n# Y\n");
  }
  ScriptedScatter scatter(space);
  scatter.Prepare();
  // The graph wizard has just stored entry 6. Were the two styles kept in one place, the scatter
  // dialog would open on 6 here instead of 0.
  EXPECT_EQ(scatter.PopupBoxRead(sd::kStyleChoice), 0);
  GraphDialogClass again(space);
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(gd::kStyleChoice), 6);
}

TEST_F(GraphWizards, BadGraphEntriesKeepTheDialogOpen) {
  auto space = SeriesXYZ();
  GraphDialogClass dialog(space);
  dialog.Prepare();
  dialog.ItemAction(gd::kAddGraphButton);
  EXPECT_EQ(TakeAlerts(), QStringList{"Select a series first"});
  dialog.ItemAction(gd::kDropOverlayButton);
  EXPECT_EQ(TakeAlerts(), QStringList{"Select variable to drop"});
  // The refusal also moves the focus to the list in which a row has to be chosen.
  EXPECT_EQ(dialog.focusItem, gd::kOverlayList);
  // Each entry is wrong on its own: a word for a number, a negative log base, trailing letters,
  // and a label holding both kinds of quote, which leaves no quote mark to write it between.
  const struct {
    short item;
    const char* text;
  } bad[] = {{gd::kMaxField, "ten"}, {gd::kLogField, "-1"}, {gd::kNumberField, "1x"},
             {gd::kVlabelField, "it's \"x\""}};
  // A series is added first, so the refusals in the loop come from the bad entry and not from an
  // empty graph.
  Select(*dialog.available, {1});
  dialog.ItemAction(gd::kAddGraphButton);
  for (const auto& b : bad) {
    dialog.SetText(b.item, b.text);
    EXPECT_EQ(Accept(dialog), "(kept open)") << b.text;
    EXPECT_EQ(TakeAlerts().size(), 1) << b.text;
    // Clearing the field keeps this entry from causing the next round's alert.
    dialog.SetText(b.item, "");
  }
  // Whatever an earlier opening left chosen.
  dialog.PopupBoxSet(gd::kStyleChoice, 0);
  dialog.PopupBoxSet(gd::kAxisChoice, 0);
  dialog.PopupBoxSet(gd::kKeyChoice, 0);
  dialog.PopupBoxSet(gd::kScaleChoice, 0);
  dialog.PopupBoxSet(gd::kTicksChoice, 0);
  dialog.ButtonSet(gd::kKeyBox, TRUE);
  EXPECT_EQ(Accept(dialog), kGraphTexts[0]);
}

TEST_F(GraphWizards, ScatterPairsAxesAndTheirOwnRememberedPositions) {
  auto space = SeriesXYZ();
  {
    ScriptedScatter dialog(space);
    dialog.Prepare();
    EXPECT_EQ(dialog.PopupBoxCount(sd::kStyleChoice), 7);
    // Not exactly two series: refused, nothing asked.
    for (std::initializer_list<long> rows : {std::initializer_list<long>{0}, {0, 1, 2}, {}}) {
      Select(*dialog.available, rows);
      dialog.ItemAction(sd::kAddGraphButton);
      EXPECT_EQ(TakeAlerts(), QStringList{"Select two series first"});
    }
    EXPECT_TRUE(dialog.asked.empty());
    Select(*dialog.available, {0, 1});
    dialog.ItemAction(sd::kAddGraphButton);  // X v. Y
    dialog.answer = -1;                      // cancelled: nothing added
    dialog.ItemAction(sd::kAddGraphButton);
    dialog.answer = 0;  // the second as X: Z v. X
    Select(*dialog.available, {0, 2});
    dialog.ItemAction(sd::kAddGraphButton);
    // The cancelled question is recorded as well, so there are three questions but two pairs. The
    // names are asked in list order; the answer alone decides which is X.
    EXPECT_EQ(dialog.asked, (std::vector<std::string>{"X,Y", "X,Y", "X,Z"}));
    char text[EScrollList::kTextSize];
    // The second row is read below, so the test must stop here if it does not exist.
    ASSERT_EQ(dialog.plot.count, 2);
    GraphItemSelectList pairs(*space, &dialog.plot, true);
    pairs.GetTextLine(dialog.plot.items[1].info, text);
    EXPECT_STREQ(text, "Z v. X");
    EXPECT_EQ(Accept(dialog), kScatterTexts[0]);
  }
  const struct {
    // The numbers are pop-up entries. The tick choices of both axes merge into one EXTEND option:
    // vticks alone gives HORIZONTAL, hticks alone gives VERTICAL, and the two together give BOTH.
    // For example, the last case has vticks 1 and hticks 0 and so expects EXTEND=HORIZONTAL.
    int16_t style, over, vscale, vticks, hscale, hticks;
    const char* vmax;
    const char* vmin;
    const char* hlog;
    const char* text;
  } cases[] = {
      {0, 0, 0, 1, 0, 1, "", "", "", kScatterTexts[1]},
      {4, 2, 1, 0, 1, 1, "", "-5", "10", kScatterTexts[2]},
      {6, 0, 3, 1, 2, 0, "", "", "", kScatterTexts[3]},
  };
  for (const auto& c : cases) {
    ScriptedScatter dialog(space);
    dialog.Prepare();
    Select(*dialog.available, {0, 1});
    dialog.ItemAction(sd::kAddGraphButton);
    // Only the second case has an overlay style, so only it gets the pair Y, Z as a second card.
    if (c.over != 0) {
      Select(*dialog.available, {1, 2});
      dialog.ItemAction(sd::kAddOverlayButton);
    }
    dialog.PopupBoxSet(sd::kStyleChoice, c.style);
    dialog.PopupBoxSet(sd::kOverlayChoice, c.over);
    dialog.PopupBoxSet(sd::kVScaleChoice, c.vscale);
    dialog.PopupBoxSet(sd::kVTicksChoice, c.vticks);
    dialog.PopupBoxSet(sd::kHScaleChoice, c.hscale);
    dialog.PopupBoxSet(sd::kHTicksChoice, c.hticks);
    // An empty limit or log base is left out of the text; VMAX is empty in all three cases and
    // appears in none of the expected texts.
    dialog.SetText(sd::kVMaxField, c.vmax);
    dialog.SetText(sd::kVMinField, c.vmin);
    dialog.SetText(sd::kHLogField, c.hlog);
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // The horizontal position reopens on its own last choice, not on the vertical one.
  ScriptedScatter again(space);
  again.Prepare();
  // These are the values of the last case in the table, so its order matters. Vertical 3 and
  // horizontal 2 differ on purpose: a shared store would show the same entry for both.
  EXPECT_EQ(again.PopupBoxRead(sd::kVScaleChoice), 3);
  EXPECT_EQ(again.PopupBoxRead(sd::kHScaleChoice), 2);
  EXPECT_EQ(again.PopupBoxRead(sd::kVTicksChoice), 1);
  EXPECT_EQ(again.PopupBoxRead(sd::kHTicksChoice), 0);
  again.SetText(sd::kHLogField, "-2");
  EXPECT_EQ(Accept(again), "(kept open)");
  EXPECT_EQ(TakeAlerts().size(), 1);
}

TEST_F(GraphWizards, TheChooseXYDialogTellsWhichIsXAndItsCancelAddsNothing) {
  EDialogTemplate layout;
  XYChoiceTemplate(layout, "A", "B");
  // The labels are read by index below. Item numbers count from 1, so items[2] is the button with
  // number 3.
  ASSERT_EQ(layout.items.size(), 4u);
  EXPECT_EQ(layout.items[2].label, "X=A v Y=B");
  EXPECT_EQ(layout.items[3].label, "X=B v Y=A");
  const DIALOGTEMPLATEDATA data{&layout.items, "Choose X-Y"};
  // The dialog writes its answer into this variable through a reference. It starts as FALSE so
  // that the check after Prepare proves the default of the first series as X was really set.
  LOGICAL firstIsX = FALSE;
  XYChoiceClass choice(data, layout.Frame(), firstIsX);
  choice.Prepare();
  EXPECT_TRUE(firstIsX);
  EXPECT_EQ(choice.ButtonRead(3), 1);
  choice.ItemAction(4);
  EXPECT_FALSE(firstIsX);
  EXPECT_EQ(choice.ButtonRead(3), 0);
  choice.ItemAction(3);
  EXPECT_TRUE(firstIsX);
  // The real dialog, closed by its buttons: OK after the second choice, then Cancel.
  auto press = [](std::vector<int> tags) {
    // ChooseXY does not return until its dialog is closed, so the clicks must come from a timer
    // started beforehand. The timer repeats until a visible window with the right title is found.
    auto* timer = new QTimer;
    // The timer and the tags are captured by value, because press has returned by the time this
    // runs.
    QObject::connect(timer, &QTimer::timeout, [timer, tags] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowTitle() != "Choose X-Y") continue;
        // Stopping before the clicks keeps the buttons from being pressed a second time by a later
        // tick.
        timer->stop();
        timer->deleteLater();
        for (int tag : tags) {
          if (auto* b = qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(window, tag))) b->click();
        }
        return;
      }
    });
    timer->start(20);
  };
  ScatterDialogClass dialog(SeriesXYZ());
  dialog.Prepare();
  // Item 4 makes the second series X and item 1 is OK, so the answer is 0; item 2 alone cancels
  // and gives -1.
  press({4, 1});
  EXPECT_EQ(dialog.ChooseXY("A", "B"), 0);
  press({2});
  EXPECT_EQ(dialog.ChooseXY("A", "B"), -1);
}

// A graph parameter dialog whose font dialog is scripted.
class ScriptedFonts : public GRPARMDialogClass {
 public:
  using GRPARMDialogClass::GRPARMDialogClass;
  std::vector<int> opened;
  // Records the row in place of opening a font dialog, which would wait for a user.
  void ChangeFont(int row) override { opened.push_back(row); }
  // Stands for the font dialog reporting a new font. The row has to be set first, because
  // GraphFontReset is given only the list and the code.
  void Choose(int row, long code) {
    fonts->changing = row;
    GraphFontSelectList::GraphFontReset(fonts, code);
  }
};

// Rows that share a font and style share a line, and a different style starts a new one. In the
// last text the plain-face line comes first and the Courier lines follow, although the axis labels
// are a later row than the header and footer.
const char* const kGrparmTexts[] = {
    "GRPARM HEADER 30 FOOTER 12\n",
    "GRPARM(BOLD) HEADER 30\nGRPARM FOOTER 12\n",
    "GRPARM(BOLD) FOOTER 18\n",
    "GRPARM(ITALIC) AXISLABELS 10\nGRPARM(FONT=\"Courier\",BOLD) HEADER 24\nGRPARM(FONT=\"Courier\") FOOTER 9\n",
};

TEST_F(GraphWizards, FontChangesBecomeGrparmLinesWithTheirStyles) {
  const long courier = FONTMAP::FaceRegister("Courier");
  ASSERT_GT(courier, 0);
  auto plain = SeriesXYZ();
  // The header is bold by default. Storing a bare 24 removes the style, so a new size of 30 can
  // share one unstyled line with the footer.
  plain->graphParameters[0] = 24;  // a plain header
  const struct {
    std::shared_ptr<WizardWorkspace> space;
    std::vector<std::pair<int, long>> choices;  // row, new code
    const char* text;
  } cases[] = {
      {SeriesXYZ(), {}, ""},
      {SeriesXYZ(), {{0, 24 | FONTMAP::kBold}}, ""},  // chosen again as it was
      {plain, {{0, 30}, {2, 12}}, kGrparmTexts[0]},
      {SeriesXYZ(), {{0, 30 | FONTMAP::kBold}, {2, 12}}, kGrparmTexts[1]},
      {SeriesXYZ(), {{2, 18 | FONTMAP::kBold}}, kGrparmTexts[2]},
      {SeriesXYZ(),
       {{0, FONTMAP::Make(courier, 24, true, false)}, {2, FONTMAP::Make(courier, 9, false, false)},
        {5, 10 | FONTMAP::kItalic}},
       kGrparmTexts[3]},
  };
  for (const auto& c : cases) {
    ScriptedFonts dialog(c.space);
    dialog.Prepare();
    for (const auto& [row, code] : c.choices) dialog.Choose(row, code);
    // An empty expected text means that the dialog closed with nothing to write, which is
    // different from being kept open.
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // The list's rows, and the change button acting on the selected row only.
  ScriptedFonts dialog(SeriesXYZ());
  dialog.Prepare();
  char text[EScrollList::kTextSize];
  ASSERT_TRUE(dialog.fonts->GetTextLine(0, text));
  EXPECT_STREQ(text, "Header\tHelvetica,24,Bold");
  dialog.fonts->GetTextLine(1, text);
  EXPECT_STREQ(text, "Subheader\tHelvetica,18,Italic");
  dialog.fonts->GetTextLine(8, text);
  EXPECT_STREQ(text, "SPGRAPH X/Y Labels\tHelvetica,18,Bold");
  EXPECT_EQ(GraphFontSelectList::FontText(FONTMAP::Make(courier, 12, true, true)), "Courier,12,Bold,Italic");
  // With no row selected, the change button must open nothing; the single entry expected in opened
  // at the end covers this press as well.
  Select(*dialog.fonts->SelectList(), {});
  dialog.ItemAction(fd::kChangeButton);
  Select(*dialog.fonts->SelectList(), {2});
  dialog.ItemAction(fd::kFontList);  // a single click opens nothing
  dialog.ItemAction(fd::kChangeButton);
  EXPECT_EQ(dialog.opened, std::vector<int>{2});
}

TEST(GraphWizardMenus, TheDataMenuOpensTheGraphWizards) {
  for (int command : {10411, 10412, 10413}) EXPECT_NE(WizardFor(command), nullptr) << command;
}

// Every text the graph wizards write runs as a program, graphs saved as PNG files, with no
// error.
TEST(GraphWizardTexts, RunInABatchRunWithoutAnError) {
  const std::string dir = zota::TestBinaryDir() + "/graph_wizard_texts";
  // Pictures from an earlier run would satisfy the check on the last file, so the folder is
  // emptied first.
  std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
  const std::string program = dir + "/texts.zpf";
  {
    std::ofstream out(program);
    // 1980:1 to 2004:4 is 25 years of 4 quarters, or 100 entries, the same length as the workspace
    // the dialogs were given.
    out << "CALENDAR(Q) 1980:1\nALLOCATE 2004:4\nSET X = SIN(T/5)\nSET Y = 2+X*X\nSET Z = T/10\n"
        << "GSAVE(FORMAT=PNG) \"" << dir << "/g*.png\"\n";
    for (const char* t : kGraphTexts) out << t;
    for (const char* t : kScatterTexts) out << t;
    for (const char* t : kGrparmTexts) out << t;
    // Drawn after the GRPARM lines, so one graph is made with the changed fonts in force.
    out << "GRAPH(STYLE=LINE) 1\n# X\n";
  }
  const std::string zotapro = zota::TestBinaryDir() + "/bin/zotapro";
  ASSERT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(dir + "/texts.lst");
  std::stringstream all;
  all << in.rdbuf();
  // This is the last line of the last GRPARM text, so finding it shows that the run got that far;
  // "##" in the listing marks an error.
  EXPECT_NE(all.str().find("GRPARM(FONT=\"Courier\") FOOTER 9"), std::string::npos) << all.str();
  EXPECT_EQ(all.str().find("##"), std::string::npos) << all.str();
  // One picture per graph: four GRAPH and four SCATTER texts, and the last graph.
  std::ifstream last(dir + "/g9.png");
  EXPECT_TRUE(last.good());
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
}  // namespace zota::testing
