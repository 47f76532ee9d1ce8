// Objects the globals check must tell apart: a writable external and a writable file-local
// one (the fixture's list names only the second), a constant and a thread's own.
namespace zota {

int fixtureCounter = 0;

namespace {
int fixtureCache = 0;
}  // namespace

extern const int kFixtureLimit = 3;
thread_local int fixtureScratch = 0;

int FixtureTouch() {
  fixtureScratch += kFixtureLimit;
  fixtureCache += fixtureScratch;
  return ++fixtureCounter + fixtureCache;
}

}  // namespace zota
