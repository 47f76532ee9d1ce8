// The news window: the feed at the address the preferences give (NEWSURL; there is no
// default) is fetched on a worker thread, so a slow or silent server blocks nothing, parsed
// as XML (root "news", items with "lead", "url", "date" and "details") and shown read-only
// in "News Update": each headline a link, then its date and details. A click on a headline
// opens its address in the browser when it is an absolute web address.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "gui/views/text/text_document.h"

namespace zota {

inline constexpr const char kNewsPreference[] = "NEWSURL";
inline constexpr long kNewsTimeoutSeconds = 10;

// The feed's address, or empty when none is set.
std::string NewsURL();

struct NewsItem {
  std::string lead, url, date, details;
};

// The items of a feed; false when it does not parse or its root is not "news" (reason set).
bool ParseNewsFeed(std::string text, std::vector<NewsItem>& items, std::string& reason);

class ENewsDocument : public ETextDocument {
 public:
  struct HotSpot {
    long first = 0, last = 0;  // byte positions of the headline
    std::string url;
  };
  static constexpr int kBodyStyle = 101;
  static constexpr int kHeadlineStyle = 102;

  explicit ENewsDocument(const std::vector<NewsItem>& items);
  ~ENewsDocument() override;

  // A click at a text position: the first headline holding it opens its address.
  void OnHotSpotClick(long position);
  const std::vector<HotSpot>& HotSpots() const { return hotSpots_; }
  std::string PlainText() { return CopyRange(0, SelectEOF()); }
  // The newest news window, or null.
  static ENewsDocument* Latest();

 private:
  std::vector<HotSpot> hotSpots_;
};

// The news command: fetches on a worker thread and opens the window when the feed came;
// an alert when no address is set, the fetch failed or the feed does not parse.
// Returns at once; done (when set) runs on the GUI thread with the outcome.
void StartNewsCheck(std::function<void(bool shown)> done = nullptr);

}  // namespace zota
