// The clipboard by format code: what each code puts, the gathered set of one copy, the
// notices to the documents, and, on a real X server, the targets other programs see.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <cstdlib>

#include "base/memhandle.h"
#include "gui/framework/clipboard.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

int Notices(const RecordingDocument& doc) {
  int n = 0;
  for (const std::string& call : doc.calls) n += call == "Special 1026";
  return n;
}

TEST(Clipboard, PngIsThereAfterItsPutAndOtherCodesAreRefused) {
  EClipboard& clip = App().clipboard;
  auto* doc = new RecordingDocument;
  const QByteArray png("\x89PNG\r\n\x1a\n-image-", 15);
  ASSERT_TRUE(clip.ClipboardOpen(1));
  EXPECT_TRUE(clip.ClipboardPutData(kClipPNG, png));
  EXPECT_TRUE(clip.ClipboardCheckTypes(15));
  EXPECT_FALSE(clip.ClipboardCheckTypes(5));
  EXPECT_FALSE(clip.ClipboardCheckTypes(0));
  for (CLIPFMT refused : {1, 2, 4, 5, 8, 10, 11, 13, 17, 100}) {
    EXPECT_FALSE(clip.ClipboardPutData(refused, QByteArray("x"))) << refused;
    EXPECT_FALSE(clip.ClipboardCheckTypes(refused)) << refused;
  }
  // One notice per data put; none for text or a refused code.
  EXPECT_EQ(Notices(*doc), 1);
  EXPECT_TRUE(clip.ClipboardPutText("abc", 3));
  EXPECT_EQ(Notices(*doc), 1);
  // Both are there: a later put keeps what the copy put before.
  EXPECT_TRUE(clip.ClipboardCheckTypes(15));
  EMemoryHandle* bytes = EMemoryHandle::Create(1, kPermanent);
  EXPECT_TRUE(clip.ClipboardGetData(15, bytes));
  EXPECT_EQ(QByteArray(static_cast<const char*>(bytes->data), qsizetype(bytes->count)), png);
  EXPECT_TRUE(clip.ClipboardGetData(9, bytes));
  EXPECT_EQ(QByteArray(static_cast<const char*>(bytes->data), qsizetype(bytes->count)), "abc");
  // A new copy starts empty.
  clip.ClipboardOpen(1);
  EXPECT_FALSE(clip.ClipboardCheckTypes(15));
  EXPECT_FALSE(clip.ClipboardGetData(0, bytes));
  delete bytes;
  CloseAllDocuments();
}

TEST(Clipboard, EachCodeHasItsType) {
  const struct {
    CLIPFMT code;
    const char* type;
  } cases[] = {{0, "text/plain"}, {9, "text/plain"}, {3, "application/postscript"},
               {6, "application/pdf"}, {7, "text/html"}, {12, "text/rtf"},
               {14, "image/tiff"}, {15, "image/png"}, {16, "image/bmp"}, {8, ""}, {13, ""}};
  for (const auto& c : cases) EXPECT_EQ(ClipboardMimeType(c.code), c.type) << c.code;
}

// Run under an X server (ZOTA_X11_CLIPBOARD set): another program lists what one copy put.
TEST(Clipboard, SixFormatsGiveSixTargetsToAnotherProgram) {
  if (std::getenv("ZOTA_X11_CLIPBOARD") == nullptr) GTEST_SKIP() << "needs an X server";
  EClipboard& clip = App().clipboard;
  clip.ClipboardOpen(1);
  clip.ClipboardPutText("a\tb\r\n", 5);
  clip.ClipboardPutData(kClipPostScript, QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n"));
  clip.ClipboardPutData(kClipPDF, QByteArray("%PDF-1.4\n"));
  clip.ClipboardPutData(kClipHTML, QByteArray("<table><tr><td>a</td></tr></table>"));
  clip.ClipboardPutData(kClipRTF, QByteArray("{\\rtf1 a}"));
  clip.ClipboardPutData(kClipPNG, QByteArray("\x89PNG\r\n\x1a\n", 8));
  // The X server asks this program for the list while xclip waits: the loop must run.
  QProcess xclip;
  QEventLoop wait;
  QObject::connect(&xclip, &QProcess::finished, &wait, &QEventLoop::quit);
  QTimer::singleShot(5000, &wait, &QEventLoop::quit);
  xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"});
  wait.exec();
  ASSERT_EQ(xclip.state(), QProcess::NotRunning);
  const QStringList targets = QString::fromUtf8(xclip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  int ours = 0;
  for (const char* type : {"text/plain", "application/postscript", "application/pdf", "text/html",
                           "text/rtf", "image/png"}) {
    ours += targets.contains(type) ? 1 : 0;
    EXPECT_TRUE(targets.contains(type)) << type << " in " << targets.join(' ').toStdString();
  }
  EXPECT_EQ(ours, 6);
  // The text reads back as it was put, tab and line ends included.
  QProcess text;
  QObject::connect(&text, &QProcess::finished, &wait, &QEventLoop::quit);
  text.start("xclip", {"-selection", "clipboard", "-o", "-t", "text/plain"});
  wait.exec();
  EXPECT_EQ(text.readAllStandardOutput(), QByteArray("a\tb\r\n"));
}

}  // namespace
}  // namespace zota::testing
