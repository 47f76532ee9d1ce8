// Projects: the project file over a save and a read (members, kinds, names, comments and the
// directory's other keys survive; refusals leave the old file as it was), and the member
// device the interpreter reads a project's files through.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <string>

#include "base/unit.h"
#include "datafiles/containers/zip_archive.h"
#include "gui/dialogs/dialog.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/shell/projects/project_dialogs.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/shell/projects/project_device.h"
#include "gui/shell/projects/zota_project.h"
#include "gui/shell/reports/zota_report.h"
#include "reports/report_show.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Collects everything the command writes to standard output, in pieces of up to 4096 bytes. The
// exit status is not looked at, so a command that fails shows up as empty or short text in the
// caller's comparison. A pipe that cannot be opened gives an empty string too.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char piece[4096];
  size_t n = 0;
  while ((n = std::fread(piece, 1, sizeof piece, pipe)) > 0) out.append(piece, n);
  pclose(pipe);
  return out;
}

// Builds member contents of type 122 by the import the project itself offers. The length goes
// along with the pointer, so it does not depend on a closing zero, and the import reports its own
// count through the reference.
void* Bytes(const std::string& text, uint64_t& count) {
  void* contents = nullptr;
  ZOTAProject::MemberImportData(FILEFTYPE(122), text.data(), long(text.size()), contents, count);
  return contents;
}

// The same import for a type of the caller's choice. The count is dropped, so callers hand
// AddMember a count of 0 with these contents.
void* Content(int type, const std::string& form) {
  void* contents = nullptr;
  uint64_t count = 0;
  ZOTAProject::MemberImportData(FILEFTYPE(type), form.data(), long(form.size()), contents, count);
  return contents;
}

// Opens in binary mode, since an archive is bytes and not text, and returns the project's status
// code, kRead when the file was taken.
int ReadProject(ZOTAProject& project, const std::string& path) {
  return project.FromZipFile(std::fopen(path.c_str(), "rb"));
}

// An archive made by hand: the directory text and the members' entries.
std::string Archive(const std::string& directory, const std::vector<std::pair<std::string, std::string>>& entries) {
  // Nothing here checks that the directory text is JSON or that its list agrees with the entries.
  // The damaged cases rest on that: a list naming a.csv with no entries at all makes an archive
  // with a missing member.
  ZipArchive zip;
  zip.Add("ZPFZDirectory", directory);
  for (const auto& [name, data] : entries) zip.Add(name, data);
  std::string bytes;
  zip.Finish(bytes);
  return bytes;
}

// Base of the project tests. It makes sure the application exists before a test touches documents
// or alerts, and closes the documents a test leaves open so that the next one starts with none.
class Projects : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Drops alerts left from earlier, because the tests compare the whole list or its size and one
    // old alert would fail them.
    TakeAlerts();
  }
  void TearDown() override { CloseAllDocuments(); }
};

