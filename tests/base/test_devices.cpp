// Unit devices: file opening with its retries, line ends and bytes of text input, the URL
// device over a fetched page, the memory device and the unit side of character reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/devices_console.h"
#include "base/devices_file.h"
#include "base/devices_memory.h"
#include "base/devices_url.h"
#include "base/file_folders.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "base/user_interface_test_support.h"
#include "platform/internet.h"
#include "io_test_support.h"
#include "platform/file_system_support.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::MessageFile;
using testing::ScratchFolder;

// Reads a unit to its end through the unit side of a character source.
std::vector<int> ReadAll(UNIT& unit) {
  std::vector<int> out;
  // The limit turns a device that never delivers kCharEnd into a failed comparison instead of an
  // endless loop.
  for (int guard = 0; guard < 10000; ++guard) {
    LOGICAL atStart = FALSE;
    int16_t c = UnitReadCharacter(&unit, atStart);
    // The end code is stored too, so a comparison also proves where the input ended.
    out.push_back(c);
    if (c == kCharEnd) break;
  }
  return out;
}

// Builds the list ReadAll should return for a text. The cast to unsigned char keeps bytes from
// 0x80 up positive, and the closing kCharEnd matches the one ReadAll stores.
std::vector<int> Codes(const std::string& text) {
  std::vector<int> out;
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  out.push_back(kCharEnd);
  return out;
}

// Gives the device tests a scratch folder, a small message file and a replaceable user interface.
// installed_ is built from ui_, so ui_ must stay declared before it: members are built in this
// order and destroyed in reverse.
class Devices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Interactive() is shared by the whole program and 0 means a batch run. It is reset on both
    // sides because a test here switches it to 1.
    Interactive() = 0;
  }
  void TearDown() override { Interactive() = 0; }

  ScratchFolder folder_;
  // These short templates fix the wording of the messages, so tests can compare captured output
  // such as "## OPEN " and the path exactly.
  MessageFile texts_{"1802.MODE %s %s\n1803.OPEN %s\n1836.DELETE %s\n"};
  testing::TestUserInterface ui_;
  testing::InstalledInterface installed_{ui_};
};

TEST_F(Devices, LineEndsReadAlike) {
  struct Case {
    const char* kind;
    std::string bytes;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n\r\nc"},
      {"CR", "a\rb\r\rc"},
      {"LF", "a\nb\n\nc"},
      {"CR LF ended", "a\r\nb\r\n\r\nc\r\n"},
  };
  for (const Case& c : cases) {
    std::string path = folder_.Write("lines.txt", c.bytes);
    // A new unit for each case keeps line-end state from one file out of the next.
    UNIT unit("LINES");
    ASSERT_TRUE(unit.ResourceOpen("lines", path.c_str(), 0, 0)) << c.kind;
    // The last line is delivered with a newline whether or not the file ends with one.
    EXPECT_EQ(ReadAll(unit), Codes("a\nb\n\nc\n")) << c.kind;
    EXPECT_EQ(unit.atEndOfFile, TRUE);
  }
}

TEST_F(Devices, LineCountersFollowTheReading) {
  std::string path = folder_.Write("count.txt", "ab\ncd\n");
  UNIT unit("COUNT");
  ASSERT_TRUE(unit.ResourceOpen("count", path.c_str(), 0, 0));
  LOGICAL atStart = FALSE;
  EXPECT_EQ(UnitReadCharacter(&unit, atStart), 'a');
  // The flag is TRUE just for the first character of a line, so it is already FALSE for 'b'.
  EXPECT_TRUE(atStart);
  EXPECT_EQ(UnitReadCharacter(&unit, atStart), 'b');
  EXPECT_FALSE(atStart);
  // The flag is set by hand so that the check after the read shows it being cleared.
  ErrorStatus = 1;
  EXPECT_EQ(UnitReadCharacter(&unit, atStart), '\n');
  EXPECT_EQ(ErrorStatus, 0);  // reading clears the instruction's error flag
  EXPECT_EQ(unit.lineNumber, 2);
  // Offset 3 is where "cd" begins, after the three bytes of "ab" and its line feed.
  EXPECT_EQ(unit.lineStart, 3);

  // The position kept while reading text agrees with the stream's own, also after a
  // rewind (the line feed of a CR LF pair is passed over by the next read).
  std::string crlf = folder_.Write("crlf.txt", "ab\r\ncd\r\n");
  UNIT other("COUNTCRLF");
  ASSERT_TRUE(other.ResourceOpen("count", crlf.c_str(), 0, 0));
  for (int pass = 0; pass < 2; ++pass) {
    // Four characters are a, b, newline and c. The CR LF pair counts as one character but two
    // bytes, so the position afterwards is 5. The line start is 3, just behind the CR, because the
    // line feed is passed over later.
    for (int i = 0; i < 4; ++i) UnitReadCharacter(&other, atStart);
    long kept = other.device->Tell();
    // A seek by zero moves nothing, so Tell must give the same answer before and after it.
    other.device->Seek(0, SEEK_CUR);
    EXPECT_EQ(kept, other.device->Tell());
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(other.lineStart, 3);
    other.device->Rewind();
  }
}

