// What the estimation wizards share beyond the regressor lists: number texts, the count
// steppers and the constant-only test of a mean model.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gui/wizards/ts_wizards.h"

namespace zota {

std::string FormatNumber(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool OnlyConstant(const RegressItemList& list) {
  long live = 0;
  for (const RegressItem& r : list.itemTable) {
    if (r.group < 0) continue;
    if (r.series != kConstantItem || r.lag != 0) return false;
    ++live;
  }
  return live == 1;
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

void TermsWizardDialog::GlueCard(const RegressItemList& list) {
  std::vector<std::string> terms;
  list.GetFullList(terms);
  GlueInstruction("#", nullptr, &terms, 0);
}

}  // namespace zota
