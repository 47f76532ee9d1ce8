// The system clipboard by the framework's format codes. Everything put between an open for
// writing and the next open goes out together: the clipboard keeps one set of formats, and
// setting it replaces all of them, so each put sends the whole gathered set again.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

#include "base/types.h"

namespace zota {

class EMemoryHandle;

// Format codes. Codes without a type on this desktop (1, 2, 4, 5, 8, 10, 11, 13, above 16)
// are refused by every put and answer FALSE to every question.
using CLIPFMT = int16_t;
enum : CLIPFMT {
  kClipText = 0,
  kClipPostScript = 3,
  kClipPDF = 6,
  kClipHTML = 7,
  kClipText2 = 9,
  kClipRTF = 12,
  kClipTIFF = 14,
  kClipPNG = 15,
  kClipBMP = 16,
};

// The MIME type of a format, or empty when it has none here.
QString ClipboardMimeType(CLIPFMT format);

class EClipboard {
 public:
  // 0 for reading; any other mode for writing, which empties the clipboard.
  LOGICAL ClipboardOpen(int mode);
  // Puts text as plain text; no notice goes to the documents.
  LOGICAL ClipboardPutText(const char* text, long length);
  // Puts data in a format; every put tells every document (1026). FALSE for a format
  // without a type here.
  LOGICAL ClipboardPutData(CLIPFMT format, const QByteArray& data);
  LOGICAL ClipboardPutData(CLIPFMT format, const EMemoryHandle* data);
  LOGICAL ClipboardCheckTypes(CLIPFMT format);
  // The format's bytes into the array (its count the byte length); FALSE, leaving the array
  // as it was, when the clipboard holds none.
  LOGICAL ClipboardGetData(CLIPFMT format, EMemoryHandle* data);

 private:
  void Publish();

  bool open_ = false;
  std::map<QString, QByteArray> gathered_;  // every put since the last open for writing
};

}  // namespace zota
