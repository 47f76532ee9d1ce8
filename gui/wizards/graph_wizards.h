// Data > Graph..., Scatter Graph... and Graph Parameters...: a GRAPH or SCATTER instruction
// with one card per series or pair, and GRPARM lines for the text roles whose font changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs/items/folders.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_dialog.h"

namespace zota {

// Entries in the order they were added, the same series as often as it was added; an
// entry's item is its position 0..n-1.
class GraphItemList : public EList {
 public:
  GraphItemList() : EList(0) {}
  void Append(long series);
  void Append(long x, long y);
  // Drops the selected entries and numbers the rest again in order; false when none was
  // selected.
  bool DropSelected();
  // The workspace series of each entry: one for a graph, X then Y for a scatter plot.
  std::vector<std::pair<long, long>> entries;
};

// A graph list's view: the series' name, or "X v. Y" for a pair.
class GraphItemSelectList : public DialogSelectList {
 public:
  GraphItemSelectList(const WizardWorkspace& space, GraphItemList* list, bool pairs);
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;

 private:
  const WizardWorkspace& space_;
  GraphItemList* list_;
  bool pairs_;
};

class VALUELIST;
class EDialogTemplate;

// A style pop-up: the styles of the value list in its order, each shown and written with
// the words of its row; styles without a row are not offered.
struct GraphStyleRow {
  int code;
  const char* shown;
  const char* keyword;
};
struct GraphStyleMenu {
  std::string shown;                // the pop-up's entries, one a line
  std::vector<const char*> words;   // the keyword of each entry
};
GraphStyleMenu MakeStyleMenu(const VALUELIST& styles, const GraphStyleRow* rows, size_t count);

// What the graph wizards offer again at their next opening for the rest of the session.
struct GraphChoices {
  int16_t style = 0, overStyle = 0, keyPosition = 0, tsStyle = 0;
  int16_t yAxisPos = 0, yStyle = 0, xAxisPos = 0, xStyle = 0;
  int16_t keyBox = 1, ovsame = 0;
};

// The part the time-series and scatter wizards share: the workspace list, the two lists
// of the plot and the overlay with their add and drop buttons, the styles, the labels, the
// key and the tab pages.
class GraphWizardBase : public WizardDialogClass {
 public:
  GraphWizardBase(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space, long helpId,
                  const char* topic, GraphChoices& memory);
  ~GraphWizardBase() override;
  GraphWizardBase(const GraphWizardBase&) = delete;
  GraphWizardBase& operator=(const GraphWizardBase&) = delete;

  GraphItemList plot, overlay;
  SeriesList* available = nullptr;

 protected:
  // The lists, the pop-ups of style (the entries given) and key, the check boxes and the
  // tab pages.
  void SetupCommon(const char* styles, const char* const (&pages)[4], const short (&firstItems)[4]);
  // Add (6, 10) and drop (7, 11) buttons; false for any other item.
  bool ListCommand(short item);
  virtual void Add(GraphItemList& list, short listItem) = 0;
  // The texts typed in the labels, and a graph of something; false after an alert.
  bool LabelsVerify();
  // The count parameter, STYLE and the overlay options with the keywords given by pop-up
  // row, the labels and the key; remembers the choices.
  void GlueCommon(const char* const* styleWords);
  // The instruction, then one card per entry of the plot and then of the overlay.
  void GlueWithCards(const char* instruction, bool pairs);
  // A number typed in the item as the keyword's option; nothing when empty.
  void GlueNumber(short item, const char* format);
  // A number or nothing in each item, not below low (kNoValueBound: no bound).
  bool NumbersVerify(std::initializer_list<short> items, double low);

  GraphChoices& memory_;
  GraphItemSelectList* views_[2] = {nullptr, nullptr};
  SeriesSelectList* availableView_ = nullptr;
  FOLDERITEM pages_[4];
  LOGICAL hidden_[4] = {FALSE, FALSE, FALSE, FALSE};
  EFolders folders_;

 private:
  void Drop(GraphItemList& list, short listItem);
};

class GraphDialogClass : public GraphWizardBase {
 public:
  explicit GraphDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 protected:
  void Add(GraphItemList& list, short listItem) override;
};

class ScatterDialogClass : public GraphWizardBase {
 public:
  explicit ScatterDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

  // Which of two series is X: 1 the first, 0 the second, -1 cancelled. Asks the user in the
  // "Choose X-Y" dialog.
  virtual int ChooseXY(const std::string& first, const std::string& second);

 protected:
  void Add(GraphItemList& list, short listItem) override;
};

// The "Choose X-Y" dialog: two radio buttons, the first taking the first series as X.
class XYChoiceClass : public EDialog {
 public:
  XYChoiceClass(const DIALOGTEMPLATEDATA& data, QRectF frame, LOGICAL& firstIsX);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;

 private:
  LOGICAL& firstIsX_;
};
// The template of the "Choose X-Y" dialog for the two series.
void XYChoiceTemplate(EDialogTemplate& layout, const std::string& first, const std::string& second);

// The nine font roles of graphs with the font each has: a role's display name, its GRPARM
// keyword and its slot in the graph parameters, and the working font code the list shows.
struct GraphFontRole {
  const char* name;
  const char* keyword;
  int slot;
};
extern const GraphFontRole kGraphFontRoles[9];

class GraphFontSelectList : public DialogSelectList {
 public:
  // Every role's working code from the parameters' slot.
  explicit GraphFontSelectList(const std::array<int64_t, gp::kSlots>& parameters);
  ~GraphFontSelectList() override;
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;
  // The first selected row, -1 for none.
  int SelectedRow() const;
  // "Helvetica,24,Bold" for a code.
  static std::string FontText(long code);
  // Stores the code chosen in the font dialog for the row being changed and redraws.
  static void GraphFontReset(void* context, long code);

  std::array<long, 9> codes{};
  int changing = -1;  // the row the font dialog changes

 private:
  EList* roles_;
};

class GRPARMDialogClass : public WizardDialogClass {
 public:
  explicit GRPARMDialogClass(std::shared_ptr<const WizardWorkspace> space);
  ~GRPARMDialogClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void BuildText() override;
  void OnAcceptance() override;

  // Opens the graph font dialog on the row's code; its choice reaches GraphFontReset.
  virtual void ChangeFont(int row);

  GraphFontSelectList* fonts = nullptr;
};

void GraphWizard(std::shared_ptr<const WizardWorkspace> space);
void ScatterWizard(std::shared_ptr<const WizardWorkspace> space);
void GRPARMWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
