// The one road from any thread to the GUI thread. Widgets, menus and dialogs live on the
// thread that made the QApplication; work for them from another thread runs there while the
// caller waits, and comes back with its result, or with the int it threw, re-thrown in the
// caller. The GUI thread itself runs the work at once. The GUI thread never waits on another
// thread, so the wait cannot close a circle.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zota {

// True on the thread that owns the QApplication (and when there is none yet).
bool OnGuiThread();

namespace main_thread_detail {
// Runs the work on the GUI thread and waits; an int or other exception it throws there is
// caught there and thrown again here.
void RunCarrying(const std::function<void()>& work);
}  // namespace main_thread_detail

// Runs work on the GUI thread and returns what it returned. An int it throws (an abort, an
// error already shown) is thrown again here, on the calling thread; nothing crosses Qt's
// call machinery as an exception.
template <typename Work>
auto OnMainThread(Work&& work) -> std::invoke_result_t<Work&> {
  using Result = std::invoke_result_t<Work&>;
  if (OnGuiThread()) return work();
  if constexpr (std::is_void_v<Result>) {
    main_thread_detail::RunCarrying(std::ref(work));
  } else {
    std::optional<Result> result;
    main_thread_detail::RunCarrying([&] { result.emplace(work()); });
    return std::move(*result);
  }
}

// Queues work for the GUI thread without waiting (output, titles, stop requests). An int or
// other exception it throws is dropped there.
void PostToMainThread(std::function<void()> work);

// Runs work inside a Qt event handler or signal, which nothing may leave as an exception: an
// abort (an int, its error already shown) ends the action there.
template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (...) {
  }
}

}  // namespace zota
