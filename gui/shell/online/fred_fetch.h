// FRED requests made for the browser windows: each runs on a thread of its own, so that the
// windows stay live while the service answers, and its reply, already scanned for one
// element, is handed back on the GUI thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "online/fred_request.h"

namespace zota {

struct FREDQuery {
  FREDRequest request = FREDRequest::kSources;
  std::string first, second;  // the request's arguments (see FREDAddress)
};

// An attribute to read from each element line, and the characters kept of its value.
struct FREDField {
  const char* name;
  size_t kept;
};

struct FREDReply {
  bool fetched = false;  // the page arrived
  std::vector<std::vector<std::string>> rows;  // per element line, the fields in order
};

// Sends the query with the user's key to the service of the preferences, on a worker thread.
// A transfer failure shows "Can't Open Page" with the key hidden; then done runs on the GUI
// thread with what was read.
void FREDFetch(const FREDQuery& query, const char* element, std::vector<FREDField> fields,
               std::function<void(FREDReply&)> done);

// Requests started whose done has not yet run.
int FREDFetchesPending();

}  // namespace zota
