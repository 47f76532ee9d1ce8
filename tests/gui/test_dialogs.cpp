// Dialogs driven by their items without a modal loop: the field readers and their messages,
// radio sets, template placement, the OK/Cancel protocol, the small dialogs and the calendar.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstring>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/types.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// The value-find layout's field (item 4) serves every reader.
constexpr short kField = 4;

// One prepared dialog serves the whole table. Each pass overwrites the field, reads it back and
// then drains the recorded alerts, so a case depends on nothing left by the one before.
TEST(FieldReaders, NumbersAndNamesWithTheirMessages) {
  EDialog dialog("ValueFindDialog", 5);
  dialog.Prepare();
  ASSERT_NE(dialog.Reference(kField), nullptr);
  const struct {
    const char* text;
    // kNoValueBound switches the lower limit off. Only the "0" row has a real limit, 1, and is
    // refused as too small although it is a well-formed number.
    double min;
    int16_t result;
    double value;
    const char* message;  // null: none
  } numbers[] = {
      {" -12.5 ", kNoValueBound, kFieldValid, -12.5, nullptr},
      {"1e5", kNoValueBound, kFieldWrong, 0, "Ill-Formatted Number"},
      {"1.2.3", kNoValueBound, kFieldWrong, 0, "Ill-Formatted Number"},
      {"- 1", kNoValueBound, kFieldWrong, 0, "Ill-Formatted Number"},
      {"1 2", kNoValueBound, kFieldWrong, 0, "Ill-Formatted Number"},
      {"+-1", kNoValueBound, kFieldWrong, 0, "Ill-Formatted Number"},
      {"-", kNoValueBound, kFieldValid, 0, nullptr},
      {"0", 1, kFieldWrong, 0, "Value is too Small"},
      {"   ", kNoValueBound, kFieldWrong, 0, "Value must be provided"},
  };
  // Empties the alert record first, so that the first comparison sees only messages raised by this
  // test.
  TakeAlerts();
  for (const auto& c : numbers) {
    dialog.SetText(kField, c.text);
    // 99 matches no expected value, so the lone "-" that reads as 0 passes only if the reader
    // really stored 0.
    double value = 99;
    EXPECT_EQ(dialog.FieldValue(kField, &value, c.min, kNoValueBound, TRUE), c.result) << c.text;
    if (c.result == kFieldValid) EXPECT_EQ(value, c.value) << c.text;
    const QStringList shown = TakeAlerts();
    // The whole list is compared: a wrong field must give exactly one message and a valid one
    // none.
    EXPECT_EQ(shown, c.message ? QStringList{c.message} : QStringList{}) << c.text;
  }
  // A wrong field is selected for the correction.
  dialog.SetText(kField, "1x");
  double value;
  dialog.FieldValue(kField, &value, kNoValueBound, kNoValueBound, TRUE);
  auto* edit = qobject_cast<QLineEdit*>(dialog.Reference(kField));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->selectedText(), "1x");
  TakeAlerts();

  const struct {
    const char* text;
    int16_t result;
    const char* name;
    const char* message;
  } names[] = {
      {" gdp ", kFieldValid, "GDP", nullptr},
      {"1x", kFieldWrong, "", "Start Name with Letter, % or _"},
      {"a b", kFieldWrong, "", "Blank within Name"},
      {"a-b", kFieldWrong, "", "Only Letters, Digits, %, _ and $ Allowed in Name"},
      {"", kFieldWrong, "", "Name must be provided"},
  };
  for (const auto& c : names) {
    dialog.SetText(kField, c.text);
    // A fresh string for each case keeps an earlier valid name from standing in for one the reader
    // did not store.
    std::string name;
    EXPECT_EQ(dialog.FieldName(kField, name, TRUE), c.result) << c.text;
    // Blanks around the name are dropped and letters are raised, so " gdp " gives "GDP".
    if (c.result == kFieldValid) EXPECT_EQ(name, c.name);
    EXPECT_EQ(TakeAlerts(), c.message ? QStringList{c.message} : QStringList{}) << c.text;
  }
  // A reader of len bytes takes the first len, padded with zeros.
  dialog.SetText(kField, "abcdefgh");
  char buffer[8];
  // The filler x shows which bytes the reader touched, as they differ from both the text and the
  // zero padding.
  std::memset(buffer, 'x', sizeof buffer);
  // With TRUE the reader also ends the text: five characters go to bytes 0 to 4 and a zero to byte
  // 5. The buffer therefore needs one byte more than the length passed.
  dialog.GetText(kField, buffer, 5, TRUE);
  EXPECT_STREQ(buffer, "abcde");
  dialog.SetText(kField, "ab");
  std::memset(buffer, 'x', sizeof buffer);
  dialog.GetText(kField, buffer, 5, FALSE);
  // With FALSE exactly five bytes are written, "ab" and three zeros, and byte 5 keeps its x. The
  // explicit length 6 is needed because the literal holds zeros that would otherwise end it early.
  EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0x", 6));
  // Names are kept whole whatever their length.
  const std::string longName(200, 'v');
  dialog.SetText(kField, longName.c_str());
  std::string name;
  EXPECT_EQ(dialog.FieldName(kField, name, TRUE), kFieldValid);
  EXPECT_EQ(name, std::string(200, 'V'));
}

