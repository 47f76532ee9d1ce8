// The GUI thread's hand-offs: work waits in a locked queue that an object living on the GUI
// thread drains when told; a waiting caller is woken through a lock of its own.
#include "gui/framework/main_thread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace zota {

namespace {

// The work waiting for the GUI thread, first in first out, under a lock of its own: the thread
// checkers see every hand-off, and no object made on another thread is touched on this one
// but through the queue.
class WorkReceiver : public QObject {
  Q_OBJECT

 public:
  void Add(std::function<void()> work) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      waiting_.push_back(std::move(work));
    }
    QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
  }

  // Runs what waits, one at a time (a piece of work may run a loop of its own that drains).
  Q_INVOKABLE void Drain() {
    for (;;) {
      std::function<void()> work;
      {
        const std::lock_guard<std::mutex> hold(lock_);
        if (waiting_.empty()) return;
        work = std::move(waiting_.front());
        waiting_.pop_front();
      }
      work();
    }
  }

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> waiting_;
};

// The receiver, made on first use and handed to the GUI thread.
WorkReceiver* Receiver() {
  static std::once_flag made;
  static WorkReceiver* receiver = nullptr;
  std::call_once(made, [] {
    receiver = new WorkReceiver;
    receiver->moveToThread(QCoreApplication::instance()->thread());
  });
  return receiver;
}

void Post(std::function<void()> work) { Receiver()->Add(std::move(work)); }

}  // namespace

bool OnGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

namespace main_thread_detail {

void RunCarrying(const std::function<void()>& work) {
  struct Handoff {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::optional<int> thrown;
    std::exception_ptr other;
  };
  auto handoff = std::make_shared<Handoff>();
  Post([handoff, &work] {
    std::optional<int> thrown;
    std::exception_ptr other;
    try {
      work();
    } catch (int code) {
      thrown = code;
    } catch (...) {
      other = std::current_exception();
    }
    const std::lock_guard<std::mutex> hold(handoff->lock);
    handoff->thrown = thrown;
    handoff->other = other;
    handoff->done = true;
    handoff->finished.notify_one();
  });
  std::unique_lock<std::mutex> hold(handoff->lock);
  handoff->finished.wait(hold, [&] { return handoff->done; });
  if (handoff->thrown) throw *handoff->thrown;
  if (handoff->other) std::rethrow_exception(handoff->other);
}

}  // namespace main_thread_detail

void PostToMainThread(std::function<void()> work) {
  auto guarded = [work = std::move(work)] {
    try {
      work();
    } catch (...) {
    }
  };
  if (QCoreApplication::instance() == nullptr) {
    guarded();
    return;
  }
  Post(std::move(guarded));
}

}  // namespace zota

#include "main_thread.moc"
