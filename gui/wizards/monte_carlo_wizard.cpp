// Statistics > Monte Carlo/Gibbs Sampling...: the skeleton of a simulation loop, its body
// comments saying what to program at each point.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::MCWizardDialog;

// The values are the rows of the method popup, in the same order. Command stores the row read
// straight into method, so a row added or moved there has to be added or moved here too.
enum Method : int16_t { kSimple = 0, kGibbs, kRandomWalk, kIndependence };

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
// The method is not among the remembered choices, so every opening starts again at the simple
// loop.
struct MonteCarloChoices {
  long draws = 100;
  long burns = 100;
  bool progress = true;
  std::string title;
};
}  // namespace

// Fills a printf pattern with up to three names. A pattern with fewer %s leaves the remaining
// arguments unread, which C permits, so "%s=1,%s" works with c left empty. The result is cut at
// 511 characters.
std::string Formatted(const char* format, const std::string& a, const std::string& b = "",
                      const std::string& c = "") {
  char text[512];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str());
  return text;
}

}  // namespace

// Appends one finished line directly to the program text, bypassing the parameter and option
// fields. The indent is indenting times level: with indenting 3, level 2 gives six spaces.
void RawLine(WizardText& text, const char* line, int level) {
  text.text += std::string(size_t(text.indenting) * size_t(level), ' ') + line + "\n";
}

MCWizardDialogClass::MCWizardDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("MCWizardDialog", it::kCount, std::move(space), 14050, "dialogmontecarlogibbsloop") {}

void MCWizardDialogClass::Initialize() {
  MonteCarloChoices& last = WizardMemory<MonteCarloChoices>();
  PopupBoxSetup(it::kMethodChoice);
  PopupBoxAddStrings(it::kMethodChoice,
                     "Simple Monte Carlo\nGibbs Sampling\nRandom Walk Metropolis\nIndependence Chain Metropolis");
  PopupBoxSet(it::kMethodChoice, kSimple);
  // AdjustOptions looks at method, not at the popup, so the two must be set together and before
  // the call at the end of this function.
  method = kSimple;
  SetText(it::kDrawName, "DRAW");
  SetText(it::kCountName, "NDRAWS");
  SetText(it::kBurnName, "NBURN");
  SetText(it::kAcceptName, "ACCEPT");
  SetTextFormatted(it::kDrawCount, "%ld", last.draws);
  SetTextFormatted(it::kBurnCount, "%ld", last.burns);
  ButtonSet(it::kProgressBox, last.progress ? TRUE : FALSE);
  SetFocus(it::kMethodChoice);
  AdjustOptions();
}

// Brings the enabled state of the fields in line with the method and the progress box. Verify and
// BuildText test the same method conditions, so a change to which method uses which field belongs
// in all three places.
void MCWizardDialogClass::AdjustOptions() {
  MakeEnabled(it::kBurnName, method != kSimple);
  MakeEnabled(it::kBurnCount, method != kSimple);
  MakeEnabled(it::kAcceptName, method == kRandomWalk || method == kIndependence);
  MakeEnabled(it::kTitleField, ButtonRead(it::kProgressBox));
}

LOGICAL MCWizardDialogClass::Command(short item, long, long) {
  if (item == it::kMethodChoice) method = PopupBoxRead(it::kMethodChoice);
  // Only these two items change which fields apply. The method must already be stored from the
  // line above when this runs.
  if (item == it::kMethodChoice || item == it::kProgressBox) AdjustOptions();
  return TRUE;
}

