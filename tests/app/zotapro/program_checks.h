// What program tests read back from a run: the values a listing shows after its tags, and
// the peers' reference values of a file of reference/ written as program text.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_paths.h"

namespace zota::testing {

// The numbers after each listing line that starts with "r_NAME", by NAME ("NA" is NaN).
inline std::map<std::string, std::vector<double>> Shown(const std::string& listing) {
  std::map<std::string, std::vector<double>> out;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, v;
    fields >> name;
    if (name.rfind("r_", 0) != 0) continue;
    std::vector<double> values;
    while (fields >> v) values.push_back(v == "NA" ? NAN : std::atof(v.c_str()));
    out[name.substr(2)] = values;
  }
  return out;
}

// The "name value" lines of tests/app/zotapro/reference/FILE, read once.
inline const std::map<std::string, double>& ReferenceValues(const std::string& file) {
  static std::map<std::string, std::map<std::string, double>> files;
  auto found = files.find(file);
  if (found != files.end()) return found->second;
  std::map<std::string, double>& refs = files[file];
  std::ifstream in(zota::TestSourceDir() + "/tests/app/zotapro/reference/" + file);
  std::string name;
  double value = 0;
  while (in >> name >> value) refs[name] = value;
  return refs;
}

// A reference value as program text, every digit kept.
inline std::string ReferenceText(const std::string& file, const std::string& name) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", ReferenceValues(file).at(name));
  return text;
}

// |x - reference| within a relative tolerance, as a condition of the language.
inline std::string NearReference(const std::string& file, const std::string& x, const std::string& name,
                                 const char* relative) {
  const std::string r = ReferenceText(file, name);
  return "ABS(" + x + "-(" + r + "))<" + relative + "*ABS(" + r + ")";
}

}  // namespace zota::testing