// Both files stand between a CR and its LF at the same time. If the pending line feed were
// remembered in one place for all devices, reading one file would upset the other.
TEST_F(Devices, TwoFilesReadInAlternationKeepTheirOwnLineEnds) {
  UNIT first("FIRST");
  UNIT second("SECOND");
  ASSERT_TRUE(first.ResourceOpen("1", folder_.Write("1.txt", "x\r\ny\r\n").c_str(), 0, 0));
  ASSERT_TRUE(second.ResourceOpen("2", folder_.Write("2.txt", "p\r\nq\r\n").c_str(), 0, 0));
  std::string a, b;
  for (int i = 0; i < 4; ++i) {
    a += char(first.device->TextInput(TRUE));
    b += char(second.device->TextInput(TRUE));
  }
  EXPECT_EQ(a, "x\ny\n");
  EXPECT_EQ(b, "p\nq\n");
}

// Taken as signed values, 0xFD, 0xFE and 0xFF would be -3, -2 and -1 and could be mistaken for
// codes such as kCharEnd. They must arrive as 253, 254 and 255. The 10 before the end is the
// newline added to a last line that has none.
TEST_F(Devices, HighBytesNeverBecomeReaderCodes) {
  const std::string bytes = "\xA0\xFD\xFE\xFF";
  std::string path = folder_.Write("bytes.txt", bytes);
  UNIT file("BYTES");
  ASSERT_TRUE(file.ResourceOpen("bytes", path.c_str(), 0, 0));
  EXPECT_EQ(ReadAll(file), (std::vector<int>{0xA0, 0xFD, 0xFE, 0xFF, 10, kCharEnd}));

  UNIT web("WEBBYTES");
  ASSERT_TRUE(web.ResourceOpen("web", ("file://" + path).c_str(), 0, 0));
  ASSERT_EQ(web.device->Type(), kDeviceURL);
  // Web text keeps its sign-extended convention for bytes that cannot be mistaken.
  EXPECT_EQ(ReadAll(web), (std::vector<int>{int16_t(0xFFA0), 0xFD, 0xFE, 0xFF, 10, kCharEnd}));
}

TEST_F(Devices, FailedOpensRetryAsTheAccessAllows) {
  FILEDEVICE device;
  // A file on a read-only disk cannot be appended to or updated; it can be opened for reading.
  testing::SmallFileSystem disk(folder_.File("disk"));
  const std::string locked = disk.Path() + "/locked.txt";
  // The order of the conditions matters: the file has to be written and read back while the disk
  // still accepts writing, and the disk is made read-only last.
  if (disk.Mounted() && ScratchFolder::Read(folder_.Write("disk/locked.txt", "x")) == "x" &&
      disk.MakeReadOnly()) {
    int status = device.ResourceOpen("t", locked.c_str(), kAccessWrite | kAccessAppend, 0);
    // The append cannot be granted, so the device falls back to reading. It reports this in the
    // status and by dropping the write and append bits from access.
    EXPECT_EQ(status, kStatusReadOnly);
    EXPECT_EQ(device.access, 0u);
    device.Done();
  } else {
    // Without such a disk this part is left out with a printed reason, and the rest of the test
    // still runs.
    std::printf("the read-only case is skipped: %s\n", disk.Reason().c_str());
  }
  // A folder is not a file to read: refused, silently when asked to be quiet.
  EXPECT_EQ(device.ResourceOpen("t", folder_.Path().c_str(), kAccessQuiet, 0), 0);

  std::string fresh = folder_.File("fresh.txt");
  // The file does not exist yet, but append makes it and reports kStatusExisting. kStatusCreated
  // is what the create access gives further down, even though the file is there by then.
  EXPECT_EQ(device.ResourceOpen("t", fresh.c_str(), kAccessWrite | kAccessAppend, 0),
            kStatusExisting);
  EXPECT_EQ(device.access, kAccessWrite | kAccessAppend);
  EXPECT_STREQ(device.ResourceName(), fresh.c_str());
  device.Done();
  EXPECT_EQ(device.ResourceOpen("t", fresh.c_str(), kAccessWrite | kAccessCreate, 0),
            kStatusCreated);
}