LOGICAL MCWizardDialogClass::Verify() {
  constexpr int16_t kInteger = 1;
  if (!OutputOptionVerify(it::kDrawName, kInteger, 1) || !OutputOptionVerify(it::kCountName, kInteger, 1)) return FALSE;
  // Needed only as a place for the parsed number. Verify keeps nothing, and BuildText reads the
  // fields again.
  double value = 0;
  if (FieldValue(it::kDrawCount, &value, 1, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  // The burn-in fields are checked only when the method uses them, so a bad entry left in a
  // disabled field cannot block the simple loop. A burn-in of 0 is accepted, while the number of
  // draws must be at least 1.
  if (method != kSimple) {
    if (!OutputOptionVerify(it::kBurnName, kInteger, 1)) return FALSE;
    if (FieldValue(it::kBurnCount, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  }
  if ((method == kRandomWalk || method == kIndependence) && !OutputOptionVerify(it::kAcceptName, kInteger, 1)) {
    return FALSE;
  }
  return TRUE;
}

// Writes the program from top to bottom: counts, setup comments, the progress box, the loop head,
// its body and its end. Each instruction is assembled in parFields and optFields and then emitted
// by GlueInstruction, so the order of the calls here is the order of the lines in the program.
void MCWizardDialogClass::BuildText() {
  MonteCarloChoices& last = WizardMemory<MonteCarloChoices>();
  const bool metropolis = method == kRandomWalk || method == kIndependence;
  last.progress = ButtonRead(it::kProgressBox) != 0;
  // The title is read only while the box is ticked and is limited to 255 characters. Otherwise the
  // remembered title stays as it was.
  if (last.progress) last.title = GetText(it::kTitleField).substr(0, 255);
  std::string d, n, b, a;
  FieldName(it::kDrawName, d, TRUE);
  FieldName(it::kCountName, n, TRUE);
  // A field that does not read as a valid number counts as 0.
  auto count = [this](short item) {
    double value = 0;
    return FieldValue(item, &value, 0, kNoValueBound, FALSE) == kFieldValid ? long(value) : 0L;
  };
  last.draws = count(it::kDrawCount);
  if (method != kSimple) {
    FieldName(it::kBurnName, b, TRUE);
    last.burns = count(it::kBurnCount);
  }
  if (metropolis) FieldName(it::kAcceptName, a, TRUE);
  char number[64];
  // Emits one COMPUTE that assigns a number to a name, such as NDRAWS=100. The fields are cleared
  // first so that nothing from the preceding instruction is carried into this one.
  auto compute = [&](const std::string& name, long value) {
    std::snprintf(number, sizeof number, "%ld", value);
    ClearFields();
    parFields.push_back(name + "=" + number);
    GlueInstruction("COMPUTE", 0);
  };
  // The counts go into variables, and the loop and the progress box refer to them by name. Someone
  // editing the finished program can then change a count in one place.
  compute(n, last.draws);
  if (method != kSimple) compute(b, last.burns);
  InsertComments("\n", 0);
  InsertComments("Do any calculations that aren't specific to a draw.", 0);
  InsertComments("Initialize anything needed for holding results of draws", 0);
  if (metropolis) {
    InsertComments("Create and save the initial values for the parameters", 0);
    InsertComments("Compute and save the log likelihood/posterior at the initial values", 0);
    if (method == kIndependence) {
      InsertComments("Compute and save the log kernel for the draw density at the initial values", 0);
    }
    RawLine(*this, "*", 0);
    ClearFields();
    // The acceptance counter has to start at zero ahead of the loop, because the progress line in
    // the body divides it by the number of passes.
    parFields.push_back(a + "=0");
    GlueInstruction("COMPUTE", 0);
  } else if (method == kGibbs) {
    RawLine(*this, "* Create and save the initial values for the parameters", 0);
  }
  RawLine(*this, "*", 0);
  if (last.progress) {
    ClearFields();
    // The first string carries two options joined by a comma. The bounds are the same as those of
    // the DO loop below, so that CURRENT, which is set to the loop variable, runs across the whole
    // bar.
    optFields = {"ACTION=DEFINE,PROGRESS", method != kSimple ? "LOWER=-" + b : "LOWER=1", "UPPER=" + n};
    parFields.push_back("\"" + last.title + "\"");
    GlueInstruction("INFOBOX", 0);
  }
  ClearFields();
  // With the default names this gives DRAW=1,NDRAWS for the simple method and DRAW=-NBURN,NDRAWS
  // for the others. With 100 burn-in draws and 100 kept ones the loop therefore runs from -100 to
  // 100.
  parFields.push_back(method != kSimple ? Formatted("%s=-%s,%s", d, b, n) : Formatted("%s=1,%s", d, n));
  GlueInstruction("DO", 0);
  RawLine(*this, "*", 1);
  // The null entry marks the place of the one step whose wording depends on the method. The loop
  // below puts in the text with or without the log kernels.
  static const char* const kMetropolis[] = {
      "Compute log likelihood/log posterior at candidate", nullptr,
      "Do Metropolis Test (see if %ranflip(P(acceptance)) is 1)", "If accept candidate",
      "1. Add one to the number of acceptances(jumps)", "2. Save the candidate as the new draw",
      "3. Save the log likelihood/log posterior"};
  switch (method) {
    case kSimple: InsertComments("Do new draw from distribution", 1); break;
    case kGibbs: InsertComments("Draw each subset of parameters conditional on the others", 1); break;
    // Both Metropolis methods come here and differ in how the candidate is drawn, in the
    // acceptance formula and in the extra fourth step.
    default:
      InsertComments(method == kRandomWalk ? "Draw increment for candidate and add to current draw"
                                           : "Draw candidate and save log kernel of draw density",
                     1);
      for (const char* line : kMetropolis) {
        InsertComments(line != nullptr ? line
                       : method == kIndependence
                           ? "Compute P(acceptance) from log likelihoods/posteriors and log kernels"
                           : "Compute P(acceptance) from log likelihoods/posteriors",
                       1);
      }
      if (method == kIndependence) InsertComments("4. Save the log kernel of the draw for the candidate", 1);
  }
  InsertComments("\n", 1);
  // This update stands ahead of the burn-in test, because NEXT would skip it and the bar would
  // stand still until the burn-in was over.
  if (last.progress) {
    ClearFields();
    optFields.push_back("CURRENT=" + d);
    // Acceptance rate in percent so far. DRAW+NBURN+1 is the number of the current pass: with
    // NBURN=100 the first pass has DRAW=-100, which gives 1, so the divisor does not start at
    // zero. The doubled percent sign yields a single one in front of strval.
    if (metropolis) parFields.push_back(Formatted("%%strval(100.0*%s/(%s+%s+1),\"##.##\")", a, d, b));
    GlueInstruction("INFOBOX", 1);
    InsertComments("\n", 1);
  }
  if (method != kSimple) {
    // Burn-in draws, numbered from -B to 0, skip the bookkeeping.
    ClearFields();
    parFields.push_back(d + "<=0");
    GlueInstruction("IF", 1);
    RawLine(*this, "NEXT", 2);
    RawLine(*this, "*", 1);
  }
  ClearFields();
  parFields.push_back(d);
  // The leading star turns this into a comment line in the program. It goes through
  // GlueInstruction so that the draw variable in parFields completes the sentence, as in "Save
  // results for entry DRAW".
  GlueInstruction("* Do bookkeeping here. Save results for entry", 1);
  RawLine(*this, "*", 1);
  ClearFields();
  GlueInstruction("END DO", 0);
  // Written after END DO, and only if the box was defined above.
  if (last.progress) RawLine(*this, "INFOBOX(ACTION=REMOVE)", 0);
}

void MonteCarloWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<MCWizardDialogClass>(std::move(space));
}

}  // namespace zota
