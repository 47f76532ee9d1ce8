// The hook through which error recovery discards a graph whose recording an error
// interrupted. The graph library installs it when a graph is started; null until then.
#pragma once

namespace zota {

extern void (*DiscardUnfinishedGraphHandler)();

}  // namespace zota
