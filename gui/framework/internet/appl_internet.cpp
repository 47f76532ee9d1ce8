/*
 * Fetches pages for the desktop, follows running transfers with a working window, and passes
 * addresses to the browser. A fetch first fills in what its page object leaves unset, then
 * transfers, and on failure ends the work or shows an alert. The transfer watcher is called in
 * phases and keeps its state per thread between them; it and the fetch both look at the calling
 * thread's break flag. Opening an address is separate from this: it checks the target, then uses
 * the installed opener or Qt's.
 */
#include "gui/framework/internet/appl_internet.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "base/messages.h"
#include "base/preferences.h"
#include "base/thread.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"
#include "gui/framework/progress/progress.h"

namespace zota {

namespace {
// Built on first use, so an opener can be installed even while other static objects are being
// made.
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

// "page?id=7#top" becomes "page". With neither mark, find_first_of gives npos and substr keeps the
// whole text.
std::string AddressForDisplay(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool GuiOpenPage(EInternet& page, const char* url, LOGICAL quiet) {
  // A file the caller has set wins over the preference.
  if (page.caFile.empty()) {
    if (auto ca = PreferenceGet(kCAFilePreference)) page.caFile = *ca;
  }
  if (page.deadlineSeconds == 0) page.deadlineSeconds = NetworkDeadlineSeconds();
  EThread* self = EThreadManager::CallingThreadIfAny();
  // The page keeps this pointer after the return, so it must not be fetched with again once the
  // thread object is gone.
  if (self != nullptr && page.stopFlag == nullptr) page.stopFlag = &self->breakFlag;
  const bool ok = page.OpenPage(url, 0);
  if (ok) return true;
  // A transfer ended by Cancel or Stop ends the work too.
  if (self != nullptr && self->breakFlag.load() != 0) YieldCheck(1);
  if (!quiet) {
    const std::string shown = AddressForDisplay(url != nullptr ? url : "");
    AlertMessage(msg::kCantOpenPage, shown.c_str(), page.FailureText());
  }
  return false;
}

int ShowTransferProgress(TransferPhase phase, int64_t received, int64_t expected) {
  // The GUI thread cannot paint while it fetches: its short fetches show nothing.
  if (OnGuiThread()) return 0;
  EThread* self = EThreadManager::CallingThreadIfAny();
  if (self == nullptr) return 0;
  struct Shown {
    double start = 0;
    bool open = false, sized = false, own = false;
  };
  // Lasts from one phase to the next, and per thread, so transfers on two threads do not mix.
  thread_local Shown shown;
  EProgressHandler* handler = CallingProgressHandler();
  switch (phase) {
    case TransferPhase::kStart:
      // Ownership is settled here, before a window of its own could raise the depth: a negative
      // depth means the caller has none open.
      shown = Shown{ProgressNow(), false, false, handler->Depth() < 0};
      return 0;
    case TransferPhase::kStep:
      // Tested ahead of ownership, so a stop also ends a transfer running under the caller's
      // window.
      if (self->breakFlag.load(std::memory_order_relaxed) != 0) return 1;
      if (!shown.own) return 0;
      if (!shown.open) {
        // Started at 10.0, a step at 10.6 shows nothing; one at 11.0 opens the window.
        if (ProgressNow() - shown.start < 1) return 0;
        handler->BeginWorking("Downloading");
        shown.open = true;
        if (expected <= 0) handler->BeginIndeterminate();
      }
      if (expected > 0) {
        // The size may arrive late: steps (4096, 0) and (8192, 65536) first animate, then set a
        // bar of 0 to 65536 at 8192. The range is set once per transfer.
        if (!shown.sized) {
          handler->EndIndeterminate();
          handler->BeginProgress(0, double(expected));
          shown.sized = true;
        }
        handler->AlterProgress(double(received));
      }
      return 0;
    case TransferPhase::kEnd:
      // A Cancel has closed the window already.
      if (shown.open && handler->Depth() >= 0) handler->EndWorking();
      shown = Shown{};
      return 0;
  }
  return 0;
}

bool Browse(const QString& address, bool file, const QString& helpFolder) {
  QUrl url;
  if (file) {
    // Only the program's own help pages open as files.
    if (helpFolder.isEmpty()) return false;
    // Resolves links and ".." before the comparison; a missing file gives an empty path and is
    // refused.
    const QString path = QFileInfo(address).canonicalFilePath();
    const QString folder = QFileInfo(helpFolder).canonicalFilePath();
    // The added slash keeps a folder "/help" from matching "/helpers/a.html".
    if (path.isEmpty() || folder.isEmpty() || !path.startsWith(folder + QLatin1Char('/'))) return false;
    url = QUrl::fromLocalFile(path);
  } else {
    url = QUrl(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
      return false;
    }
  }
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

}  // namespace zota