TEST_F(Projects, RoundTripKeepsMembersKindsNamesAndUnknownKeys) {
  const std::string report = R"({"filetype":"ZOTAZRFZ","modified":"01/02/2026","report":[{"a":1}],"version":11.0})";
  const std::string graph = R"({"filetype":"ZOTAZGFZ","graph":{"lines":[1,2,3]}})";
  // Chosen for what could get lost on the way: contents of no bytes, mixed line ends, a zero byte
  // inside data, two names that differ only in case, and two JSON kinds. The length 14 given for
  // data.csv is 8 bytes of lines, the zero byte, 4 of "tail" and the literal's own closing zero.
  struct Member {
    int type;
    std::string name, path, comment, form;
  } members[] = {
      {3, "model.zpf", "/home/u", "the model", "x = 1\r\ny = 2\n"},
      {3, "empty.zpf", "", "", ""},
      {122, "data.csv", "/data", "raw", std::string("a,b\n1,2\n\0tail", 14)},
      {122, "DATA.csv", "/data", "other case", "c\n3\n"},
      {7, "table.zrfz", "", "a report", report},
      {214, "plot.zgfz", "", "", graph},
      {8, "model.lst", "", "listing", "done\n"},
  };
  ZOTAProject project;
  // One plain key and, below, one nested key beside the member list; both have to come through the
  // save and the read.
  project.directory.PutKeyedContent("title", "Wages");
  (*project.directory.root)["custom"]["kept"] = 5;
  for (const Member& m : members) {
    uint64_t count = 0;
    void* contents = nullptr;
    ZOTAProject::MemberImportData(FILEFTYPE(m.type), m.form.data(), long(m.form.size()), contents, count);
    project.AddMember(FILEFTYPE(m.type), m.name.c_str(), m.path.c_str(), contents, FALSE, count, m.comment.c_str());
  }
  const std::string path = TestFile("projects", "wages.zprj");
  ASSERT_TRUE(project.ToZip(path.c_str()));

  ZOTAProject back;
  ASSERT_EQ(ReadProject(back, path), ZOTAProject::kRead);
  // Stops the test on a wrong count, because the loop below indexes both tables with the same
  // number. That also makes the order of the members part of what is checked.
  ASSERT_EQ(back.members.size(), std::size(members));
  for (size_t i = 0; i < std::size(members); ++i) {
    SCOPED_TRACE(members[i].name);
    EXPECT_EQ(back.members[i].fileType, members[i].type);
    EXPECT_STREQ(back.FileName(long(i)), members[i].name.c_str());
    EXPECT_STREQ(back.Path(long(i)), members[i].path.c_str());
    EXPECT_STREQ(back.Comment(long(i)), members[i].comment.c_str());
    // Compares the form each member takes in a file, not the contents pointers, which differ
    // between two projects. Using the first project's form as the yardstick leaves out whatever
    // the import itself may change.
    EXPECT_EQ(ZOTAProject::MemberFileForm(back.members[i]), ZOTAProject::MemberFileForm(project.members[i]));
  }
  // Parsed before comparing, so spacing in the text plays no part. Member 4 is table.zrfz; the
  // cast holds because contents of that kind are a Json::Value behind the void pointer.
  Json::Value reportValue;
  ASSERT_TRUE(JSONZip::Parse(report, reportValue));
  EXPECT_EQ(*static_cast<Json::Value*>(back.members[4].contents), reportValue);
  EXPECT_EQ(back.DirectoryText("title"), "Wages");
  EXPECT_EQ((*back.directory.root)["custom"]["kept"].asInt(), 5);
  EXPECT_FALSE(back.directory.root->isMember("content"));  // the list is the table's between saves
  // Names are compared exactly: the two case forms are two members.
  EXPECT_EQ(back.FindMemberByName("data.csv"), 2);
  EXPECT_EQ(back.FindMemberByName("DATA.csv"), 3);
  EXPECT_EQ(back.FindMemberByName("Data.csv"), -1);

  // Other tools read the file: the directory entry comes first, compact JSON on one line.
  const std::string listing = Shell("unzip -Z1 '" + path + "'");
  // The listing has one name per line, so the text up to the first newline is the first entry. An
  // empty listing gives an empty string and fails here.
  EXPECT_EQ(listing.substr(0, listing.find('\n')), "ZPFZDirectory");
  EXPECT_EQ(Shell("unzip -p '" + path + "' ZPFZDirectory | jq -r '.content | map(.filename) | join(\",\")'"),
            "model.zpf,empty.zpf,data.csv,DATA.csv,table.zrfz,plot.zgfz,model.lst\n");
  // wc -l counts newline characters, so 0 means the directory text has none, not even at its end.
  EXPECT_EQ(Shell("unzip -p '" + path + "' ZPFZDirectory | wc -l"), "0\n");
  // Saving again writes the same list, not a second copy of it.
  ASSERT_TRUE(back.ToZip(path.c_str()));
  EXPECT_EQ(Shell("unzip -p '" + path + "' ZPFZDirectory | jq '.content | length'"), "7\n");
}

// Three refusals aim at the same path: a project with no members, one whose only member is
// removed, and one with two live members of the same name. A single read of the file at the end
// shows that none of them touched it.
TEST_F(Projects, RefusedSavesLeaveTheOldFileAsItWas) {
  const std::string path = TestFile("projects", "kept.zprj");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("the old file", f);
    std::fclose(f);
  }
  ZOTAProject empty;
  EXPECT_FALSE(empty.ToZip(path.c_str()));
  EXPECT_EQ(TakeAlerts(), QStringList{"Nothing to Save"});

  ZOTAProject removed;
  uint64_t count = 0;
  removed.AddMember(FILEFTYPE(122), "a.csv", "", Bytes("1\n", count), FALSE, count, "");
  // A removed member keeps its slot in the table and only its state changes. The save must
  // therefore count live members; the size of the table is 1 here and there is still nothing to
  // save.
  removed.members[0].state = ZOTAProject::kStateRemoved;
  EXPECT_FALSE(removed.ToZip(path.c_str()));
  EXPECT_EQ(TakeAlerts(), QStringList{"Nothing to Save"});

  // The folders /x and /y differ on purpose: a member is known by its name alone, so a different
  // path does not make the two distinct. The alert has to name the member that clashes.
  ZOTAProject twice;
  twice.AddMember(FILEFTYPE(122), "a.csv", "/x", Bytes("1\n", count), FALSE, count, "");
  twice.AddMember(FILEFTYPE(122), "a.csv", "/y", Bytes("2\n", count), FALSE, count, "");
  EXPECT_FALSE(twice.ToZip(path.c_str()));
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].contains("a.csv")) << alerts[0].toStdString();

  // A folder that cannot hold the file: said, not taken for a save.
  EXPECT_FALSE(twice.members.empty());
  // Takes the name clash away, leaving one member that could be saved, so the refusal that follows
  // can only come from the folder.
  twice.members[1].state = ZOTAProject::kStateRemoved;
  EXPECT_FALSE(twice.ToZip("/nonexistent-folder/p.zprj"));
  ASSERT_EQ(TakeAlerts().size(), 1);
  EXPECT_EQ(Slurp(path), "the old file");
}

// A member with null contents must be missing from both places. If it were listed without an
// entry, the read would refuse the whole file, as the case of a listed member with no entry in
// DamagedFilesAreRefused shows.
TEST_F(Projects, MemberWithoutContentIsLeftOutOfListAndArchive) {
  ZOTAProject project;
  uint64_t count = 0;
  project.AddMember(FILEFTYPE(101), "window", "", nullptr, FALSE, 0, "no content");
  project.AddMember(FILEFTYPE(122), "a.csv", "", Bytes("1\n", count), FALSE, count, "");
  const std::string path = TestFile("projects", "nulls.zprj");
  ASSERT_TRUE(project.ToZip(path.c_str()));
  ZOTAProject back;
  ASSERT_EQ(ReadProject(back, path), ZOTAProject::kRead);
  ASSERT_EQ(back.members.size(), 1u);
  EXPECT_STREQ(back.FileName(0), "a.csv");
}

