/*
 * Fetches a news feed on a worker thread, parses it and shows it in a read-only window.
 * StartNewsCheck reads the preferences first; its worker then fills a list of items or a failure
 * reason and posts one task to the GUI thread, which builds the window or raises an alert. While
 * the constructor appends text it notes the byte range and address of each headline, and
 * OnHotSpotClick later searches those ranges. The session record holds the latest window: the
 * constructor sets it and the destructor clears it.
 */
#include "gui/framework/news/news.h"

#include <tinyxml2.h>

#include <QUrl>
#include <memory>
#include <thread>

#include "base/messages.h"
#include "base/preferences.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"

namespace zota {

namespace {

// The news window opened last (GUI thread).
struct LatestNews {
  ENewsDocument* window = nullptr;
};

// A missing child, an empty one, or one whose first node is not text gives an empty string, so an
// incomplete item is still listed. Text after a nested element is not read.
std::string ChildText(const tinyxml2::XMLElement* item, const char* name) {
  const tinyxml2::XMLElement* child = item->FirstChildElement(name);
  if (child == nullptr) return {};
  const tinyxml2::XMLNode* first = child->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return {};
  return first->Value();
}

// Absolute http and https addresses only: the feed comes from outside.
bool IsWebAddress(const std::string& text) {
  // StrictMode refuses a malformed address instead of repairing it.
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

}  // namespace

std::string NewsURL() {
  auto value = PreferenceGet(kNewsPreference);
  return value ? *value : std::string();
}

bool ParseNewsFeed(std::string text, std::vector<NewsItem>& items, std::string& reason) {
  // Line ends of every system become line feeds before the parse.
  std::string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A pair "\r\n" is consumed in one step, so "a\r\nb" gives one line feed and "a\r\rb" gives
    // two.
    if (text[i] == '\r') {
      clean += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      clean += text[i];
    }
  }
  tinyxml2::XMLDocument feed;
  if (feed.Parse(clean.data(), clean.size()) != tinyxml2::XML_SUCCESS) {
    reason = feed.ErrorStr() != nullptr ? feed.ErrorStr() : "not XML";
    return false;
  }
  const tinyxml2::XMLElement* news = feed.FirstChildElement("news");
  if (news == nullptr) {
    reason = "the feed has no \"news\" element";
    return false;
  }
  // Cleared only once the root is known to be "news"; on failure the caller's items stay as they
  // were.
  items.clear();
  for (const tinyxml2::XMLElement* item = news->FirstChildElement(); item != nullptr;
       item = item->NextSiblingElement()) {
    // The order must match the fields of NewsItem. The name of the item element itself is not
    // checked.
    items.push_back({ChildText(item, "lead"), ChildText(item, "url"), ChildText(item, "date"),
                     ChildText(item, "details")});
  }
  return true;
}

ENewsDocument::ENewsDocument(const std::vector<NewsItem>& items) {
  using S = QsciScintillaBase;
  SetTitle("News Update", FALSE);
  // Styled here once: no lexer restyles the news.
  EditorWait(S::SCI_SETLEXER, S::SCLEX_NULL);
  for (int style : {kBodyStyle, kHeadlineStyle}) {
    EditorWait(S::SCI_STYLESETFONT, style, const_cast<char*>("Liberation Sans"));
    EditorWait(S::SCI_STYLESETSIZE, style, 16);
  }
  EditorWait(S::SCI_STYLESETUNDERLINE, kHeadlineStyle, 1);
  EditorWait(S::SCI_STYLESETHOTSPOT, kHeadlineStyle, 1);
  EditorWait(S::SCI_SETWRAPMODE, S::SC_WRAP_WORD);
  auto append = [&](const std::string& text, int style) {
    // The end is taken before the append, because styling starts there. Positions and lengths are
    // in bytes, as Scintilla counts them.
    const long first = SelectEOF();
    EditorWait(S::SCI_APPENDTEXT, text.size(), const_cast<char*>(text.c_str()));
    EditorWait(S::SCI_STARTSTYLING, first);
    EditorWait(S::SCI_SETSTYLING, text.size(), style);
    return first;
  };
  for (const NewsItem& item : items) {
    const long first = append(item.lead, kHeadlineStyle);
    // For lead "Rain", date "May 1" and details "Wet" the range is 0 to 4; the body adds 14 bytes,
    // so the next headline starts at 18.
    hotSpots_.push_back({first, first + long(item.lead.size()), item.url});
    append("\n" + item.date + " - " + item.details + "\n\n", kBodyStyle);
  }
  EditorWait(S::SCI_EMPTYUNDOBUFFER);
  SetModifiedFlag(FALSE);
  // Read-only comes after the last append, since Scintilla ignores changes to a read-only
  // document.
  SetReadOnlyFlag(TRUE);
  EditorWait(S::SCI_SETREADONLY, 1);
  SetSelection(0, 0);
  QObject::connect(Editor(), &QsciScintillaBase::SCN_HOTSPOTCLICK, Editor(),
                   [this](int position, int) { OnHotSpotClick(position); });
  SessionRecord<LatestNews>().window = this;
  DoActivate();
  Editor()->setFocus();
}

ENewsDocument::~ENewsDocument() {
  if (theGui == nullptr) return;
  // A newer window may have taken the record; closing an older one must not clear it.
  if (ENewsDocument*& latest = SessionRecord<LatestNews>().window; latest == this) latest = nullptr;
}

void ENewsDocument::OnHotSpotClick(long position) {
  for (const HotSpot& spot : hotSpots_) {
    // The end is inclusive, so a click just behind the last letter still counts. The body between
    // two headlines keeps their ranges apart.
    if (spot.first <= position && position <= spot.last) {
      if (IsWebAddress(spot.url)) Browse(QString::fromStdString(spot.url), false);
      return;
    }
  }
}

ENewsDocument* ENewsDocument::Latest() { return theGui != nullptr ? SessionRecord<LatestNews>().window : nullptr; }

void StartNewsCheck(std::function<void(bool)> done) {
  const std::string address = NewsURL();
  if (address.empty()) {
    AlertMessage(msg::kNewsAddressNotSet, PreferencesPath().c_str());
    // With no address set, done runs inside this call, before it returns.
    if (done) done(false);
    return;
  }
  std::string ca;
  if (auto value = PreferenceGet(kCAFilePreference)) ca = *value;
  // The fetch runs on its own thread; the window is made back on the GUI thread.
  std::thread([address, ca, done] {
    // The thread outlives this call, so everything it uses was captured by value.
    EInternet page;
    page.webOnly = true;
    page.caFile = ca;
    page.stallSeconds = kNewsTimeoutSeconds;
    page.replyCap = EInternet::kServiceReplyCap;  // a feed is a few kilobytes
    std::vector<NewsItem> items;
    std::string reason;
    bool ok = false;
    if (address.compare(0, 8, "https://") != 0 && address.compare(0, 8, "HTTPS://") != 0) {
      reason = "the news address must be https";
    } else if (!page.OpenPage(address.c_str(), 0)) {
      reason = page.FailureText();
    } else {
      ok = ParseNewsFeed(std::string(page.page.data(), page.page.size()), items, reason);
    }
    PostToMainThread([address, ok, items = std::move(items), reason, done] {
      if (ok) {
        new ENewsDocument(items);
      } else {
        AlertMessage(msg::kNewsNotRead, AddressForDisplay(address).c_str(), reason.c_str());
      }
      // Called last, so that after a success Latest() already gives the new window.
      if (done) done(ok);
    });
  }).detach();
}

}  // namespace zota
