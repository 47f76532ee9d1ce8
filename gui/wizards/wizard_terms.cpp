// Lag lists and explanatory terms as the estimation wizards take them from text items.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "gui/dialogs/alerts.h"
#include "gui/wizards/ts_wizards.h"

namespace zota {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '%'; }
bool NamePart(char c) { return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }

constexpr const char* kNumbersOnly =
    "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions";

}  // namespace

std::string FormatNumber(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool ReadLagList(const std::string& text, std::vector<int64_t>& lags, LagListError& error) {
  lags.clear();
  long lastTo = -2;
  size_t i = 0;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    while (i < text.size() && !Blank(text[i])) ++i;
    const std::string token = text.substr(start, i - start);
    error.at = start;
    if (token.size() == 2 && std::toupper(static_cast<unsigned char>(token[0])) == 'T' &&
        std::toupper(static_cast<unsigned char>(token[1])) == 'O') {
      if (long(lags.size()) < lastTo + 3) {
        error.alert = "Improperly positioned TO";
        return false;
      }
      lastTo = long(lags.size());
      lags.push_back(kLagTo);
      continue;
    }
    const char c = token[0];
    if (std::isdigit(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-') {
      error.alert = kNumbersOnly;
      return false;
    }
    lags.push_back(std::strtoll(token.c_str(), nullptr, 10));
  }
  if (!lags.empty() && lags.back() == kLagTo) {
    error.at = 0;
    error.alert = "TO triple not finished";
    return false;
  }
  return true;
}

bool ExpandLagList(const std::string& text, const std::vector<int64_t>& lags, std::vector<int64_t>& out,
                   LagListError& error) {
  out.clear();
  size_t seen = 0;  // TOs passed, to find this one's place in the text
  for (size_t k = 0; k < lags.size(); ++k) {
    if (lags[k] != kLagTo) {
      out.push_back(lags[k]);
      continue;
    }
    ++seen;
    const int64_t from = lags[k - 1], to = lags[k + 1];
    if (to < from) {
      // Put the caret at this TO.
      size_t at = 0, found = 0;
      for (size_t i = 0; i + 1 < text.size(); ++i) {
        const bool word = std::toupper(static_cast<unsigned char>(text[i])) == 'T' &&
                          std::toupper(static_cast<unsigned char>(text[i + 1])) == 'O';
        if (word && ++found == seen) {
          at = i;
          break;
        }
      }
      error.at = at;
      error.alert = "A range of lags must not run downwards";
      return false;
    }
    for (int64_t lag = from + 1; lag < to; ++lag) out.push_back(lag);
  }
  return true;
}

bool TermList::Fill(const WizardWorkspace& space, const std::string& text, LagListError& error) {
  terms.clear();
  size_t i = 0;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i >= text.size()) return true;
    const size_t start = i;
    std::string name;
    if (NameStart(text[i])) {
      while (i < text.size() && NamePart(text[i])) {
        if (name.size() < 31) name += char(std::toupper(static_cast<unsigned char>(text[i])));
        ++i;
      }
    }
    error.at = start;
    error.alert.clear();
    if (name != "CONSTANT" && SeriesInputTextVerify(space, name) < 0) {
      if (name.empty()) ++i;  // the stray character is what failed
      return false;
    }
    if (i < text.size() && text[i] == '{') {
      const size_t close = text.find('}', i);
      if (close == std::string::npos) {
        error.at = i;
        error.alert = "{ is Never Closed";
        return false;
      }
      const std::string inside = text.substr(i + 1, close - i - 1);
      std::vector<int64_t> lags, all;
      if (!ReadLagList(inside, lags, error) || !ExpandLagList(inside, lags, all, error)) {
        error.at += i + 1;
        return false;
      }
      std::string shown;
      for (size_t k = 0; k < lags.size(); ++k) {
        if (k > 0) shown += ' ';
        shown += lags[k] == kLagTo ? std::string("TO") : std::to_string(lags[k]);
      }
      terms.push_back(shown.empty() ? name : name + "{" + shown + "}");
      i = close + 1;
    } else {
      terms.push_back(name);
    }
  }
}

bool TermsWizardDialog::TextToTerms(short item, TermList& list) {
  const std::string text = GetText(item).substr(0, 3999);
  LagListError error;
  if (list.Fill(Workspace(), text, error)) return true;
  if (!error.alert.empty()) RunMessageBox(MessageKind::kAlert, error.alert.c_str(), 0);
  SetFocus(item);
  SelectItemText(item, long(error.at), long(error.at));
  return false;
}

bool TermsWizardDialog::EditTerms(short item) {
  TermList terms;
  if (!TextToTerms(item, terms)) return false;
  DepvarList series;
  std::string names;
  for (const std::string& term : terms.terms) {
    const std::string name = term.substr(0, term.find('{'));
    if (name != "CONSTANT") names += name + " ";
  }
  series.FillFromTextField(Workspace(), names);
  DepvarDialogClass dialog(Workspace(), &series);
  if (!dialog.Process()) return false;
  std::vector<std::string> chosen;
  series.GetFullList(Workspace(), chosen);
  // The terms of series still chosen keep their lags; new series come last.
  std::string shown;
  for (const std::string& term : terms.terms) {
    const std::string name = term.substr(0, term.find('{'));
    if (name == "CONSTANT" || std::find(chosen.begin(), chosen.end(), name) != chosen.end()) shown += term + " ";
  }
  for (const std::string& name : chosen) {
    bool had = false;
    for (const std::string& term : terms.terms) had = had || term.substr(0, term.find('{')) == name;
    if (!had) shown += name + " ";
  }
  SetText(item, shown.c_str());
  return true;
}

void TermsWizardDialog::StepCount(short stepper, long floor) {
  const short field = short(stepper - 1);
  const std::string text = GetText(field);
  char* end = nullptr;
  const long read = std::strtol(text.c_str(), &end, 10);
  long value = 0;
  if (end != text.c_str()) value = std::max(floor, read + SpinButtonRead(stepper));
  SetTextFormatted(field, "%ld", value);
}

bool TermsWizardDialog::FieldLags(short item, std::vector<int64_t>& lags) {
  const std::string text = GetText(item).substr(0, 255);
  LagListError error;
  std::vector<int64_t> all;
  if (ReadLagList(text, lags, error) && ExpandLagList(text, lags, all, error)) return true;
  RunMessageBox(MessageKind::kAlert, error.alert.c_str(), 0);
  SetFocus(item);
  SelectItemText(item, long(error.at), long(error.at));
  return false;
}

}  // namespace zota
