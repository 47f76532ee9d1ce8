// The desktop's use of the internet object: a fetch that a Cancel or Stop ends, that trusts
// the CA file the preferences name, and that shows its failure in an alert with the address
// cut before its query (a key in it never reaches the screen); and the hand-off of addresses
// to the desktop's browser, which takes only web pages and the program's local help.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "base/types.h"
#include "platform/internet.h"

namespace zota {

// The preference naming the PEM file of the authorities to trust (empty: the system's).
inline constexpr const char kCAFilePreference[] = "CAFILE";

// The address without its query and fragment, for messages.
std::string AddressForDisplay(const std::string& url);

// Fetches the page; false on failure, after the alert "Can't Open Page" unless quiet. A stop
// request of the calling thread ends the transfer and the running work (YieldCheck).
bool GuiOpenPage(EInternet& page, const char* url, LOGICAL quiet);

// The watcher of transfers the desktop installs: a transfer on a worker thread that lasts
// over a second, with no working window of its own caller open, shows one ("Downloading"),
// its bar the bytes received of those expected, or animated while their number is unknown.
// A stop request of the thread ends the transfer.
int ShowTransferProgress(TransferPhase phase, int64_t received, int64_t expected);

// Opens an address in the desktop's browser: http and https addresses, and files inside the
// help folder when file is set; false (nothing opened) for anything else.
bool Browse(const QString& address, bool file, const QString& helpFolder = QString());

// What opens a URL on the desktop (tests record it; null: QDesktopServices::openUrl).
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace zota