TEST_F(Devices, ReadsSearchTheFolderList) {
  // Neither the default folder nor the first listed one holds found.txt, so the search has to go
  // on to the second entry.
  ScratchFolder first, second;
  second.Write("found.txt", "here\n");
  std::strcpy(Folders().DefaultPath, folder_.Path().c_str());
  // The folder settings are global. The old list is kept here and put back right after the open,
  // once the test has deleted its own list, so later tests find the settings unchanged.
  EMemoryHandle* saved = Folders().SearchPaths;
  Folders().SearchPaths = EMemoryHandle::Create(kSearchPathRecord, kLocked);
  char record[kSearchPathRecord] = {};
  for (const ScratchFolder* f : {&first, &second}) {
    std::strcpy(record, f->Path().c_str());
    Folders().SearchPaths->AddOneStruct(record);
  }
  FILEDEVICE device;
  int status = device.ResourceOpen("t", "found.txt", kAccessSearch, 0);
  delete Folders().SearchPaths;
  Folders().SearchPaths = saved;
  Folders().DefaultPath[0] = 0;
  EXPECT_EQ(status, kStatusExisting);
  EXPECT_EQ(std::string(device.ResourceName()), second.File("found.txt"));
}

TEST_F(Devices, UnopenableFilesNeverAskInBatchOrWhenQuiet) {
  // The counter is static so that the lambda can use it without a capture. It is set to 0
  // separately because a static keeps its value when the test is repeated in one process.
  static int panels = 0;
  panels = 0;
  ui_.fileName = [](const char*, char*, ACCESSCODE, FILEFTYPE) {
    ++panels;
    // The panel answers -1, as if the user gave up, which the device reports as kStatusCancelled.
    return -1;
  };
  std::string missing = folder_.File("missing.txt");
  FILEDEVICE device;
  {
    // The inner scope ends the capture before the interactive part begins.
    CaptureOutput capture;
    EXPECT_EQ(device.ResourceOpen("t", missing.c_str(), 0, 0), 0);  // batch: warn, fail
    EXPECT_EQ(capture.Text(), "## OPEN " + missing + "\n");
  }
  Interactive() = 1;
  // Quiet wins over interactive: the open fails with 0 and the panel count stays at 0.
  EXPECT_EQ(device.ResourceOpen("t", missing.c_str(), kAccessQuiet, 0), 0);
  EXPECT_EQ(panels, 0);
  EXPECT_EQ(device.ResourceOpen("t", missing.c_str(), 0, 0), kStatusCancelled);
  EXPECT_EQ(panels, 1);  // an interactive run asks for another file
}

// A listing is on disk line by line, so a run that dies keeps what it wrote.
// A created file is written beside its name and takes it when closed; each finished line
// is in the file being written at once, so a run that dies leaves it on disk.
TEST_F(Devices, FinishedLinesReachTheFileAtOnce) {
  const std::string path = folder_.Write("listing.lst", "an old listing\n");
  FILEDEVICE device;
  ASSERT_GT(device.ResourceOpen("t", path.c_str(), kAccessWrite | kAccessCreate, 0), 0);
  EXPECT_EQ(device.TextOutput(5, "first line\n"), TRUE);
  // This text has no newline, so it is not a finished line and need not be on disk before the file
  // is closed.
  EXPECT_EQ(device.TextOutput(5, "half"), TRUE);
  // Until Done, the name still leads to the old contents, so an interrupted run does not destroy
  // the previous listing.
  EXPECT_EQ(ScratchFolder::Read(path), "an old listing\n");
  std::string beside;
  // The working file's exact name is not known here, so it is found by its ".zota-" prefix in the
  // same folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
    if (entry.path().filename().string().rfind(".zota-", 0) == 0) beside = entry.path().string();
  EXPECT_EQ(ScratchFolder::Read(beside), "first line\n");
  device.Done();
  // Closing writes the unfinished rest and moves the working file onto the name, so both pieces
  // are there and the ".zota-" file is gone.
  EXPECT_EQ(ScratchFolder::Read(path), "first line\nhalf");
  EXPECT_FALSE(std::filesystem::exists(beside));
}