TEST(DialogItems, ARadioSetHasOneOnAndAHiddenTabsControlIsFound) {
  EDialog dialog("StartDateDialog", 37);
  dialog.Prepare();
  // The arguments are the first item, the number of buttons and the zero-based choice, so 6 + 2
  // turns item 8 on.
  dialog.RadioButtonSet(6, 6, 2);
  for (short item = 6; item < 12; ++item) EXPECT_EQ(dialog.ButtonRead(item), item == 8 ? 1 : 0) << item;
  dialog.RadioButtonSet(6, 6, 6);  // outside the set: all off
  for (short item = 6; item < 12; ++item) EXPECT_EQ(dialog.ButtonRead(item), 0) << item;

  QTabWidget tabs;
  auto* shown = new QWidget;
  auto* hidden = new QWidget;
  auto* field = new QLineEdit(hidden);
  // The lookup goes by the "tag" property and not by visibility, so a field on the page behind the
  // current tab is found too. An unused tag gives null.
  field->setProperty("tag", 9);
  tabs.addTab(shown, "One");
  tabs.addTab(hidden, "Two");
  EXPECT_EQ(EDialog::SubViewWithTag(&tabs, 9), field);
  EXPECT_EQ(EDialog::SubViewWithTag(&tabs, 10), nullptr);
}

TEST(DialogTemplates, PlacementOfRowsListsAndButtons) {
  EDialogTemplate empty;
  empty.FinishPlacement();
  EXPECT_EQ(empty.Frame().size(), QSizeF(30, 62));  // 15 + 32 + 15 high

  const double unit = EDialogTemplate::ItemWidth("0", kItemStatic);
  EDialogTemplate list;
  // AddItem returns a zero-based position in items, whereas a dialog counts its items from 1.
  const int16_t index = list.AddItem(kItemList, 0, 20, 10);
  const EDLGTEMPITEM& item = list.items[size_t(index)];
  // The width is twenty zeros plus 16, cut to a whole number: were a zero 7.33 wide, 146.6 + 16 =
  // 162.6 would become 162.
  EXPECT_DOUBLE_EQ(item.rect2.right - item.rect2.left, std::trunc(20 * unit + 16));
  // Ten of the list's own rows, whatever its font makes of a row.
  EXPECT_DOUBLE_EQ(item.rect2.bottom - item.rect2.top, std::trunc(10 * EDialogTemplate::LineHeight(kItemList)));

  // A label beside a field is centred on the field's 22 points.
  EDialogTemplate row;
  row.AddItem(kItemEdit, 0, 10, "");
  const int16_t label = row.AddItem(kItemStatic, EDLGTEMPITEM::kBeside, 0, "Label");
  const EDLGTEMPITEM& field = row.items[0];
  const EDLGTEMPITEM& beside = row.items[size_t(label)];
  EXPECT_DOUBLE_EQ((beside.rect.top + beside.rect.bottom) / 2, (field.rect.top + field.rect.bottom) / 2);
  EXPECT_DOUBLE_EQ(field.rect.bottom - field.rect.top, 22);
  EXPECT_GT(beside.rect.left, field.rect.right);
}