// Each case gives the bytes, the status expected and the members expected. Bytes that are no
// archive give kNotZip; an archive whose directory is absent, unreadable or at odds with its
// entries gives kNotProject. The last case is sound, which shows that the refusals come from the
// damage and not from the way the archives are built.
TEST_F(Projects, DamagedFilesAreRefused) {
  const std::string list = R"({"content":[{"filetype":122,"filename":"a.csv","path":"","comment":""}]})";
  const std::string twice =
      R"({"content":[{"filetype":122,"filename":"a.csv"},{"filetype":122,"filename":"a.csv"}]})";
  struct Case {
    const char* what;
    std::string bytes;
    int status;
    size_t members;
  } cases[] = {
      {"not a zip", "plain text", ZOTAProject::kNotZip, 0},
      {"no directory", [] {
         // Built by hand because Archive() puts a directory entry into whatever it makes.
         ZipArchive zip;
         zip.Add("a.csv", "1\n");
         std::string b;
         zip.Finish(b);
         return b;
       }(), ZOTAProject::kNotProject, 0},
      {"directory not JSON", Archive("{not json", {}), ZOTAProject::kNotProject, 0},
      {"listed member missing", Archive(list, {}), ZOTAProject::kNotProject, 0},
      {"entry name differs in case", Archive(list, {{"A.csv", "1\n"}}), ZOTAProject::kNotProject, 0},
      {"one name listed twice", Archive(twice, {{"a.csv", "1\n"}}), ZOTAProject::kNotProject, 0},
      {"good", Archive(list, {{"a.csv", "1\n"}}), ZOTAProject::kRead, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new project for each case, so neither members nor a refusal text can carry over from the
    // case before.
    ZOTAProject project;
    project.directory.PutKeyedContent("title", "kept");
    EXPECT_EQ(project.FromZipBytes(c.bytes), c.status);
    EXPECT_EQ(project.members.size(), c.members);
    // A refused file leaves the project's own directory as it was, and says why.
    EXPECT_EQ(project.DirectoryText("title"), c.status == ZOTAProject::kRead ? "" : "kept");
    EXPECT_EQ(project.refusal.empty(), c.status == ZOTAProject::kRead) << project.refusal;
  }
  // The reason is the member's name followed by what is wrong with it, so a user can tell which
  // entry to look for.
  ZOTAProject project;
  project.FromZipBytes(Archive(list, {}));
  EXPECT_EQ(project.refusal, "a.csv: entry missing");
}

// The member count is bounded by the file alone: far past the entry count other archives
// are held to.
TEST_F(Projects, AProjectOfTwentyThousandMembersIsRead) {
  constexpr int kMembers = 20000;
  std::string list = R"({"content":[)";
  std::vector<std::pair<std::string, std::string>> entries;
  for (int k = 0; k < kMembers; ++k) {
    const std::string name = "m" + std::to_string(k) + ".csv";
    // A comma goes before each entry but the first. Path and comment are left out, and the read
    // still succeeds, so a listed member needs only its type and name.
    list += std::string(k > 0 ? "," : "") + R"({"filetype":122,"filename":")" + name + R"("})";
    entries.emplace_back(name, std::to_string(k) + "\n");
  }
  list += "]}";
  ZOTAProject project;
  ASSERT_EQ(project.FromZipBytes(Archive(list, entries)), ZOTAProject::kRead) << project.refusal;
  ASSERT_EQ(project.members.size(), size_t(kMembers));
  // The last index is 19999, so the name proves that the end of the list was reached in order. The
  // std::string on the right makes this a comparison of text, not of pointers.
  EXPECT_EQ(project.FileName(kMembers - 1), std::string("m19999.csv"));
}

TEST_F(Projects, DeviceReadsACopyOfAMemberByItsExactName) {
  ZOTAProject project;
  project.AddMember(FILEFTYPE(3), "sub.zpf", "", Content(3, "a\rb\nc\r\nd\0e"), FALSE, 0, "");
  PROJECTDEVICE device;
  UNITDEVICE::DIRECTORY dir;
  dir.kind = kDeviceProject;
  dir.project = &project;
  // A name in another case is not found, and 0 is the answer for nothing opened. The exact name
  // below gives kStatusExisting.
  EXPECT_EQ(device.ResourceOpen("", "SUB.zpf", dir, 0, FILEFTYPE(3)), 0);
  ASSERT_EQ(device.ResourceOpen("", "sub.zpf", dir, 0, FILEFTYPE(3)), kStatusExisting);
  std::string read;
  // The first read passes TRUE and the later ones FALSE. The value stays an int16_t until it has
  // been compared with kCharEnd and is narrowed to a char only after that.
  for (int16_t c = device.TextInput(TRUE); c != kCharEnd; c = device.TextInput(FALSE)) read.push_back(char(c));
  EXPECT_EQ(read, "a\nb\nc\nd");  // CR, LF and CR LF end a line each; a byte 0 ends the text
  UNITDEVICE::DIRECTORY reported;
  ASSERT_TRUE(device.Directory(reported));
  EXPECT_EQ(reported.kind, kDeviceProject);
  EXPECT_EQ(reported.project, &project);
  // Writing to the device leaves the member as it was.
  device.Rewind();
  device.Write("zzz", 1, 3);
  // The member still has its CR and CR LF. Line ends are made alike while the device is read, not
  // in the member, and the three bytes written went to the device's copy.
  EXPECT_EQ(ZOTAProject::MemberFileForm(project.members[0]), "a\rb\nc\r\nd");
  // A removed member, or a project that is gone, opens nothing.
  project.members[0].state = ZOTAProject::kStateRemoved;
  EXPECT_EQ(device.ResourceOpen("", "sub.zpf", dir, 0, FILEFTYPE(3)), 0);
  // After the reset, dir still names the destroyed project. ResourceOpen has to find out that it
  // is gone and return 0 without reading through that address.
  auto gone = std::make_unique<ZOTAProject>();
  dir.project = gone.get();
  gone.reset();
  EXPECT_EQ(device.ResourceOpen("", "sub.zpf", dir, 0, FILEFTYPE(3)), 0);
}

TEST_F(Projects, UnitsInAProjectOpenMembersThroughTheInterface) {
  // The interpreter side gets its member device through this factory, so it must be set before the
  // unit opens anything. It is put back to null at the end because the interface record outlives
  // the test.
  App().UserInterfaceRecord().SetProjectDeviceFactory(&NewProjectMemberDevice);
  ZOTAProject project;
  project.AddMember(FILEFTYPE(4), "proc.src", "", Content(4, "PROC P\nENDPROC\n"), FALSE, 0, "");
  UNIT unit("SOURCE(1)");
  // Kind and project are set before the open: they make the name "proc.src" mean a member of this
  // project and not a file on disk.
  unit.directory.kind = kDeviceProject;
  unit.directory.project = &project;
  ASSERT_TRUE(unit.ResourceOpen(nullptr, "proc.src", 0, FILEFTYPE(4)));
  EXPECT_EQ(unit.device->Type(), kDeviceProject);
  LOGICAL atStart = TRUE;
  std::string line;
  // Stops at the end of the text as well as at a newline, so a member without line ends cannot
  // keep the loop going.
  for (int16_t c = UnitReadCharacter(&unit, atStart); c != kCharNewline && c != kCharEnd;
       c = UnitReadCharacter(&unit, atStart)) {
    line.push_back(char(c));
  }
  EXPECT_EQ(line, "PROC P");
  App().UserInterfaceRecord().SetProjectDeviceFactory(nullptr);
}


// Answers the next modal dialog: fields by item number, then the button.
class DialogScript {
 public:
  // Must be constructed before the call that runs the dialog, because that call does not return
  // until the dialog is closed. The timer fires inside the dialog's own event loop. Fields and
  // button are captured by value, since the constructor's arguments are gone by then.
  DialogScript(std::vector<std::pair<int, QString>> fields, int button) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, fields, button] {
      auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // The dialog may not be up yet at this tick; the timer keeps running and tries again 10 ms
      // later.
      if (window == nullptr || !window->isVisible()) return;
      // Fields are filled before the button is pressed, since the press ends the dialog.
      for (const auto& [tag, text] : fields) qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(window, tag))->setText(text);
      qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(window, button))->click();
      // Reached only once a dialog was answered, so one script serves one dialog.
      timer_.stop();
    });
    timer_.start();
  }

 private:
  // Sender of the signal, so the connection ends with the script and its callback cannot run on a
  // destroyed object.
  QTimer timer_;
};

