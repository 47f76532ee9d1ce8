// The clipboard over QClipboard.
#include "gui/framework/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

#include "base/memhandle.h"
#include "gui/framework/gui_application.h"

namespace zota {

namespace {
// Puts collect bytes in gathered_ by MIME type, and Publish turns the whole map into one QMimeData
// for the system clipboard. Reads go the other way, from the clipboard's current contents and not
// from gathered_, so they also see what other programs put there. Both directions translate the
// format code first and stop when it has no type.
constexpr const char* kPlainText = "text/plain";
}

QString ClipboardMimeType(CLIPFMT format) {
  switch (format) {
    case kClipText:
    case kClipText2: return kPlainText;
    case kClipPostScript: return "application/postscript";
    case kClipPDF: return "application/pdf";
    case kClipHTML: return "text/html";
    case kClipRTF: return "text/rtf";
    case kClipTIFF: return "image/tiff";
    case kClipPNG: return "image/png";
    case kClipBMP: return "image/bmp";
    default: return QString();
  }
}

LOGICAL EClipboard::ClipboardOpen(int mode) {
  open_ = true;
  if (mode != 0) {
    // The map is emptied along with the clipboard; otherwise the next put would publish the
    // earlier formats again.
    gathered_.clear();
    QGuiApplication::clipboard()->clear();
  }
  return TRUE;
}

void EClipboard::Publish() {
  auto* mime = new QMimeData;
  for (const auto& [type, bytes] : gathered_) {
    if (type == kPlainText) {
      mime->setText(QString::fromUtf8(bytes));
    } else {
      mime->setData(type, bytes);
    }
  }
  // The clipboard takes ownership of the object, so a new one is built for each publish and not
  // deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
}

LOGICAL EClipboard::ClipboardPutText(const char* text, long length) {
  // The length is explicit, so the text needs no terminator; a second put of plain text replaces
  // the first.
  gathered_[kPlainText] = QByteArray(text, qsizetype(length));
  Publish();
  return TRUE;
}

LOGICAL EClipboard::ClipboardPutData(CLIPFMT format, const QByteArray& data) {
  const QString type = ClipboardMimeType(format);
  if (type.isEmpty()) return FALSE;
  gathered_[type] = data;
  Publish();
  if (theGui != nullptr) theGui->Broadcast(kSpecialClipboardWritten, nullptr);
  // The answer comes from the clipboard itself, read back after the notice has gone out, not from
  // the map.
  return QGuiApplication::clipboard()->mimeData()->hasFormat(type) ? TRUE : FALSE;
}

LOGICAL EClipboard::ClipboardPutData(CLIPFMT format, const EMemoryHandle* data) {
  return ClipboardPutData(format, QByteArray(static_cast<const char*>(data->data), qsizetype(data->count)));
}

LOGICAL EClipboard::ClipboardCheckTypes(CLIPFMT format) {
  const QString type = ClipboardMimeType(format);
  if (type.isEmpty()) return FALSE;
  // A check counts as an open for reading: ClipboardGetData refuses until open_ is set, so a
  // caller may check and then get without calling ClipboardOpen.
  open_ = true;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime != nullptr && mime->hasFormat(type) ? TRUE : FALSE;
}

LOGICAL EClipboard::ClipboardGetData(CLIPFMT format, EMemoryHandle* data) {
  const QString type = ClipboardMimeType(format);
  if (type.isEmpty() || !open_) return FALSE;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasFormat(type)) return FALSE;
  const QByteArray bytes = type == kPlainText ? mime->text().toUtf8() : mime->data(type);
  if (bytes.isEmpty()) return FALSE;
  // All refusals come before this point, which is what leaves the array untouched on FALSE. It is
  // sized first because the copy writes straight into its data.
  data->Adjust(long(bytes.size()));
  std::memcpy(data->data, bytes.constData(), size_t(bytes.size()));
  return TRUE;
}

}  // namespace zota