// A template window is wide enough for its whole title, with its button row kept at the
// right edge (the chooser of the regression tests had its title cut short).
TEST(DialogTemplates, AWindowFitsItsTitle) {
  // The order of the AddItem calls fixes the item numbers: OK is 1 and Cancel is 2, as the
  // protocol expects.
  EDialogTemplate t;
  t.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  t.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  t.AddItem(kItemStatic, 0, 0, "What type of restriction?");
  t.AddItem(kItemRadio, EDLGTEMPITEM::kWideGap, 0, "Exclusion Restrictions");
  t.FinishPlacement();
  const char* title = "Regression Restrictions With A Longer Title Than Its Items";
  // The data holds the address of the item list, not a copy. The template is declared before the
  // dialog and so outlives it.
  const DIALOGTEMPLATEDATA data{&t.items, title};
  EDialog dialog(data, t.Frame(), t.count);
  dialog.Prepare();
  QDialog* window = dialog.Window();
  EXPECT_GT(window->width(), QFontMetrics(window->font()).horizontalAdvance(QString::fromUtf8(title)) + 100);
  // Shows that the title, not the items, decided the width; with a shorter title the checks here
  // would not exercise the widening.
  EXPECT_GT(window->width(), int(t.Frame().width()));
  const QWidget* cancel = dialog.Reference(2);
  // Cancel must keep the template's right margin in the wider window: with a margin of 15, a
  // window 520 wide has the button end at 505. QRect::right() is one less than the true edge,
  // hence the + 1; the tolerance covers rounding to pixels.
  EXPECT_NEAR(cancel->geometry().right() + 1, window->width() - (t.Frame().width() - t.items[1].rect.right), 1.0);
}

// A window built from a template: the button row right-aligned with OK the default, pop-ups
// and combos filled from lists, and a stepper held at its bounds.
TEST(DialogTemplates, ABuiltWindowsItemsWorkByNumber) {
  EDialogTemplate t;
  t.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  t.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  t.AddItem(kItemEdit, 0, 10, "");
  t.AddItem(kItemStepper, EDLGTEMPITEM::kBeside, 0, "");
  t.AddItem(kItemPopup, 0, 10, "");
  t.AddItem(kItemCombo, 0, 10, "");
  t.FinishPlacement();
  EXPECT_DOUBLE_EQ(t.items[1].rect.right + 15, t.Frame().width());
  EXPECT_LT(t.items[0].rect.right, t.items[1].rect.left);
  const DIALOGTEMPLATEDATA data{&t.items, "Choices"};
  EDialog dialog(data, t.Frame(), t.count);
  dialog.Prepare();
  auto* ok = qobject_cast<QPushButton*>(dialog.Reference(1));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());

  // Entries are separated by line breaks and chosen from 0, so choice 1 is "b".
  dialog.PopupBoxAddStrings(5, "a\nb\nc");
  EXPECT_EQ(dialog.PopupBoxCount(5), 3);
  dialog.PopupBoxSet(5, 1);
  EXPECT_EQ(dialog.PopupBoxRead(5), 1);
  EXPECT_EQ(dialog.GetText(5), "b");
  dialog.ComboBoxAddStrings(6, "x\ny\n");
  dialog.ComboBoxSet(6, "y");
  char chosen[10];
  // The length 9 leaves the tenth byte of the buffer for the closing zero.
  dialog.ComboBoxRead(6, chosen, 9);
  EXPECT_STREQ(chosen, "y");

  // The result tells whether a bound stopped the step: 0 for no, 1 at the top, -1 at the bottom.
  // With bounds 1 to 5, "3" stepped down gives "2" and 0, while "5" stepped up stays "5" and gives
  // 1. An empty field becomes "0" and does not count as held, although 0 lies below the lower
  // bound.
  const struct {
    const char* typed;
    short delta;
    const char* after;
    short held;
  } steps[] = {{"3", -1, "2", 0}, {"5", 1, "5", 1}, {"1", -1, "1", -1}, {"", 1, "0", 0}};
  for (const auto& s : steps) {
    dialog.SetText(3, s.typed);
    EXPECT_EQ(dialog.SpinButtonAdjust(4, 3, s.delta, 1, 5, 0), s.held) << s.typed;
    EXPECT_EQ(dialog.GetText(3), s.after) << s.typed;
  }
}

