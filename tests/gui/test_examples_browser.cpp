// The examples search: which files are searched, how lines are counted and cut into the
// listed context, the pattern syntax, and the browser's rows and the program window it opens.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <fstream>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_items.h"
#include "gui/shell/examples/examples_browser.h"
#include "gui/shell/zota_text_document.h"
#include "gui/views/text/text_search.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Checks the search from the bottom up: the file-name filter, then the matcher over single files,
// then the browser and the dialog built on them. The matching cases go through one path: bytes are
// written to a temporary file, the settings are compiled into a matcher, and the matches found are
// compared. The browser and dialog tests work on the settings object shared through
// ExampleSettings(), so each copies it first and puts it back at its end. A matcher has to be
// compiled before a browser is built with it.
std::string Temp(const std::string& name) { return TestFile("zota_examples", name); }

std::vector<ExampleMatch> Search(const std::string& bytes, const ExampleSearchSettings& settings) {
  const std::string path = Temp("one.zpf");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the search opens the file. Binary mode keeps the CR and LF bytes exactly as the case gives
  // them.
  std::ofstream(path, std::ios::binary) << bytes;
  ExampleMatcher matcher;
  std::string why;
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(matcher.Compile(settings, why)) << why;
  std::vector<ExampleMatch> out;
  EXPECT_TRUE(SearchExampleFile(path, matcher, out));
  return out;
}

ExampleSearchSettings Text(const std::string& text, bool regex = false, bool exact = false) {
  ExampleSearchSettings s;
  s.searchText = text;
  s.useRegExp = regex;
  s.caseSensitive = exact;
  return s;
}

TEST(ExampleSearch, FileKindsByTheirWholeExtension) {
  ExampleSearchSettings s;
  EXPECT_TRUE(ExampleFileMatches("a.ZPF", s));
  EXPECT_TRUE(ExampleFileMatches("b.zpf", s));
  EXPECT_FALSE(ExampleFileMatches("a.zpf.bak", s));
  EXPECT_FALSE(ExampleFileMatches("zpf", s));
  // Programs and the procedures they call, by default.
  EXPECT_TRUE(ExampleFileMatches("a.src", s));
  EXPECT_FALSE(ExampleFileMatches("a.txt", s));
  s.searchSRC = s.searchTXT = true;
  s.searchZPF = false;
  EXPECT_TRUE(ExampleFileMatches("a.Src", s));
  EXPECT_TRUE(ExampleFileMatches("notes.txt", s));
  EXPECT_FALSE(ExampleFileMatches("a.zpf", s));
}

TEST(ExampleSearch, LinesColumnsAndContext) {
  // MARK starts at offset 99, so column 100. The context begins 40 earlier, at offset 59, and its
  // 79 characters are 40 x, MARK and 35 y.
  const std::string far = std::string(99, 'x') + "MARK" + std::string(100, 'y');
  struct Case {
    const char* what;
    std::string bytes;
    ExampleSearchSettings settings;
    int64_t line, column;
    std::string display;
  } cases[] = {
      {"case ignored", "  linreg(robust) y\n", Text("Linreg"), 1, 3, "  linreg(robust) y"},
      {"case kept", "LINREG a\n  linreg b\n", Text("linreg", false, true), 2, 3, "  linreg b"},
      {"context from 40 before", far + "\n", Text("MARK"), 1, 100, far.substr(59, 79)},
      {"CR LF", "a\r\nb\r\n\r\nlinreg\r\n", Text("linreg"), 4, 1, "linreg"},
      {"LF", "a\nb\n\nlinreg\n", Text("linreg"), 4, 1, "linreg"},
      {"LF CR", "a\n\rb\n\r\n\rlinreg\n\r", Text("linreg"), 4, 1, "linreg"},
      {"lone CR", "a\rb\r\rlinreg", Text("linreg"), 4, 1, "linreg"},
      {"leading empty lines count", "\n\nx\nlinreg\n", Text("linreg"), 4, 1, "linreg"},
      {"a long line is one line", std::string(5000, 'a') + "\nlinreg\n", Text("linreg"), 2, 1, "linreg"},
      {"tabs shown as blanks", "\tlinreg\tx\n", Text("linreg"), 1, 2, " linreg x"},
      {"first match of a line", "ols ols\n", Text("ols"), 1, 1, "ols ols"},
      {"last line without an end", "a\nlast linreg", Text("linreg"), 2, 6, "last linreg"},
      {"pattern groups", "y = lin(x)\nlinreg y\n", Text("\\(lin\\)reg", true), 2, 1, "linreg y"},
      {"literal parentheses", "lin(x)\n", Text("n(x)", true), 1, 3, "lin(x)"},
      {"word start", "linreg\nreg y\n", Text("\\<reg", true), 2, 1, "reg y"},
      {"class and repeat", "x1 = 3\nab = 4\n", Text("[a-z]+[0-9]+ =", true), 1, 1, "x1 = 3"},
  };
  for (const Case& c : cases) {
    const auto found = Search(c.bytes, c.settings);
    // Fatal, since found[0] below needs an element.
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].line, c.line) << c.what;
    EXPECT_EQ(found[0].column, c.column) << c.what;
    EXPECT_EQ(found[0].display, c.display) << c.what;
    EXPECT_EQ(found[0].fileName, "one.zpf") << c.what;
  }
  // An empty text matches every line that is not empty.
  EXPECT_EQ(Search("a\n\nb\n", Text("")).size(), 2u);
  ExampleMatcher bad;
  std::string why;
  EXPECT_FALSE(bad.Compile(Text("[abc", true), why));
  EXPECT_FALSE(why.empty());
}