// The window's list as the user sees it, one string per row with tabs between the columns, such as
// "model.zpf\tZOTA Program\tmain". GetText turning false marks the end. The selected flag is an
// output the call needs and is not used here.
std::vector<std::string> Rows(ZOTAProjectDocument& doc) {
  std::vector<std::string> rows;
  char text[EScrollList::kTextSize];
  LOGICAL selected = FALSE;
  for (SCROLLCOORD r = 0; doc.GetText(r, text, selected); ++r) rows.emplace_back(text);
  return rows;
}

// Writes the project most window tests open. Tests rely on the order: row 0 is the program, row 1
// the procedure file, row 2 the CSV data. The result of the save is not checked here; callers
// assert that the file opens.
std::string SavedProject(const char* name) {
  ZOTAProject project;
  project.directory.PutKeyedContent("title", "Wages");
  (*project.directory.root)["custom"] = "kept";
  project.AddMember(FILEFTYPE(3), "model.zpf", "/w", Content(3, "SOURCE sub.zpf\n"), FALSE, 0, "main");
  project.AddMember(FILEFTYPE(4), "sub.zpf", "", Content(4, "X = 1\n"), FALSE, 0, "");
  uint64_t count = 0;
  project.AddMember(FILEFTYPE(122), "data.csv", "/d", Bytes("a\n1\n", count), FALSE, count, "numbers");
  const std::string path = TestFile("projects", name);
  project.ToZip(path.c_str());
  return path;
}

