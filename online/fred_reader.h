// DATA(FORMAT=FRED): the series reader whose "file" is the FRED web service. The requested
// names are the service's series ids; each costs two requests, its description (calendar,
// length, title) and its observations, which go straight to their entries. An id the
// service does not know is warning 1830; a request that fails, or a reply that is not
// whole, is an error that names its cause.
#pragma once

#include <string>
#include <vector>

#include "datafiles/reader.h"
#include "online/fred_request.h"
#include "platform/internet.h"

namespace zota {

class DataFRED : public ESeriesRead {
 public:
  static constexpr size_t kIdLength = 32;     // of a requested name, as sent

  const char* OptionName() override { return "FRED"; }
  const char* LongName() override { return "FRED on-line database"; }
  LOGICAL CanReadByRows() override { return FALSE; }

  void Initialize() override;
  LOGICAL NextSeries(DATAVARIABLE* variable) override;
  // Fetches the description and then the observations: a series the service does not
  // know is reported not found (warning 1830) and skipped, never read as NA.
  LOGICAL SeriesHeader(DATAVARIABLE* variable) override;
  void SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) override;
  LOGICAL NextColumn() override;

 protected:
  const char* CheckedName(const DATAVARIABLE&) override { return requested_.c_str(); }

 private:
  struct Description {
    char id[kIdLength + 1] = {};
    char start[16] = {}, end[16] = {};
    char frequency[3] = {};
  };
  // Sends the request; false, the page empty, when the service answered with its error
  // document. Any other failure is error 1870.
  bool Fetch(const std::string& address);
  // Reads the page as the service's XML (error 1873 when it is not well-formed).
  FREDReplyKind ReadReply(const std::string& address, const char* element,
                          const std::function<void(const FREDAttributes&)>& each);
  // FALSE after warning 1830 for name.
  LOGICAL NotFound(const std::string& name);
  // The one-series request: the id the service gives, the dates and frequency, and the
  // title as the series' comment.
  bool ReadDescription(const std::string& name, DATAVARIABLE* variable, Description& out);
  // The observations of entries 1..count (dated), or all in the reply's order (undated).
  bool ReadObservations(const char* id, long count, bool dated);

  EInternet internet_;
  std::string key_, base_;
  bool keyReported_ = false;
  std::string requested_;  // the name the target asked for, whole
  std::vector<double> values_;
  size_t next_ = 0;
};

// Registers the online readers with the reader registry (DATA's FORMAT=FRED); the
// programs call it once at start-up.
void InstallOnlineReaders();

}  // namespace zota
