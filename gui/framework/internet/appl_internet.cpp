#include "gui/framework/internet/appl_internet.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "base/messages.h"
#include "base/preferences.h"
#include "base/thread.h"
#include "gui/framework/message_alert.h"

namespace zota {

namespace {
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

std::string AddressForDisplay(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool GuiOpenPage(EInternet& page, const char* url, LOGICAL quiet) {
  if (page.caFile.empty()) {
    if (auto ca = PreferenceGet(kCAFilePreference)) page.caFile = *ca;
  }
  EThread* self = EThreadManager::CallingThreadIfAny();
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

bool Browse(const QString& address, bool file, const QString& helpFolder) {
  QUrl url;
  if (file) {
    // Only the program's own help pages open as files.
    if (helpFolder.isEmpty()) return false;
    const QString path = QFileInfo(address).canonicalFilePath();
    const QString folder = QFileInfo(helpFolder).canonicalFilePath();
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