// Adds one project window to the base fixture. The window is not deleted here: the base's TearDown
// closes it with the other documents.
class ProjectWindow : public Projects {
 protected:
  void SetUp() override {
    Projects::SetUp();
    doc = new ZOTAProjectDocument();
  }
  void TearDown() override {
    // The runner and the opener may hold references to a test's local variables, which are gone by
    // now, so both are taken out before anything is closed.
    SetFileDialogRunner(nullptr);
    SetUrlOpener(nullptr);
    // Closing should find no unsaved change in the project window, whatever the test did to it.
    doc->SetModifiedFlag(FALSE);
    Projects::TearDown();
  }
  // Makes exactly these rows the selection: the old one is cleared first, then each row is added
  // as a range of one, with TRUE keeping the rows selected before it.
  void SelectRows(std::initializer_list<SCROLLCOORD> rows) {
    doc->SelectAll(FALSE);
    for (SCROLLCOORD r : rows) doc->SelectRows(r, r, TRUE);
  }
  ZOTAProjectDocument* doc = nullptr;
};

TEST_F(ProjectWindow, OpensTitledByItsTitleListingItsMembers) {
  const std::string path = SavedProject("window.zprj");
  ASSERT_TRUE(doc->DoDirectOpen(path.c_str()));
  EXPECT_EQ(doc->GetTitle(), "Wages");
  EXPECT_EQ(doc->fileName, path);
  EXPECT_FALSE(doc->HasBeenModified());
  char header[EScrollList::kTextSize];
  doc->GetHeader(header);
  EXPECT_STREQ(header, "Filename\tType\tComment");
  EXPECT_EQ(Rows(*doc), (std::vector<std::string>{"model.zpf\tZOTA Program\tmain", "sub.zpf\tZOTA Procedure File\t",
                                                  "data.csv\tCSV Data\tnumbers"}));
  // Files that are no project say so and add nothing.
  ZOTAProjectDocument other;
  const std::string text = TestFile("projects", "plain.txt");
  std::FILE* f = std::fopen(text.c_str(), "wb");
  std::fputs("not a zip", f);
  std::fclose(f);
  // One path is a readable file that is no archive, the other has no file behind it. Each must
  // give one alert of its own.
  for (const std::string& bad : {text, TestFile("projects", "missing.zprj")}) {
    EXPECT_FALSE(other.DoDirectOpen(bad.c_str())) << bad;
    EXPECT_EQ(TakeAlerts().size(), 1) << bad;
    EXPECT_EQ(other.members.size(), 0u);
  }
}

TEST_F(ProjectWindow, ClearAddFileAndEditUndoAndRedo) {
  ASSERT_TRUE(doc->DoDirectOpen(SavedProject("undo.zprj").c_str()));
  // The first and last rows are removed, leaving the middle one. Undo then has to put members back
  // on both sides of it, which simply appending them would not do.
  SelectRows({0, 2});
  ASSERT_TRUE(doc->DoClear());
  EXPECT_EQ(Rows(*doc), std::vector<std::string>{"sub.zpf\tZOTA Procedure File\t"});
  std::string code;
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Delete Items");
  doc->DoUndo();
  EXPECT_EQ(Rows(*doc).size(), 3u);
  EXPECT_EQ(Rows(*doc)[2], "data.csv\tCSV Data\tnumbers");  // back in its old place
  doc->DoRedo();
  EXPECT_EQ(Rows(*doc).size(), 1u);
  // Back to three members, the state the next part counts from.
  doc->DoUndo();

  // Add File through the panel: one member, undone and redone as "Add File".
  const std::string added = TestFile("projects", "extra.txt");
  std::FILE* f = std::fopen(added.c_str(), "wb");
  std::fputs("hello\n", f);
  std::fclose(f);
  // Stands in for the file panel and gives the same path each time. The second AddFile below
  // therefore meets a name that is already listed.
  SetFileDialogRunner([&](const FILEDIALOGREQUEST&) {
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(added);
    return answer;
  });
  ASSERT_TRUE(doc->AddFile());
  ASSERT_EQ(Rows(*doc).size(), 4u);
  // The 10 characters are the 9 of "extra.txt" and the tab, so the type shown for the file is left
  // open.
  EXPECT_EQ(Rows(*doc)[3].substr(0, 10), "extra.txt\t");
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Add File");
  doc->DoUndo();
  EXPECT_EQ(Rows(*doc).size(), 3u);
  doc->DoRedo();
  EXPECT_EQ(Rows(*doc).size(), 4u);
  // The same name again is refused, not listed twice.
  EXPECT_FALSE(doc->AddFile());
  EXPECT_EQ(TakeAlerts().size(), 1);
  EXPECT_EQ(Rows(*doc).size(), 4u);

  // Edit Item Info renames; Undo brings the old name and comment back.
  SelectRows({2});
  {
    // Item 4 is the name, item 6 the comment, and button 1 accepts. The script has to exist before
    // EditDocs, which returns only after the dialog has been answered.
    DialogScript script({{4, "prices.csv"}, {6, "in dollars"}}, 1);
    doc->EditDocs();
  }
  EXPECT_EQ(Rows(*doc)[2], "prices.csv\tCSV Data\tin dollars");
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Edit Item Info");
  doc->DoUndo();
  EXPECT_EQ(Rows(*doc)[2], "data.csv\tCSV Data\tnumbers");
}