// A dialog that records the protocol's calls.
class Recording : public EDialog {
 public:
  Recording() : EDialog("ValueFindDialog", 5) {}
  std::vector<std::string> calls;
  // Starts as a refusal, so a test has to allow OK explicitly.
  LOGICAL verifies = FALSE;
  LOGICAL Verify() override {
    calls.push_back("Verify");
    return verifies;
  }
  void OnAcceptance() override { calls.push_back("OnAcceptance"); }
  void OnRejection() override { calls.push_back("OnRejection"); }
  int Cancel() override {
    calls.push_back("Cancel");
    // The base version still has to run, since it is what supplies the real cancel result; the
    // override only adds the record.
    return EDialog::Cancel();
  }
  LOGICAL Command(short item, long, long) override {
    calls.push_back("Command " + std::to_string(item));
    return FALSE;  // asks to stop as accepted
  }
};

TEST(DialogEngine, OKAsksVerifyTheCloseBoxCancelsAndCancelWinsOverCommand) {
  Recording refused;
  refused.Prepare();
  refused.ItemAction(1);
  EXPECT_FALSE(refused.Stopped());
  // A refused OK ends at Verify: neither OnAcceptance nor Command is reached, and the dialog stays
  // open for another try.
  EXPECT_EQ(refused.calls, (std::vector<std::string>{"Verify"}));
  refused.verifies = TRUE;
  refused.ItemAction(1);
  EXPECT_TRUE(refused.Stopped());
  EXPECT_TRUE(refused.accepted);

  Recording closed;
  closed.Prepare();
  closed.CloseBoxAction();
  EXPECT_TRUE(closed.Stopped());
  EXPECT_FALSE(closed.accepted);
  // The close box goes through Cancel alone, without the OnRejection and Command calls that the
  // Cancel button brings.
  EXPECT_EQ(closed.calls, (std::vector<std::string>{"Cancel"}));

  // Cancel's own Command also asks to stop; the run ends as cancelled.
  Recording cancelled;
  cancelled.Prepare();
  cancelled.ItemAction(2);
  // The two codes must differ, or the next check could not tell a cancelled run from an accepted
  // one.
  EXPECT_NE(cancelled.cancelCode, cancelled.acceptCode);
  EXPECT_EQ(cancelled.StopCode(), cancelled.cancelCode);
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_EQ(cancelled.calls, (std::vector<std::string>{"Cancel", "OnRejection", "Command 2"}));
}

// The run as a user ends it: the button of the item is clicked once the window shows, on the
// GUI thread, whether Process was called there or on another thread.
TEST(DialogEngine, AModalRunFromAnyThreadEndsByItsButtons) {
  const struct {
    bool fromWorker;
    short button;
    LOGICAL accepted;
  } runs[] = {{false, 1, TRUE}, {true, 1, TRUE}, {true, 2, FALSE}, {false, 2, FALSE}};
  for (const auto& run : runs) {
    double value = 0;
    ValueFindDialogClass find;
    find.value = &value;
    // The timer repeats because the window is not there until Process shows it; ticks before that
    // return early. It lives on the GUI thread, so the click happens there even when a worker
    // called Process.
    QTimer clicker;
    clicker.setInterval(10);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
      QDialog* window = find.Window();
      if (window == nullptr || !window->isVisible()) return;
      // The text is typed before Cancel as well, so a value still at 0 afterwards shows that a
      // cancelled run stores nothing.
      qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(window, 4))->setText("2.5");
      qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(window, run.button))->click();
    });
    clicker.start();
    LOGICAL accepted = FALSE;
    if (run.fromWorker) {
      // The GUI thread must keep handling events while the worker waits in Process, so it polls
      // this flag; joining at once would leave nobody to run the dialog. The worker sets accepted
      // before the flag, and it is read only after the join.
      std::atomic<bool> done{false};
      std::thread worker([&] {
        accepted = find.Process();
        done = true;
      });
      while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      worker.join();
    } else {
      accepted = find.Process();
    }
    clicker.stop();
    EXPECT_EQ(accepted, run.accepted) << run.fromWorker << " " << run.button;
    EXPECT_EQ(value, run.accepted ? 2.5 : 0) << run.fromWorker << " " << run.button;
    EXPECT_FALSE(find.Window()->isVisible());
  }
}

