// The JSON form of a program window: its lines with their kinds and notes, written and read
// back, and the forms that leave a window as it was.
#include <gtest/gtest.h>

#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "gui/shell/program_json.h"
#include "gui/shell/text_commands.h"
#include "text_editor.h"

namespace zota {
namespace {

using testing::Editor;

// Turns a program window into its JSON form and back. The first test inspects the form in memory,
// then writes it to a temporary folder and reads it into a second editor, where text, line states
// and notes must match. The second feeds hand-written forms to the reader and checks that a
// refused one leaves the window's text alone. Line state 1 is written as type "o" and state 0 as
// "x".
TEST(ProgramJson, LinesKindsAndNotesRoundTrip) {
  Editor e("DISPLAY 1\n 1   \nlast");
  // Line states are addressed by text position, here 10, the start of the second line; notes are
  // addressed by line number, here 1.
  e.doc->SetLineState(e.doc->LineNextStartOf(0), 1);
  SetLineNote(*e.doc, 1, "the output");
  const Json::Value form = ProgramForm(*e.doc, "/tmp/p.zpf");
  EXPECT_EQ(form["filetype"].asString(), "ZOTAZPF");
  EXPECT_DOUBLE_EQ(form["version"].asDouble(), 11.1);
  EXPECT_EQ(form["name"].asString(), "/tmp/p.zpf");
  ASSERT_EQ(form["text"].size(), 3u);
  EXPECT_EQ(form["text"][0]["type"].asString(), "x");
  // Blanks at the end of a line are dropped, those at its start are kept.
  EXPECT_EQ(form["text"][1]["text"].asString(), " 1");
  EXPECT_EQ(form["text"][1]["type"].asString(), "o");
  EXPECT_EQ(form["text"][1]["note"].asString(), "the output");
  EXPECT_FALSE(form["text"][0].isMember("note"));

  QTemporaryDir dir;
  const std::string path = dir.filePath("test.zpfj").toStdString();
  ASSERT_TRUE(WriteProgramForm(*e.doc, "/tmp/p.zpf", path.c_str()));
  Editor back;
  ASSERT_TRUE(ReadProgramForm(*back.doc, path.c_str()));
  // The last line had no line end in the source window and gains one on reading.
  EXPECT_EQ(back.Text(), "DISPLAY 1\n 1\nlast\n");
  EXPECT_EQ(back.doc->GetLineState(back.doc->LineNextStartOf(0)), 1);
  EXPECT_EQ(back.doc->GetLineState(0), 0);
  EXPECT_EQ(LineNote(*back.doc, 1), "the output");

  // An empty window: an empty array.
  Editor empty;
  EXPECT_EQ(ProgramForm(*empty.doc, "")["text"].size(), 0u);
}

TEST(ProgramJson, ReadsEitherKindKeyAndLeavesTheWindowOnBadForms) {
  QTemporaryDir dir;
  const auto file = [&](const char* name, const std::string& text) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path) << text;
    return path;
  };
  Editor e;
  // Five entries give three lines: the one whose text is a number and the one without text are
  // skipped. The kind may stand under "state" or "type", and without either the line state is 0.
  // The lines start at positions 0, 2 and 4.
  ASSERT_TRUE(ReadProgramForm(*e.doc, file("a.zpfj", R"({"text":[{"text":"a","state":"o"},{"text":"b","type":"o"},)"
                                                       R"({"text":3},{"note":"x"},{"text":"c"}]})").c_str()));
  EXPECT_EQ(e.Text(), "a\nb\nc\n");
  EXPECT_EQ(e.doc->GetLineState(0), 1);
  EXPECT_EQ(e.doc->GetLineState(2), 1);
  EXPECT_EQ(e.doc->GetLineState(4), 0);
  // One is not JSON, one has a "text" that is no array, and one is an array where an object is
  // expected.
  for (const char* bad : {"not json", "{\"text\":5}", "[1,2]"}) {
    Editor w("kept\n");
    EXPECT_FALSE(ReadProgramForm(*w.doc, file("bad.zpfj", bad).c_str())) << bad;
    EXPECT_EQ(w.Text(), "kept\n");
  }
  Editor w("kept\n");
  EXPECT_FALSE(ReadProgramForm(*w.doc, dir.filePath("missing").toStdString().c_str()));

  // A link is not followed: its target stays as it was.
  const std::string target = file("target.txt", "precious\n");
  const std::string link = dir.filePath("link.zpfj").toStdString();
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(WriteProgramForm(*w.doc, "", link.c_str()));
  std::ifstream in(target);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "precious\n");
}

}  // namespace
}  // namespace zota