TEST_F(Devices, FileStreamOperations) {
  std::string path = folder_.Write("stream.txt", "abcdef");
  FILEDEVICE device;
  ASSERT_EQ(device.ResourceOpen("t", path.c_str(), 0, 0), kStatusExisting);
  char two[2];
  EXPECT_EQ(device.Read(two, 1, 2), 2u);
  EXPECT_EQ(device.Length(), 6);
  // Still 2 after the two bytes read, so asking for the length must not move the position.
  EXPECT_EQ(device.Tell(), 2);
  device.Rewind();
  EXPECT_EQ(device.TextInput(TRUE), 'a');

  UNITDEVICE::DIRECTORY dir;
  EXPECT_TRUE(device.Directory(dir));
  // The expected path is made canonical because the scratch folder may be reached through a
  // symbolic link, and the device reports the resolved path.
  EXPECT_EQ(std::string(dir.path), std::filesystem::canonical(folder_.Path()).string());
  EXPECT_EQ(dir.kind, kDeviceFile);

  device.Done();
  EXPECT_EQ(device.TextOutput(5, "lost"), FALSE);  // no file: the output layer is told

  UNIT unit("DELETING");
  // The name is put in by hand because nothing was opened. Delete works from resourceName, fails
  // on the missing file, prints the message and throws an int.
  std::strcpy(unit.resourceName, folder_.File("not-there").c_str());
  CaptureOutput capture;
  EXPECT_THROW(unit.device->Delete(), int);
  EXPECT_EQ(capture.Text(), "## DELETE " + folder_.File("not-there") + "\n");
}