TEST_F(ProjectWindow, SaveAsKeepsTheWindowsFileSoSaveWritesTheOldOne) {
  const std::string path = SavedProject("first.zprj");
  ASSERT_TRUE(doc->DoDirectOpen(path.c_str()));
  const std::string copy = TestFile("projects", "copy.zprj");
  // Removes a copy left by an earlier run, so the read below can only succeed on a file written
  // now.
  std::remove(copy.c_str());
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    EXPECT_EQ(request.prompt, "Save Project");
    EXPECT_EQ(request.name, "Wages");
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(copy);
    return answer;
  });
  ASSERT_TRUE(doc->DoSaveAs());
  ZOTAProject back;
  ASSERT_EQ(ReadProject(back, copy), ZOTAProject::kRead);
  EXPECT_EQ(back.members.size(), 3u);
  EXPECT_STREQ(back.Comment(0), "main");
  EXPECT_EQ(back.DirectoryText("custom"), "kept");

  // Makes the window differ from the copy, so the files can be told apart: the copy was read with
  // three members, and the file the window came from must now have two.
  SelectRows({1});
  doc->DoClear();
  ASSERT_TRUE(doc->DoSave());
  ZOTAProject old;
  ASSERT_EQ(ReadProject(old, path), ZOTAProject::kRead);
  EXPECT_EQ(old.members.size(), 2u);  // Save wrote the file the window was opened from
}

// Records the project runs the window asks for.
struct ProjectRunner : ShellRunner {
  // Run stores a null project and RunInProject the one it was given, so a run started outside the
  // project shows in the record.
  struct Request {
    std::string text, name;
    void* project;
  };
  std::vector<Request> runs;
  int resets = 0;
  void Run(std::string text, std::string name) override { runs.push_back({std::move(text), std::move(name), nullptr}); }
  void RunInProject(std::string text, std::string name, void* project) override {
    runs.push_back({std::move(text), std::move(name), project});
  }
  void Stop() override {}
  void Reinitialize() override { ++resets; }
  // The runner does not claim to be busy, so when a second run is refused the refusal comes from
  // the project's own state.
  bool Busy() override { return false; }
};

TEST_F(ProjectWindow, RunsTheSelectedProgramIntoOneProvisionalListingMember) {
  ProjectRunner runner;
  InstallShellRunner(&runner);
  ASSERT_TRUE(doc->DoDirectOpen(SavedProject("run.zprj").c_str()));
  // Row 2 is the CSV member, which is no program, so the run is refused with an alert.
  SelectRows({2});
  EXPECT_FALSE(doc->RunProgram());
  EXPECT_EQ(TakeAlerts(), QStringList{"Select One or More Program Files to Do Run Operation"});

  // The second pass is the point of the loop: it must reuse the listing member of the first.
  // LiveCount is 4 both times, the three saved members and model.lst at index 3.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Both rows are selected, but each pass adds a single request, with the text of model.zpf. The
    // procedure file beside it is not sent to the runner.
    SelectRows({0, 1});
    ASSERT_TRUE(doc->RunProgram());
    ASSERT_EQ(runner.runs.size(), size_t(pass + 1));
    EXPECT_EQ(runner.runs.back().text, "SOURCE sub.zpf\n");
    EXPECT_EQ(runner.runs.back().name, "model.zpf");
    // The runner receives a void pointer, so the address must be that of the ZOTAProject part. The
    // cast turns the window's pointer into that address, which need not equal the window's own.
    EXPECT_EQ(runner.runs.back().project, static_cast<ZOTAProject*>(doc));
    EXPECT_TRUE(doc->executing);
    // Another run is refused while this one goes on.
    EXPECT_FALSE(doc->RunProgram());
    ASSERT_EQ(doc->LiveCount(), 4);
    const long listing = doc->FindMemberByName("model.lst");
    ASSERT_EQ(listing, 3);
    EXPECT_EQ(doc->members[3].fileType, 8);
    EXPECT_TRUE(doc->members[3].provisional);
    ZOTATextDocument* window = ProgramRun().target;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "model.lst");
    // This check bites on the second pass, when the window would still show the text set during
    // the first.
    EXPECT_EQ(window->CopyRange(0, window->SelectEOF()), "");  // emptied before the run writes
    window->EditorWait(QsciScintillaBase::SCI_SETTEXT, 0, const_cast<char*>("listing text\n"));
    // The text was put into the editor and not into the member, so the member's form must come
    // from the window as it stands.
    EXPECT_EQ(ZOTAProject::MemberFileForm(doc->members[3]), "listing text\n");
    // The run ends however it ended (an error, a stop): the project may run again.
    ProgramRun().runPending = false;  // as the session's end of the run does first
    // Takes no project as argument; the one to release is found through the state in ProgramRun(),
    // where runningProject must be null afterwards.
    ZOTAProjectDocument::RunFinished();
    EXPECT_FALSE(doc->executing);
    EXPECT_EQ(ProgramRun().runningProject, nullptr);
  }
  // The runner lives on this test's stack and must not stay installed after it.
  InstallShellRunner(nullptr);
}

