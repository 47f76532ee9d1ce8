// The GUI thread's hand-offs over Qt's queued calls.
#include "gui/framework/main_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <optional>

namespace zota {

bool OnGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

namespace main_thread_detail {

void RunCarrying(const std::function<void()>& work) {
  std::optional<int> thrown;
  std::exception_ptr other;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        try {
          work();
        } catch (int code) {
          thrown = code;
        } catch (...) {
          other = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (thrown) throw *thrown;
  if (other) std::rethrow_exception(other);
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
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(guarded), Qt::QueuedConnection);
}

}  // namespace zota
