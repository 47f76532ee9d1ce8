// Regressor labels and the compact regressor listing.
#include "reports/regressor_labels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Names regressors and lists them compactly, folded to this width when printed. RegressorLabels
// fills an array by calling RegressorLabel per entry, while RegressionVariablesPrint takes the
// whole listing from RegressionVariablesText and puts it out line by line.
constexpr long kListingWidth = 79;

}  // namespace

void RegressorLabel(const VARLAG& regressor, char (&label)[kRegressorLabelBytes]) {
  const char* name = SeriesNameOf(regressor.series);
  if (regressor.lag != 0) {
    std::snprintf(label, sizeof label, "%s{%ld}", name, long(regressor.lag));
  } else {
    std::snprintf(label, sizeof label, "%s", name);
  }
}

REGLABEL* RegressorLabels(const VARLAG* table, long n, REGLABEL* labels) {
  if (labels == nullptr) {
    // At least one element is requested, so an empty table does not ask for a zero-sized block.
    labels = static_cast<REGLABEL*>(
        EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(REGLABEL)));
    if (labels == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(REGLABEL)));
  }
  for (long i = 0; i < n; ++i) RegressorLabel(table[i], labels[i]);
  return labels;
}

std::string RegressionVariablesText(const VARLAG* table, long n, long width) {
  // Series in the order they first appear, each with its lags.
  std::vector<std::pair<const SERIES*, std::vector<long>>> groups;
  for (long i = 0; i < n; ++i) {
    auto at = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.first == table[i].series; });
    if (at == groups.end()) {
      groups.push_back({table[i].series, {}});
      // push_back may have moved the groups, so the iterator is taken afresh.
      at = groups.end() - 1;
    }
    at->second.push_back(long(table[i].lag));
  }
  std::string out, line;
  for (auto& [series, lags] : groups) {
    // The run search below needs ascending lags without repeats, as it looks for neighbours that
    // differ by exactly 1.
    std::sort(lags.begin(), lags.end());
    lags.erase(std::unique(lags.begin(), lags.end()), lags.end());
    std::string item = SeriesNameOf(series);
    // A lone lag 0 shows the bare name, but lag 0 among others is written out: 0 and 1 give "{0 to
    // 1}".
    if (!(lags.size() == 1 && lags[0] == 0)) {
      item += '{';
      for (size_t k = 0; k < lags.size();) {
        // e stretches to the end of the run that starts at k. Lags 1, 2, 3, 6 give "1 to 3" with e
        // at 2, then k is 3 and ",6" follows.
        size_t e = k;
        while (e + 1 < lags.size() && lags[e + 1] == lags[e] + 1) ++e;
        if (k > 0) item += ',';
        item += std::to_string(lags[k]);
        if (e > k) item += " to " + std::to_string(lags[e]);
        k = e + 1;
      }
      item += '}';
    }
    // The extra 1 is the separating blank. An item wider than the width is not split but gets a
    // line to itself.
    if (!line.empty() && long(line.size() + 1 + item.size()) > width) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += item;
  }
  out += line + "\n";
  return out;
}

void RegressionVariablesPrint(const VARLAG* table, long n) {
  const std::string text = RegressionVariablesText(table, n, kListingWidth);
  size_t from = 0;
  while (from < text.size()) {
    // The text always ends with a newline, so the search succeeds on every pass.
    const size_t end = text.find('\n', from);
    fmtOutput("%s\n", text.substr(from, end - from).c_str());
    from = end + 1;
  }
}

}  // namespace zota