TEST_F(ProjectWindow, AddWindowTakesATextOnceAndNeverListsProjects) {
  doc->SetTitle("The Project", FALSE);
  auto* window = new ZOTATextDocument(1);
  window->DoNew();
  window->EditorWait(QsciScintillaBase::SCI_SETTEXT, 0, const_cast<char*>("DISPLAY 1\n"));
  {
    WindowSelectDialogClass dialog;
    dialog.Prepare();
    std::vector<std::string> titles;
    for (EDocument* d : dialog.Chosen()) titles.push_back(d->GetTitle());
    EXPECT_TRUE(titles.empty());  // nothing chosen before the user picks
  }
  // The list comes back owned by the caller and is deleted below, after the loop has noted which
  // documents it has. SkipProjects is the filter that keeps the project window out of it.
  WindowList* listed = App().documents.GetDocsList(&ZOTAProject::SkipProjects);
  bool projectListed = false, windowListed = false;
  for (const auto& entry : listed->Entries()) {
    projectListed |= entry.document == doc;
    windowListed |= entry.document == window;
  }
  delete listed;
  EXPECT_FALSE(projectListed);
  EXPECT_TRUE(windowListed);

  ASSERT_TRUE(doc->AddWindows({window}));
  ASSERT_EQ(doc->LiveCount(), 1);
  EXPECT_EQ(doc->members[0].fileType, window->FileType());
  EXPECT_EQ(ZOTAProject::MemberFileForm(doc->members[0]), "DISPLAY 1\n");
  std::string code;
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Add Window(s)");
  // The same window again changes nothing and asks nothing.
  EXPECT_FALSE(doc->AddWindows({window}));
  EXPECT_TRUE(TakeAlerts().isEmpty());
  EXPECT_EQ(doc->LiveCount(), 1);
  // The member outlives the window: the project holds its own reference.
  window->SetModifiedFlag(FALSE);
  window->DoGoAway();
  EXPECT_EQ(ZOTAProject::MemberFileForm(doc->members[0]), "DISPLAY 1\n");
}

TEST_F(ProjectWindow, NewProgramAddsAProgramAndTheListingUndoneTogether) {
  auto* output = new ZOTATextDocument(1);
  output->DoNew();
  ZOTATextDocument* savedOutput = ProgramRun().output;
  // AddNewProgram takes the listing from the shared output window and retitles it. The test lends
  // its own window for the call and puts the old one back right after, so other tests do not see
  // it.
  ProgramRun().output = output;
  ASSERT_TRUE(doc->AddNewProgram("wages", "first try"));
  ProgramRun().output = savedOutput;
  ASSERT_EQ(doc->LiveCount(), 2);
  EXPECT_STREQ(doc->FileName(0), "wages.zpf");
  EXPECT_EQ(doc->members[0].fileType, 3);
  EXPECT_TRUE(doc->members[0].provisional);
  EXPECT_STREQ(doc->Comment(0), "first try");
  EXPECT_STREQ(doc->FileName(1), "wages.lst");
  EXPECT_EQ(doc->members[1].fileType, 8);
  EXPECT_EQ(output->GetTitle(), "wages.lst");
  std::string code;
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Add ZOTA Program");
  // One undo takes away both the program and its listing, since they were added as a single
  // change.
  doc->DoUndo();
  EXPECT_EQ(doc->LiveCount(), 0);
  // Another extension is replaced.
  ASSERT_TRUE(doc->AddNewProgram("model.txt", ""));
  // The index is 2 although no live member was left: the two undone members keep slots 0 and 1 as
  // removed ones, so indexes already handed out do not shift.
  EXPECT_STREQ(doc->FileName(2), "model.zpf");
  // Its window closed without saving takes the provisional member with it.
  auto* program = dynamic_cast<ZOTATextDocument*>(App().documents.FrontDocument());
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->GetTitle(), "model.zpf");
  program->SetModifiedFlag(FALSE);
  // Asking whether the window may close is enough to drop the provisional member; the window
  // itself is not closed here.
  program->IsCloseOK();
  EXPECT_EQ(doc->FindMemberByName("model.zpf"), -1);
}

// Windows with nothing to keep are named and left out; a report comes back under its
// report's title and among the session's reports.
TEST_F(ProjectWindow, AddWindowRefusesAloudWhatItCannotKeepAndReportsReopenTitled) {
  auto* program = new ZOTATextDocument(1);
  program->DoNew();
  program->EditorWait(QsciScintillaBase::SCI_SETTEXT, 0, const_cast<char*>("DISPLAY 1\n"));
  auto* list = new RecordingDocument;
  list->SetTitle("List of Series", FALSE);
  std::unique_ptr<SPREADREPORT> table(SPREADREPORT::Create(kLocked, TRUE));
  table->SetTitle("Random Effects");
  auto* report = new ZOTAReport(table.get());
  // A report window of the data windows is kept as a report too.
  std::unique_ptr<SPREADREPORT> statsTable(SPREADREPORT::Create(kLocked, TRUE));
  statsTable->SetTitle("Summary Statistics");
  auto* stats = new EReport(statsTable.get());
  ASSERT_TRUE(doc->AddWindows({program, list, report, stats}));
  // Four windows are offered and three kept. The list window alone is left out, and it does not
  // stop the others from being added.
  ASSERT_EQ(doc->LiveCount(), 3);
  const long statsMember = doc->FindMemberByName("Summary Statistics");
  ASSERT_GE(statsMember, 0);
  EXPECT_EQ(doc->members[size_t(statsMember)].fileType, 7);
  EXPECT_EQ(doc->FindMemberByName("List of Series"), -1);
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].startsWith("List of Series cannot be kept in a project")) << alerts[0].toStdString();
  // Alone it adds nothing, and says so again.
  EXPECT_FALSE(doc->AddWindows({list}));
  EXPECT_EQ(TakeAlerts().size(), 1);

  // Closed first, so that ViewDocument has to build a window from the member and cannot just find
  // the old one.
  report->DoGoAway();
  const int queued = ReportQueueCount();
  const long member = doc->FindMemberByName("Random Effects");
  ASSERT_GE(member, 0);
  EDocument* reopened = doc->ViewDocument(member);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetTitle(), "Random Effects");
  // The queue has a fixed number of slots. With free slots the reopened report adds one; when the
  // queue is already full, the count stays at kReportQueueSlots.
  EXPECT_EQ(ReportQueueCount(), std::min(queued + 1, kReportQueueSlots));
  stats->DoGoAway();
  EDocument* statsAgain = doc->ViewDocument(statsMember);
  ASSERT_NE(statsAgain, nullptr);
  EXPECT_EQ(statsAgain->GetTitle(), "Summary Statistics");
}