TEST_F(Devices, UrlDeviceServesAFetchedPage) {
  std::string path = folder_.Write("page.txt", "l1\r\nl2\r\n");
  URLDEVICE device;
  ASSERT_EQ(device.ResourceOpen("t", ("file://" + path).c_str(), 0, 0), kStatusExisting);
  EXPECT_EQ(device.OpenStatus(), kStatusExisting);
  std::string text;
  // Text input turns each CR LF into one newline, giving 6 characters, while Length below counts
  // the 8 raw bytes.
  for (int16_t c; (c = device.TextInput(TRUE)) != kCharEnd;) text += char(c);
  EXPECT_EQ(text, "l1\nl2\n");

  EXPECT_EQ(device.Seek(0, 2), 0);
  EXPECT_EQ(device.Tell(), device.Length());
  EXPECT_EQ(device.Length(), 8);
  char buffer[4];
  EXPECT_EQ(device.Read(buffer, 1, 1), 0u);  // nothing past the end
  // A target before the start is refused with -1.
  EXPECT_EQ(device.Seek(-1, 0), -1);
  // Offset 3 is the line feed of the first CR LF. Read does no line-end conversion, so three bytes
  // from there are the line feed, 'l' and '2'.
  EXPECT_EQ(device.Seek(3, 0), 0);
  EXPECT_EQ(device.Read(buffer, 1, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "\nl2");
  device.Done();
  // Done also resets the status, so a closed device does not look open.
  EXPECT_EQ(device.OpenStatus(), 0);

  // An absent file gives the failure status 0 and no exception.
  EXPECT_EQ(device.ResourceOpen("t", ("file://" + folder_.File("absent")).c_str(), 0, 0), 0);
}

TEST_F(Devices, WritingToAUrlUnitIsRefused) {
  std::string path = folder_.Write("page.txt", "x\n");
  UNIT unit("WEBWRITE");
  CaptureOutput capture;
  // The upper-case scheme must be recognised too. If it were taken for a file name, the unit would
  // not be refused as a web unit.
  EXPECT_THROW(unit.ResourceOpen("t", ("FILE://" + path).c_str(), kAccessWrite, 0), int);
  EXPECT_EQ(capture.Text(), "## MODE WEBWRITE Reading In Text Mode\n");
}

TEST_F(Devices, AddressesOfAcceptedSchemes) {
  struct Case {
    const char* text;
    bool accepted;
    const char* host;
    const char* path;
  };
  // An address without a path gets "/", a file address has an empty host, and an http address
  // without a host is refused. The scheme may be in either case.
  const Case cases[] = {
      {"http://example.org/a/b", true, "example.org", "/a/b"},
      {"HTTPS://example.org", true, "example.org", "/"},
      {"ftp://h/x", true, "h", "/x"},
      {"sftp://h/x", true, "h", "/x"},
      {"file:///tmp/x", true, "", "/tmp/x"},
      {"gopher://h/x", false, "", ""},
      {"http://", false, "", ""},
      {"/tmp/x", false, "", ""},
  };
  for (const Case& c : cases) {
    char host[32] = "", path[32] = "";
    // The output buffers are optional: the first call only asks whether the text is an acceptable
    // address.
    EXPECT_EQ(bool(EInternet::HTTPStringParse(c.text)), c.accepted) << c.text;
    EXPECT_EQ(bool(EInternet::HTTPStringParse(c.text, host, sizeof host, path, sizeof path)),
              c.accepted)
        << c.text;
    if (!c.accepted) continue;
    EXPECT_STREQ(host, c.host) << c.text;
    EXPECT_STREQ(path, c.path) << c.text;
  }
  char tiny[4];
  // "example.org" does not fit in 4 bytes, so the whole parse fails instead of handing back a
  // shortened host.
  EXPECT_FALSE(EInternet::HTTPStringParse("http://example.org/", tiny, sizeof tiny, nullptr, 0));
}

TEST_F(Devices, MemoryUnitKeepsTextAndBytes) {
  MEMORYUNIT unit("copy");
  EXPECT_EQ(unit.device->Type(), kDeviceMemory);
  fmtOutputUnit(&unit, "a\tb\nc\n");
  // The memory unit stores each newline as CR LF and leaves the tab alone. Reading turns the pair
  // back into one newline, and it starts at the beginning although nothing rewinds the unit after
  // the output.
  EXPECT_EQ(std::string(unit.Data(), unit.Size()), "a\tb\r\nc\r\n");
  EXPECT_EQ(ReadAll(unit), Codes("a\tb\nc\n"));

  unit.Clear();
  unit.Rewind();
  // Write is given a length, so the zero byte in the middle is stored like any other and the
  // length is 3.
  const char bytes[] = {'x', 0, 'y'};
  EXPECT_EQ(unit.Write(bytes, 1, 3), 3u);
  EXPECT_EQ(unit.Length(), 3);
  // At most 3 bytes lie before the current position, so going back 5 would land before the start
  // and is refused.
  EXPECT_EQ(unit.Seek(-5, 1), -1);
  EXPECT_EQ(unit.Seek(1, 0), 0);
  char back[2];
  // This asks for one item of two bytes, so the result is 1 and not 2. From offset 1 the bytes are
  // the zero and 'y', which also brings the position to the end.
  EXPECT_EQ(unit.Read(back, 2, 1), 1u);
  EXPECT_EQ(back[1], 'y');
  EXPECT_EQ(unit.Read(back, 1, 1), 0u);
  EXPECT_EQ(unit.Seek(10, 0), -1);  // past the end: reported
  unit.Rewind();
  EXPECT_EQ(unit.TextInput(TRUE), 'x');
  EXPECT_EQ(unit.TextInput(TRUE), kCharEnd);  // a zero byte ends the text
}

TEST_F(Devices, ConsoleDeviceWritesAndReadsItsStreams) {
  std::string outPath = folder_.File("out.txt");
  std::string inPath = folder_.Write("in.txt", "k\r\nl");
  FILE* out = std::fopen(outPath.c_str(), "w");
  FILE* in = std::fopen(inPath.c_str(), "r");
  {
    // The console device works on streams the test opened. The inner scope ends it before the test
    // closes them.
    CONSOLEDEVICE console(kDeviceWindow, kAccessWrite | kAccessCreate, out, in);
    EXPECT_EQ(console.TextOutput(5, "shown\n"), TRUE);
    EXPECT_EQ(console.CanClose(), FALSE);
    std::string read;
    for (int16_t c; (c = console.TextInput(TRUE)) != kCharEnd;) read += char(c);
    // The device by itself adds no newline to an unfinished last line, unlike reading through a
    // unit, so the text ends with 'l'.
    EXPECT_EQ(read, "k\nl");
  }
  std::fclose(out);
  std::fclose(in);
  // The output is read after fclose, when everything buffered has reached the file.
  EXPECT_EQ(ScratchFolder::Read(outPath), "shown\n");
}

}  // namespace
}  // namespace zota
