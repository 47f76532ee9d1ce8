// The OECD Main Economic Indicators download: a mapping workbook from the download server
// lists the series to build; each dataflow it names is fetched once from the OECD SDMX
// service, with its codelist for the labels, and every mapping row gives one series per
// reporting area, written to native data files in the chosen folder. It runs on a thread
// of its own, shows its progress through the interface's progress functions, and stops at
// its own thread's stop flag. Its files replace an earlier run's only when it ends well: a
// stop or a failure leaves the folder as it was. One run at a time: its tables and files
// are its own, but two runs into one folder would write the same files.
#pragma once

#include <string>

#include "online/oecd_catalogue.h"

namespace zota {

struct OECDSettings {
  std::string directory;     // where the files go
  std::string sdmxBase;      // the SDMX service (https; http only on this machine)
  std::string downloadBase;  // the workbook and codelists (https, or a file:// folder)
  std::string caFile;        // certificate authorities to trust; empty: the system's
  OECDSizes sizes;
};

// The settings from the preferences OECDDIRECTORY, OECDBASE, DOWNLOADBASE and CAFILE.
OECDSettings OECDSettingsFromPreferences();

// One whole download on the calling thread. Everything it has to say goes to alerts.
// False when another run is under way (nothing is done).
bool OECDDownloadRun(const OECDSettings& settings);

// Starts OECDDownloadRun on a thread of its own and returns at once; false when a
// download is already running (the caller says so).
bool OECDDownloadStart(const OECDSettings& settings);
bool OECDDownloadBusy();
// Asks the running download to stop (it sets that thread's stop flag).
void OECDDownloadStop();

// Whether text may stand as a path segment of a request: letters, digits and "_.@-".
bool OECDSegmentValid(const std::string& text);

}  // namespace zota
