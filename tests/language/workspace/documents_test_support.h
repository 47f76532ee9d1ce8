// Documents notices a test watches: each notice goes to the function while the object is
// installed (the console's, which does nothing, before and after).
#pragma once

#include <functional>

#include "language/workspace/symbol_table.h"

namespace zota::testing {

class WatchedDocuments : public DocumentWindows {
 public:
  explicit WatchedDocuments(std::function<void(short)> notice) : notice_(std::move(notice)) {
    InstallDocumentWindows(this);
  }
  ~WatchedDocuments() override { InstallDocumentWindows(nullptr); }
  WatchedDocuments(const WatchedDocuments&) = delete;
  WatchedDocuments& operator=(const WatchedDocuments&) = delete;
  void Notice(short code) override { notice_(code); }

 private:
  std::function<void(short)> notice_;
};

}  // namespace zota::testing
