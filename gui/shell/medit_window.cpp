// MEDIT's windows: built from the instruction's copy, answered into it as they close. The
// border's header comes before any toolkit header (see shell_dialog_windows.cpp).
#include "instructions/dialogs/dialog_windows.h"

#include "gui/shell/medit_window.h"

#include "language/interpreter/session.h"

#include <QEventLoop>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/framework/main_thread.h"
#include "gui/shell/interpreter_dialogs.h"
#include "gui/shell/zota_text_document.h"

namespace zota {
namespace {

// Select styles of the request: rows, one cell, one cell by row, one by column.
MatrixSpread* MakeWindow(const MeditRequest& request, bool canSave) {
  switch (request.selectStyle) {
    case 1: return new MatrixSelect;
    case 2: return new MatrixSelectScattered(MatrixSelectScattered::kOneCell, request.selection);
    case 3: return new MatrixSelectScattered(MatrixSelectScattered::kByRow, request.selection);
    case 4: return new MatrixSelectScattered(MatrixSelectScattered::kByColumn, request.selection);
    default:
      // A window that can hand nothing back shows the values read-only rather than take
      // edits it would drop.
      return new MatrixDisplay(request.editable && canSave ? FALSE : TRUE, request.modal ? TRUE : FALSE);
  }
}

struct Closing {
  std::mutex lock;
  std::condition_variable done;
  bool closed = false;
};

}  // namespace

std::string MeditHeaderText(const std::string& prompt) {
  std::string text;
  for (size_t i = 0; i < prompt.size() && text.size() < 255; ++i) {
    if (prompt[i] == '\\' && i + 1 < prompt.size() && prompt[i + 1] == '\\') {
      text += '\n';
      ++i;
    } else {
      text += prompt[i];
    }
  }
  if (!text.empty() && text.find('\n') == std::string::npos) {
    if (text.size() >= 201) BreakNearBlank(text, 200);
    if (text.size() >= 101) BreakNearBlank(text, 100);
  }
  return text;
}

int64_t OpenMeditWindow(MeditRequest& request, Session* session) {
  auto closing = std::make_shared<Closing>();
  const bool modal = request.modal;
  const bool deferred = !modal && request.writeBack && session != nullptr;
  OnMainThread([&] {
    MatrixSpread* window = MakeWindow(request, modal || deferred);
    window->SetHeader(MeditHeaderText(request.prompt));
    window->SetInfo(long(request.rows), long(request.columns), request.kind, request.values.data(),
                    request.values.size(), request.picture.empty() ? nullptr : request.picture.c_str());
    window->LabelStrings(request.columnLabels, FALSE);
    window->LabelStrings(request.rowLabels, TRUE);
    window->SetTitle(request.title.c_str(), FALSE);
    if (modal) {
      ZOTATextDocument::SuspendRun();
      // The request lives until the wait below ends, which is after the window closed.
      window->writeBack = [&request](const std::vector<double>& values) {
        request.values = values;
        request.edited = true;
      };
      const bool selecting = request.selectStyle != 0;
      window->onClose = [&request, closing, selecting](MatrixSpread& closed) {
        if (selecting) request.selection = closed.Selection(request.selection);
        ZOTATextDocument::ResumeRun();
        std::lock_guard<std::mutex> hold(closing->lock);
        closing->closed = true;
        closing->done.notify_all();
      };
    }
    if (deferred) {
      window->writeBack = [write = request.writeBack, session](const std::vector<double>& values) {
        session->WriteMatrixBack(write, values);
      };
    }
    window->DoActivate();
  });
  if (!modal) return 1;
  if (OnGuiThread()) {
    // Run from the GUI thread itself (a test): its events go on until the window closes.
    QEventLoop loop;
    while (true) {
      {
        std::lock_guard<std::mutex> hold(closing->lock);
        if (closing->closed) break;
      }
      loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
    }
  } else {
    std::unique_lock<std::mutex> hold(closing->lock);
    closing->done.wait(hold, [&] { return closing->closed; });
  }
  return 1;
}

}  // namespace zota