TEST(SmallDialogs, ValueFindTakesNAInAnyCaseAndPropertiesHideAMissingLocation) {
  for (const char* text : {"NA", "na", "nA"}) {
    double value = 0;
    ValueFindDialogClass find;
    find.value = &value;
    find.Prepare();
    find.SetText(4, text);
    EXPECT_TRUE(find.Verify()) << text;
    // Verify writes through the value pointer, and NA is stored as the missing value rather than
    // refused as a bad number.
    EXPECT_TRUE(IsMissing(value)) << text;
  }
  double value = 0;
  ValueFindDialogClass find;
  find.value = &value;
  find.Prepare();
  // Only the exact word counts: "NAN" begins with NA but falls through to the number check.
  find.SetText(4, "NAN");
  TakeAlerts();
  EXPECT_FALSE(find.Verify());
  EXPECT_EQ(TakeAlerts(), QStringList{"Ill-Formatted Number"});

  // The cast gives both entries the same type, without which the braced list has no element type
  // to deduce.
  for (const char* location : {static_cast<const char*>(nullptr), "/data/gdp.zwf"}) {
    PropertiesDialogClass properties;
    properties.name = "GDP";
    properties.kind = "Series";
    properties.location = location;
    properties.Prepare();
    EXPECT_EQ(properties.GetText(3), "GDP");
    EXPECT_EQ(properties.itemInfo[6].visible != FALSE, location != nullptr);
    EXPECT_EQ(properties.itemInfo[7].visible != FALSE, location != nullptr);
  }
}

// Days as Python's date.toordinal() counts them.
TEST(CalendarDialog, WeekdaySpinnerCarriesAndTheStoredDay) {
  EXPECT_STREQ(WeekdayName(2001, 1, 1), "Monday");
  DateDialogClass dialog;
  // The calendar is filled in before Prepare, which loads the fields from it; the weekday in item
  // 21 is then right before anything is typed.
  dialog.calendar.dateClass = kCalendarDaysPer;
  dialog.calendar.periods = 7;
  dialog.calendar.startYear = 2001;
  dialog.calendar.startPeriod = 1;
  dialog.calendar.startDay = 1;
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(21), "(Monday)");
  const struct {
    const char *year, *month, *day;
    short delta;
    std::string after;
  } steps[] = {
      {"2020", "3", "31", 1, "2020-4-1"},
      {"2020", "3", "1", -1, "2020-2-29"},
      {"2019", "12", "31", 1, "2020-1-1"},
      {"2021", "3", "1", -1, "2021-2-28"},
  };
  // Items 13, 16 and 19 hold year, month and day. A step of the day carries into the month and
  // year and knows leap years: back from 1 March gives 29 February in 2020 but 28 in 2021.
  for (const auto& s : steps) {
    dialog.SetText(13, s.year);
    dialog.SetText(16, s.month);
    dialog.SetText(19, s.day);
    dialog.FieldSpinner(DateDialogClass::kDay, s.delta);
    EXPECT_EQ(dialog.GetText(13) + "-" + dialog.GetText(16) + "-" + dialog.GetText(19), s.after) << s.after;
  }
  dialog.SetText(13, "2001");
  dialog.SetText(16, "1");
  dialog.SetText(19, "2");
  EXPECT_TRUE(dialog.Verify());
  // The count starts with day 1 at 1 January of year 1: 2000 years of 365 days, 485 leap days and
  // 2 days of January 2001 make 730000 + 485 + 2 = 730487.
  EXPECT_EQ(dialog.calendar.baseDay, 730487);
  // A day that is not in its month is refused.
  dialog.SetText(19, "31");
  // The year is still 2001, so the fields now read 31 February.
  dialog.SetText(16, "2");
  TakeAlerts();
  EXPECT_FALSE(dialog.Verify());
  // Only the presence of a message is checked, not its wording.
  EXPECT_FALSE(TakeAlerts().isEmpty());
}

}  // namespace
}  // namespace zota::testing