TEST(ExamplesBrowser, RowsNameTheMatchAndOpenTheFileThere) {
  const std::string folder = Temp("tree");
  // Removing what an earlier run left keeps the row counts exact, and the folders must exist
  // because ofstream does not create them.
  std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/sub'").c_str());
  std::ofstream(folder + "/a.zpf") << "print x\n\n  OLS y c x\n";
  std::ofstream(folder + "/sub/b.zpf") << "ols z\n";
  std::ofstream(folder + "/c.txt") << "ols\n";
  ExampleSearchSettings& s = ExampleSettings();
  const ExampleSearchSettings kept = s;
  // This replaces the whole settings object, so the folder has to be set after it.
  s = Text("ols");
  s.searchDir = folder;
  ExampleMatcher matcher;
  std::string why;
  ASSERT_TRUE(matcher.Compile(s, why));

  auto* browser = new ExamplesBrowser(matcher);
  ASSERT_TRUE(browser->Setup());
  ASSERT_EQ(browser->Rows(), 1);  // subfolders and text files were not asked for
  char text[EScrollList::kTextSize];
  // Starts as TRUE so that the check below shows GetText cleared it.
  LOGICAL selected = TRUE;
  ASSERT_TRUE(browser->GetText(0, text, selected));
  EXPECT_STREQ(text, "a.zpf(3)\t  OLS y c x");
  EXPECT_FALSE(selected);
  EXPECT_FALSE(browser->GetText(1, text, selected));
  EXPECT_EQ(browser->GetTitle(), "Search Results: ols");

  browser->DoDoubleClick(0);
  auto* program = dynamic_cast<ZOTATextDocument*>(App().documents.FrontDocument());
  ASSERT_NE(program, nullptr);
  const long line = program->EditorWait(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)program->SelectStart());
  EXPECT_EQ(line, 2);
  EXPECT_EQ(program->CopyRange(program->SelectStart(), program->SelectStart() + 3), "OLS");
  browser->DoGoAway();

  // The search text is unchanged, so the compiled matcher still serves; the rows are now a.zpf,
  // sub/b.zpf and c.txt.
  s.subDirs = true;
  s.searchTXT = true;
  auto* all = new ExamplesBrowser(matcher);
  ASSERT_TRUE(all->Setup());
  EXPECT_EQ(all->Rows(), 3);
  all->DoGoAway();

  // Drops alerts raised earlier, so the list compared below holds only this Setup's.
  TakeAlerts();
  s.searchDir = folder + "/none";
  auto* empty = new ExamplesBrowser(matcher);
  EXPECT_FALSE(empty->Setup());
  EXPECT_EQ(TakeAlerts(), QStringList{"No matching files"});
  empty->DoGoAway();
  s = kept;
  CloseAllDocuments();
}

TEST(ExamplesBrowser, TheDialogRefusesABadPatternAndKeepsTheSettings) {
  namespace fx = item::FileExamplesDialog;
  ExampleSearchSettings& s = ExampleSettings();
  const ExampleSearchSettings kept = s;
  s = ExampleSearchSettings();
  s.searchDir = "/some/folder";
  ExampleMatcher matcher;
  FileExamplesClass dialog(matcher);
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(fx::kFolder), "/some/folder");
  EXPECT_EQ(dialog.ButtonRead(fx::kTypeZPF), 1);
  EXPECT_EQ(dialog.ButtonRead(fx::kTypeTXT), 0);
  TakeAlerts();
  // In this syntax \( opens a group, so leaving it unclosed makes the pattern invalid, where a
  // plain parenthesis would be literal.
  dialog.ComboBoxSet(fx::kSearchText, "\\(unclosed");
  dialog.ButtonSet(fx::kUseRegExp, TRUE);
  EXPECT_FALSE(dialog.Verify());
  EXPECT_EQ(TakeAlerts().size(), 1);
  dialog.ComboBoxSet(fx::kSearchText, "lin.*reg");
  dialog.ButtonSet(fx::kTypeTXT, TRUE);
  EXPECT_TRUE(dialog.Verify());
  dialog.OnAcceptance();
  EXPECT_EQ(s.searchText, "lin.*reg");
  EXPECT_TRUE(s.useRegExp && s.searchTXT && s.searchZPF);
  // The dialog was given this matcher, which is now ready for the accepted pattern. Find counts
  // from 1: "lin" follows "x" and a blank, hence 3.
  EXPECT_EQ(matcher.Find("x linXreg"), 3);
  std::string first;
  // Entry 0 is the text just accepted.
  EXPECT_TRUE(FindHistory().Entry(0, first));
  EXPECT_EQ(first, "lin.*reg");
  s = kept;
}

}  // namespace
}  // namespace zota::testing