// Once saved, a program made in the project is in its file: closing its window unsaved
// leaves the project as saved.
TEST_F(ProjectWindow, SavedMembersStayWhenTheirWindowsCloseUnsaved) {
  auto* output = new ZOTATextDocument(1);
  output->DoNew();
  ZOTATextDocument* savedOutput = ProgramRun().output;
  ProgramRun().output = output;
  ASSERT_TRUE(doc->AddNewProgram("kept", ""));
  ProgramRun().output = savedOutput;
  auto* program = dynamic_cast<ZOTATextDocument*>(App().documents.FrontDocument());
  ASSERT_NE(program, nullptr);
  ASSERT_EQ(program->GetTitle(), "kept.zpf");
  // With a file name set and untitled off, DoSave writes straight to that file and needs no file
  // panel.
  doc->untitled = FALSE;
  doc->fileName = TestFile("projects", "kept.zprj");
  ASSERT_TRUE(doc->DoSave());
  program->SetModifiedFlag(FALSE);
  // The same call drops an unsaved new program in the test of AddNewProgram. Here the save came
  // first, so the member must stay and the project must not count as changed.
  program->IsCloseOK();
  EXPECT_GE(doc->FindMemberByName("kept.zpf"), 0);
  EXPECT_FALSE(doc->HasBeenModified());
}

TEST_F(ProjectWindow, HelpOpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  // Takes the place of the browser: notes the address and reports success, so nothing is really
  // opened.
  SetUrlOpener([&](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return true;
  });
  struct Case {
    const char* help;
    const char* opened;  // null: refused with an alert
  } cases[] = {
      {"https://example.org/help", "https://example.org/help"},
      {"example.org/help", "http://example.org/help"},
      {"HTTP://example.org", "http://example.org"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"   ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    opened.clear();
    doc->directory.PutKeyedContent("helpURL", c.help);
    doc->DoToolBar(1);
    const QStringList alerts = TakeAlerts();
    if (c.opened != nullptr) {
      ASSERT_EQ(opened.size(), 1u);
      // Compared as QUrl values, so a difference such as HTTP against http in the scheme does not
      // count.
      EXPECT_EQ(QUrl(QString::fromStdString(opened[0])), QUrl(c.opened));
      EXPECT_TRUE(alerts.isEmpty());
    } else {
      EXPECT_TRUE(opened.empty());
      ASSERT_EQ(alerts.size(), 1);
    }
  }
  // A missing key is told apart from a bad address and has its own alert text.
  doc->directory.RemoveKeyedContent("helpURL");
  doc->DoToolBar(1);
  EXPECT_EQ(TakeAlerts(), QStringList{"No Help URL Field Present"});
}

TEST_F(Projects, DialogsWriteThePropertiesAndNeedAName) {
  JSONDataMember directory;
  directory.CreateMember();
  directory.PutKeyedContent("helpURL", "https://example.org");
  // The dialog works on the caller's directory through this pointer, so what it writes on
  // acceptance is read from the same object below.
  NewProjectDialogClass properties(&directory);
  properties.Prepare();
  EXPECT_EQ(properties.GetText(10), "https://example.org");
  properties.SetText(4, "Wages");
  properties.SetText(10, "");
  properties.OnAcceptance();
  // File type and version are written on acceptance although no field for them was filled in.
  EXPECT_EQ((*directory.root)["filetype"].asString(), "ZOTAZPRJ");
  EXPECT_DOUBLE_EQ((*directory.root)["version"].asDouble(), 11.0);
  EXPECT_EQ((*directory.root)["title"].asString(), "Wages");
  EXPECT_FALSE(directory.root->isMember("helpURL"));  // cleared: the key goes

  WizProjectDialogClass program;
  program.Prepare();
  EXPECT_EQ(program.PopupBoxCount(8), 5);
  EXPECT_EQ(program.PopupBoxRead(8), kSourceNone);
  // A name of spaces alone counts as no name, just like an empty one.
  for (const char* blank : {"", "   "}) {
    program.SetText(4, blank);
    EXPECT_FALSE(program.Verify());
    EXPECT_EQ(TakeAlerts(), QStringList{"Need Name"});
  }
  program.SetText(4, "model");
  EXPECT_TRUE(program.Verify());
  std::string name = "a.csv", comment = "c";
  EditProjectItemDialogClass item(name, comment);
  item.Prepare();
  EXPECT_EQ(item.GetText(4), "a.csv");
  item.SetText(4, " ");
  EXPECT_FALSE(item.Verify());
  EXPECT_EQ(TakeAlerts(), QStringList{"Need Name"});
}

}  // namespace
}  // namespace zota::testing
