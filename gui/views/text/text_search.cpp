/*
 * Searches and replaces through Scintilla's search target, and keeps the settings and histories
 * that the text windows share in one session record. Each search sets flags and range afresh,
 * reads the match back as a start and an end, and shows it by selecting it, so the selection is
 * also where the next search starts from. The public operations on a document run inside
 * OnMainThread, since they drive the editor and may open message boxes. Positions are Scintilla's
 * byte offsets, while go-to works in lines.
 */
#include "gui/views/text/text_search.h"

#include <Qsci/qsciscintillabase.h>

#include "gui/dialogs/alerts.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/views/text/sci_text_document.h"

namespace zota {

namespace {

using S = QsciScintillaBase;

constexpr size_t kHistoryLength = 255;

// The first match in [from, to) (searched backward when from > to): its start and end.
bool Search(SciTextDocument& doc, int flags, const std::string& text, long from, long to,
            long& start, long& end) {
  doc.EditorWait(S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
  doc.EditorWait(S::SCI_SETTARGETRANGE, from, to);
  // A negative result means no match or an invalid expression, and end is then left unset. On
  // success Scintilla narrows the target to the match, which is why its end can be read from
  // there.
  start = doc.EditorWait(S::SCI_SEARCHINTARGET, text.size(), const_cast<char*>(text.c_str()));
  if (start < 0) return false;
  end = doc.EditorWait(S::SCI_GETTARGETEND);
  return true;
}

}  // namespace

namespace {

// What every text window's find and replace share for the session (GUI thread).
struct SearchSession {
  SearchSettings settings;
  SearchHistory find, replace;
};

}  // namespace

SearchSettings& SharedSearch() { return SessionRecord<SearchSession>().settings; }

// Texts are compared after the cut, so two that differ only beyond the limit count as one. A
// repeated text keeps its old place and does not become the newest.
void SearchHistory::AddString(const char* text) {
  const std::string entry = std::string(text).substr(0, kHistoryLength);
  for (const std::string& record : records_) {
    if (record == entry) return;
  }
  records_.push_back(entry);
}

bool SearchHistory::Entry(unsigned index, std::string& out) const {
  if (index >= records_.size()) return false;
  // With three records, index 0 reads records_[2], the newest, and index 2 reads records_[0].
  out = records_[records_.size() - 1 - index];
  return true;
}

SearchHistory& FindHistory() { return SessionRecord<SearchSession>().find; }
SearchHistory& ReplaceHistory() { return SessionRecord<SearchSession>().replace; }

int SearchFlags(const SearchSettings& settings) {
  int flags = settings.caseSensitive ? S::SCFIND_MATCHCASE : 0;
  // SCFIND_POSIX makes plain parentheses mark groups, without backslashes.
  if (settings.regExp) flags |= S::SCFIND_REGEXP | S::SCFIND_POSIX;
  return flags;
}

// With 10 to 15 selected in a text of 100, direction 1 searches 10 to 100 and may find the
// selected text itself, direction 2 searches forward from 0 to 10, and 0 searches everything.
bool FindText(SciTextDocument& doc, const SearchSettings& settings) {
  return OnMainThread([&] {
    long from = 0, to = doc.SelectEOF();
    if (settings.direction == 1) from = doc.SelectStart();
    if (settings.direction == 2) to = doc.SelectStart();
    long start, end;
    if (!Search(doc, SearchFlags(settings), settings.find, from, to, start, end)) {
      RunMessageBox(MessageKind::kAlert, "Not found", 1);
      return false;
    }
    doc.SetSelection(start, end);
    return true;
  });
}

// With 10 to 15 selected, the forward search starts at 11 and the backward one runs from 14 down
// to 0, so neither can return the same match. Direction 0 goes forward too. Without a match the
// selection stays.
bool FindNextText(SciTextDocument& doc, const SearchSettings& settings) {
  return OnMainThread([&] {
    long start, end;
    const bool found =
        settings.direction == 2
            ? Search(doc, SearchFlags(settings), settings.find, doc.SelectEnd() - 1, 0, start, end)
            : Search(doc, SearchFlags(settings), settings.find, doc.SelectStart() + 1,
                     doc.SelectEOF(), start, end);
    if (found) doc.SetSelection(start, end);
    return found;
  });
}

long ReplaceText(SciTextDocument& doc, SearchSettings& settings, const ReplaceAsk& ask) {
  return OnMainThread([&]() -> long {
    doc.PrepareUndo("Replace");
    long from = settings.global ? doc.SelectBOF() : doc.SelectStart();
    long to = settings.global ? doc.SelectEOF() : doc.SelectEnd();
    const int flags = SearchFlags(settings);
    long start, end, replaced = 0;
    if (!Search(doc, flags, settings.find, from, to, start, end)) {
      // The step must be closed on this path as well, and before the alert waits for the user.
      doc.FinishUndo();
      RunMessageBox(MessageKind::kAlert, "Not found", 1);
      return -1;
    }
    do {
      const long length = end - start;
      // Shows the match the question is about, and SCI_TARGETFROMSELECTION below takes its range
      // from here.
      doc.SetSelection(start, end);
      if (settings.verify) {
        const int answer = ask();
        // Cancelling keeps the replacements made so far, still inside the one undo step.
        if (answer == -1) break;
        if (answer == 0) {
          // Skipping moves on by one whole character, so an overlapping match is still offered. At
          // the end of the text the position cannot advance, and the loop ends. The continue jumps
          // to the loop condition, which runs the next search.
          from = doc.EditorWait(S::SCI_POSITIONAFTER, start);
          if (from <= start) break;
          continue;
        }
        if (answer == 2) settings.verify = false;
      }
      doc.EditorWait(S::SCI_TARGETFROMSELECTION);
      const int message = settings.regExp ? S::SCI_REPLACETARGETRE : S::SCI_REPLACETARGET;
      // The editor gives the length really inserted, which for an expression can differ from the
      // template's once its groups are filled in.
      const long inserted = doc.EditorWait(message, settings.replace.size(),
                                           const_cast<char*>(settings.replace.c_str()));
      ++replaced;
      // The end of the range shifts with the text: replacing 10 to 13 by five characters in a
      // range ending at 100 moves the end to 102, and the search resumes at 15, past the inserted
      // text.
      to += inserted - length;
      from = start + inserted;
      // An empty match moves on by one character, so it cannot match in the same place again.
      if (length == 0) {
        const long next = doc.EditorWait(S::SCI_POSITIONAFTER, from);
        if (next <= from) break;
        from = next;
      }
    } while (from <= to && Search(doc, flags, settings.find, from, to, start, end));
    doc.FinishUndo();
    return replaced;
  });
}

bool GotoTarget(int mode, long value, long current, long count, long& target) {
  if (mode == 1) {
    if (value < -current || value > count - 1 - current) return false;
    target = current + value;
  } else {
    if (value < 1 || value > count) return false;
    target = value - 1;
  }
  return true;
}

bool GotoLine(SciTextDocument& doc, int mode, long value) {
  return OnMainThread([&] {
    long target;
    if (!GotoTarget(mode, value, doc.RowOf(doc.SelectStart()), doc.LineCount(), target)) return false;
    doc.SetInsertionPosition(doc.EditorWait(S::SCI_POSITIONFROMLINE, target));
    return true;
  });
}

}  // namespace zota
