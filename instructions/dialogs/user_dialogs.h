// MEDIT, SELECT, QUERY and DBOX: a program asks its user through a window. Each builds a
// request from its arguments, hands it to the installed dialog windows (dialog_windows.h)
// and, on the interpreter thread, writes what the user answered into the program's
// variables, looked up and size-checked again after the window has closed. In a batch run
// nobody answers: the variables stay as they were and the status is 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/types.h"

namespace zota {

struct QueryRequest;

// A prompt as header lines: each double backslash a line end; one line of more than 100
// characters is broken at the blank nearest to 200 (when it is longer than 200), then at
// the blank nearest to 100. The lines, without their ends.
std::vector<std::string> PromptLines(const char* prompt);

// The printf format of a number picture: w "#" before a point and d after give "%w+d+1.dlf",
// w marks alone "%w.0lf", a leading "*" an open width; anything else "%14.7lf".
std::string PictureFormat(const char* picture);

// One choice of a pick list: its text and the value the program receives.
struct SelectEntry {
  std::string text;
  int64_t value = 0;
};
// A series' name or an integer fills at most this many characters of a choice's text; the
// selection window's first column is as wide.
inline constexpr int kSelectNameWidth = 16;
// The choices of SELECT and of DBOX lists from the first source given: the listed series
// (up to the first numbered limit or more), strings (trailing blanks cut, at most 251
// characters), integers ("%16ld"), the last regression's regressors. A vector without
// values is error 601; regressors without a regression 1401; no source 1221. The strings
// and integers are MATRIX objects (null: not given); limit above 0 counts them.
std::vector<SelectEntry> SelectEntries(void* strings, void* integers, bool series,
                                       bool regressors, int64_t limit);

// QUERY's check of one typed text against the variables of the waiting instruction: the
// comma-separated values evaluated by the variables' types and stored, then the VER
// formula. TRUE when accepted; FALSE for fewer values than variables, a value that does not
// compile or evaluate (its message shown), or VER giving 0 (ERR, or "Illegal Value", shown).
// With alert, the first message is kept there rather than shown (a window waiting for this
// thread shows it).
LOGICAL QueryProcess(const char* text, std::string* alert = nullptr);

// The user dialog's work on the program's variables, done on the interpreter thread while
// DBOX's window is open (DboxRequest::onInterpreter). ReadSettings writes the answered items
// (check boxes, radio groups, pop-ups, lists, grids and texts with answerText) into their
// variables, a grid's matrix only while it keeps the grid's shape (with alert, an error's
// message is kept there rather than shown). ItemEnabled evaluates
// the item's DIS formula: enabled when it gives exactly 0 or there is none (grids and spins
// alike). TextProcess stores one typed text into the item's variable: blank
// text gives the type's empty value with OPT, else "Value must be provided"; a number is an
// expression of the variable's type; then VER (0: ERR or "Illegal Value"). A refusal or an
// error gives FALSE, and its message in alert for the window to show (this thread may not
// wait for the window's). InitialText is a text box's starting text with INI.
struct DboxItem;
void DboxReadSettings(const std::vector<DboxItem>& items, std::string* alert = nullptr);
bool DboxItemEnabled(const DboxItem& item, std::string& alert);
LOGICAL DboxTextProcess(const DboxItem& item, const std::string& text, std::string& alert);
std::string DboxInitialText(const DboxItem& item);

void MeditInstruction();
void SelectInstruction();
void QueryInstruction();
void DboxInstruction();

}  // namespace zota
