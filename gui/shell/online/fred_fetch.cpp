// Worker-thread FRED requests (see fred_fetch.h).
#include "gui/shell/online/fred_fetch.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "base/messages.h"
#include "base/preferences.h"
#include "base/thread.h"
#include "base/user_interface.h"
#include "datafiles/fred_key.h"
#include "gui/framework/main_thread.h"
#include "platform/internet.h"

namespace zota {

namespace {

constexpr size_t kLineSize = 4096;

std::atomic<int> pendingFetches{0};

// The thread function takes no argument: each thread started takes the oldest job.
std::mutex& JobsLock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::function<void()>>& Jobs() {
  static std::deque<std::function<void()>> jobs;
  return jobs;
}

void RunOneJob() {
  std::function<void()> job;
  {
    std::lock_guard<std::mutex> hold(JobsLock());
    if (Jobs().empty()) return;
    job = std::move(Jobs().front());
    Jobs().pop_front();
  }
  job();
}

void StartJob(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> hold(JobsLock());
    Jobs().push_back(std::move(job));
  }
  EThreadManager* registry = EThreadManager::Instance();
  if (registry == nullptr) {
    RunOneJob();
    return;
  }
  registry->CreateNewThread(RunOneJob, 0.5)->Go();
}

struct Work {
  FREDQuery query;
  std::string element, base, key;
  std::vector<FREDField> fields;
  std::function<void(FREDReply&)> done;
  FREDReply reply;
  std::string alert;
};

void Fetch(Work& work) {
  if (work.key.empty()) {
    // Nothing is sent without a key: the request would only earn the service's refusal.
    char text[kMessageSize];
    const std::string path = PreferencesPath();
    const MsgArg args[] = {MsgArg(path.c_str()), MsgArg(nullptr)};
    errorFormatMessage(msg::kFREDKeyNotSet, args, 1, text, sizeof text);
    work.alert = text;
    return;
  }
  EInternet internet;
  UseServiceRules(internet);
  const std::string address = FREDAddress(internet, work.base, work.query.request, work.query.first,
                                          work.query.second, work.key);
  if (!internet.OpenPage(address.c_str(), FALSE)) {
    work.alert = "Can't Open Page " + RedactedAddress(address) + "\n" + RedactedAddress(internet.FailureText());
    return;
  }
  // A reply cut short or not XML is refused as batch refuses it, not read as no elements.
  std::string problem;
  if (FREDReadReply(std::string_view(internet.page.data(), size_t(internet.pageLength)), work.element.c_str(),
                    [](const FREDAttributes&) {}, problem) == FREDReplyKind::kDamaged) {
    char text[kMessageSize];
    const std::string shown = RedactedAddress(address);
    const MsgArg args[] = {MsgArg(shown.c_str()), MsgArg(problem.c_str()), MsgArg(nullptr)};
    errorFormatMessage(msg::kFREDReplyDamaged, args, 2, text, sizeof text);
    work.alert = text;
    return;
  }
  work.reply.fetched = true;
  std::vector<char> line(kLineSize), value;
  while (internet.GetLine(line.data(), line.size()) != nullptr) {
    if (!FREDElementLine(line.data(), work.element.c_str())) continue;
    std::vector<std::string> row;
    for (const FREDField& field : work.fields) {
      value.assign(field.kept + 1, '\0');
      FREDAttribute(line.data(), field.name, value.data(), field.kept);
      row.emplace_back(value.data());
    }
    work.reply.rows.push_back(std::move(row));
  }
}

}  // namespace

void FREDFetch(const FREDQuery& query, const char* element, std::vector<FREDField> fields,
               std::function<void(FREDReply&)> done) {
  auto work = std::make_shared<Work>();
  work->query = query;
  work->element = element;
  work->fields = std::move(fields);
  work->done = std::move(done);
  // The preferences are read here, on the GUI thread; the worker gets copies.
  work->base = FREDBase();
  work->key = FREDKey();
  ++pendingFetches;
  StartJob([work] {
    Fetch(*work);
    PostToMainThread([work] {
      if (!work->alert.empty()) ShowAlert(work->alert.c_str());
      --pendingFetches;
      // Taken out so that what it holds (windows' busy marks) goes here, on the GUI thread,
      // whichever thread lets go of the work last.
      std::function<void(FREDReply&)> done = std::move(work->done);
      work->done = nullptr;
      done(work->reply);
    });
  });
}

int FREDFetchesPending() { return pendingFetches; }

}  // namespace zota
