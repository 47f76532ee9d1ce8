#include "gui/framework/news/news.h"

#include <tinyxml2.h>

#include <QLayout>
#include <QMainWindow>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <memory>
#include <thread>

#include "base/messages.h"
#include "base/preferences.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"

namespace zota {

namespace {

ENewsDocument* latest = nullptr;

std::string ChildText(const tinyxml2::XMLElement* item, const char* name) {
  const tinyxml2::XMLElement* child = item->FirstChildElement(name);
  if (child == nullptr) return {};
  const tinyxml2::XMLNode* first = child->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return {};
  return first->Value();
}

// Absolute http and https addresses only: the feed comes from outside.
bool IsWebAddress(const std::string& text) {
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
  items.clear();
  for (const tinyxml2::XMLElement* item = news->FirstChildElement(); item != nullptr;
       item = item->NextSiblingElement()) {
    items.push_back({ChildText(item, "lead"), ChildText(item, "url"), ChildText(item, "date"),
                     ChildText(item, "details")});
  }
  return true;
}

ENewsDocument::ENewsDocument(const std::vector<NewsItem>& items) {
  SetTitle("News Update", FALSE);
  QMainWindow* window = Window();
  text_ = new QTextBrowser(contentView);
  text_->setOpenLinks(false);
  text_->setOpenExternalLinks(false);
  text_->setLineWrapMode(QTextEdit::WidgetWidth);
  contentView->layout()->addWidget(text_);
  window->resize(640, 480);

  QTextCharFormat body;
  body.setFontFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  body.setFontPointSize(16);
  body.setProperty(QTextFormat::UserProperty, kBodyStyle);
  QTextCharFormat headline = body;
  headline.setProperty(QTextFormat::UserProperty, kHeadlineStyle);
  headline.setAnchor(true);
  headline.setForeground(QColor(0, 0, 200));
  headline.setFontUnderline(true);

  QTextCursor cursor(text_->document());
  for (size_t i = 0; i < items.size(); ++i) {
    const long first = cursor.position();
    headline.setAnchorHref(QStringLiteral("hotspot:%1").arg(i));
    cursor.insertText(QString::fromStdString(items[i].lead), headline);
    hotSpots_.push_back({first, long(cursor.position()), items[i].url});
    cursor.insertText(QStringLiteral("\n"), body);
    cursor.insertText(QString::fromStdString(items[i].date + " - " + items[i].details), body);
    cursor.insertText(QStringLiteral("\n\n"), body);
  }
  text_->setReadOnly(true);
  text_->document()->setModified(false);
  text_->moveCursor(QTextCursor::Start);
  QObject::connect(text_, &QTextBrowser::anchorClicked, text_, [this](const QUrl& link) {
    const QString spot = link.toString();
    if (!spot.startsWith(QLatin1String("hotspot:"))) return;
    const size_t index = spot.mid(8).toULong();
    if (index < hotSpots_.size()) OnHotSpotClick(hotSpots_[index].first);
  });
  latest = this;
  DoActivate();
  text_->setFocus();
}

ENewsDocument::~ENewsDocument() {
  if (latest == this) latest = nullptr;
}

void ENewsDocument::OnHotSpotClick(long position) {
  for (const HotSpot& spot : hotSpots_) {
    if (spot.first <= position && position <= spot.last) {
      if (IsWebAddress(spot.url)) Browse(QString::fromStdString(spot.url), false);
      return;
    }
  }
}

ENewsDocument* ENewsDocument::Latest() { return latest; }

void StartNewsCheck(std::function<void(bool)> done) {
  const std::string address = NewsURL();
  if (address.empty()) {
    AlertMessage(msg::kNewsAddressNotSet, PreferencesPath().c_str());
    if (done) done(false);
    return;
  }
  std::string ca;
  if (auto value = PreferenceGet(kCAFilePreference)) ca = *value;
  // The fetch runs on its own thread; the window is made back on the GUI thread.
  std::thread([address, ca, done] {
    EInternet page;
    page.webOnly = true;
    page.caFile = ca;
    page.stallSeconds = kNewsTimeoutSeconds;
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
      if (done) done(ok);
    });
  }).detach();
}

}  // namespace zota
