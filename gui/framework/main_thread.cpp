// The GUI thread's hand-offs over Qt's queued calls.
#include "gui/framework/main_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zota {

bool OnGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

namespace main_thread_detail {

void RunBlocking(std::function<void()> work) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work),
                            Qt::BlockingQueuedConnection);
}

void Post(std::function<void()> work) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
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
  main_thread_detail::Post(std::move(guarded));
}

}  // namespace zota
