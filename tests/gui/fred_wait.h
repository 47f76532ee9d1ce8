// The online windows' wait: the event loop runs, deferred deletions included, until the
// condition holds.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

namespace zota::testing {

// False after ten seconds.
template <typename Done>
bool Until(Done done) {
  QDeadlineTimer until(10000);
  while (!done()) {
    if (until.hasExpired()) return false;
    QTest::qWait(10);
  }
  return true;
}

}  // namespace zota::testing
