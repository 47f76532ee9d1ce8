#include "gui/data_windows/contents_dialog.h"

#include <QDialog>
#include <QLineEdit>

#include "gui/framework/gui_application.h"

namespace zota {

using namespace item::ContentsDialog;

namespace {

// The last choices, which start every Contents dialog whichever window opens it (GUI thread).
struct LastChoices {
  short frequency = 0, sort = 0;
  bool restrictStart = false, restrictEnd = false;
  long startYear = 0, endYear = 0;
};

LastChoices& Last() { return SessionRecord<LastChoices>(); }

// Calendar class and periods of the frequency choices after "All".
constexpr struct {
  uint16_t dateClass;
  int32_t periods;
} kFrequencies[] = {{2, 12}, {2, 4}, {2, 1}, {3, 5}, {3, 1}};

}  // namespace

void DataDocDialogClass::Initialize() {
  const LastChoices& last = Last();
  ButtonSet(kNameBox, working_.nameRestriction);
  SetText(kNameField, working_.namePattern.c_str());
  ButtonSet(kCommentBox, working_.commentRestriction);
  SetText(kCommentField, working_.commentText.c_str());
  PopupBoxSetup(kFrequencyPopup);
  PopupBoxAddStrings(kFrequencyPopup, "All\nMonthly\nQuarterly\nAnnual\nDaily\nWeekly");
  PopupBoxSet(kFrequencyPopup, last.frequency);
  PopupBoxSetup(kSortPopup);
  PopupBoxAddStrings(kSortPopup, "None\nName\nFrequency\nComments");
  PopupBoxSet(kSortPopup, last.sort);
  ButtonSet(kStartBox, last.restrictStart);
  if (last.restrictStart) SetTextFormatted(kStartField, "%ld", last.startYear);
  ButtonSet(kEndBox, last.restrictEnd);
  if (last.restrictEnd) SetTextFormatted(kEndField, "%ld", last.endYear);
  // Line edits report only Return: each keystroke reaches Command through its own signal.
  for (short item : {kNameField, kCommentField, kStartField, kEndField}) {
    if (auto* edit = qobject_cast<QLineEdit*>(Reference(item)))
      QObject::connect(edit, &QLineEdit::textEdited, Window(), [this, item] { Command(item, 0, 0); });
  }
}

LOGICAL DataDocDialogClass::Command(short item, long, long) {
  // Typing into a field switches its restriction on, emptying it switches it off.
  if (item == kNameField || item == kCommentField || item == kStartField || item == kEndField)
    ButtonSet(short(item - 1), GetText(item).empty() ? FALSE : TRUE);
  return TRUE;
}

LOGICAL DataDocDialogClass::Verify() {
  if (ButtonRead(kStartBox) && FieldValue(kStartField, &startYear_, 1, kNoValueBound, TRUE) != kFieldValid)
    return FALSE;
  if (ButtonRead(kEndBox) && FieldValue(kEndField, &endYear_, 1, kNoValueBound, TRUE) != kFieldValid)
    return FALSE;
  return TRUE;
}

void DataDocDialogClass::OnAcceptance() {
  LastChoices& last = Last();
  working_.commentText = GetText(kCommentField);
  working_.namePattern = GetText(kNameField).substr(0, 16);
  working_.nameRestriction = ButtonRead(kNameBox) != 0;
  working_.commentRestriction = ButtonRead(kCommentBox) != 0;
  working_.startRestriction = last.restrictStart = ButtonRead(kStartBox) != 0;
  working_.endRestriction = last.restrictEnd = ButtonRead(kEndBox) != 0;
  if (working_.startRestriction) working_.startYearLimit = int16_t(last.startYear = long(startYear_));
  if (working_.endRestriction) working_.endYearLimit = int16_t(last.endYear = long(endYear_));
  last.sort = PopupBoxRead(kSortPopup);
  working_.sortKey = last.sort;
  last.frequency = PopupBoxRead(kFrequencyPopup);
  working_.frequencyRestriction = last.frequency > 0;
  if (last.frequency >= 1 && last.frequency <= 5) {
    working_.classWanted = kFrequencies[last.frequency - 1].dateClass;
    working_.periodsWanted = kFrequencies[last.frequency - 1].periods;
  }
  *settings_ = working_;
}

}  // namespace zota
