// The preferences the online data clients read: the services' addresses, the certificate
// authorities to trust and the OECD download's folder. Every address is a setting, so a
// test points the clients at a server on this machine.
#pragma once

#include <string>

namespace zota {

inline constexpr const char kFREDBaseKey[] = "FREDBASE";          // FRED's https address
inline constexpr const char kOECDBaseKey[] = "OECDBASE";          // the OECD SDMX service
inline constexpr const char kDownloadBaseKey[] = "DOWNLOADBASE";  // mapping workbook, codelists
inline constexpr const char kCAFileKey[] = "CAFILE";              // PEM file; empty: the system's
inline constexpr const char kOECDDirectoryKey[] = "OECDDIRECTORY";  // where the OECD files go

// The preference's value, or its default when it is absent or empty: the services' public
// https addresses, the download server's local copy under the program's resources
// (file://.../share/zota/oecd), and the empty text for the others.
std::string OnlineSetting(const char* key);

}  // namespace zota
