// An offscreen editor with its text document, for the text window tests.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <memory>
#include <string>

#include "gui/views/text/sci_text_document.h"

namespace zota::testing {

struct Editor {
  std::unique_ptr<QsciScintillaBase> view = std::make_unique<QsciScintillaBase>();
  std::unique_ptr<SciTextDocument> doc = std::make_unique<SciTextDocument>(view.get());
  explicit Editor(const std::string& text = "") {
    view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.c_str());
  }
  std::string Text() { return doc->CopyRange(0, doc->SelectEOF()); }
  // One digit per byte: the style the lexer gave it.
  std::string Styles() {
    std::string styles;
    const long n = doc->SelectEOF();
    for (long p = 0; p < n; ++p) {
      styles += char('0' + view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, p));
    }
    return styles;
  }
};

}  // namespace zota::testing
