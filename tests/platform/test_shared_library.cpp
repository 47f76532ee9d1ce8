// The libraries opened on first use: each table binds whole from the installed library, and
// a missing library or function leaves the table absent instead of half filled.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/curl_library.h"
#include "platform/matio_library.h"
#include "platform/odbc_library.h"
#include "platform/readstat_library.h"
#include "platform/shared_library.h"
#include "platform/xlsxwriter_library.h"

namespace zota {
namespace {

TEST(SharedLibrary, EveryTableBindsFromItsInstalledLibrary) {
  EXPECT_NE(CurlLibrary(), nullptr) << kCurlLibraryName;
  EXPECT_NE(MatioLibrary(), nullptr) << kMatioLibraryName;
  EXPECT_NE(OdbcLibrary(), nullptr) << kOdbcLibraryName;
  EXPECT_NE(ReadstatLibrary(), nullptr) << kReadstatLibraryName;
  EXPECT_NE(XlsxwriterLibrary(), nullptr) << kXlsxwriterLibraryName;
  // The same table every time, and its functions work.
  EXPECT_EQ(CurlLibrary(), CurlLibrary());
  ASSERT_NE(CurlLibrary(), nullptr);
  EXPECT_STREQ(CurlLibrary()->curl_easy_strerror(CURLE_OK), "No error");
}

double Cosine(double x) { return std::cos(x); }

TEST(SharedLibrary, MissingLibraryOrFunctionLeavesNoTable) {
  EXPECT_EQ(OpenSharedLibrary("libzota-no-such-library.so.0"), nullptr);
  EXPECT_EQ(SharedLibrarySymbol(nullptr, "cos"), nullptr);

  struct Table {
    double (*cos)(double) = nullptr;
    double (*no_such_function)(double) = nullptr;
  };
  auto fillWhole = [](void* library, Table& table) { return BindFunction(library, "cos", table.cos); };
  const Table* whole = LoadFunctionTable<Table>("libm.so.6", fillWhole);
  ASSERT_NE(whole, nullptr);
  EXPECT_DOUBLE_EQ(whole->cos(0.5), Cosine(0.5));

  auto fillMissing = [](void* library, Table& table) {
    bool bound = BindFunction(library, "cos", table.cos);
    bound = BindFunction(library, "zota_no_such_function", table.no_such_function) && bound;
    return bound;
  };
  EXPECT_EQ(LoadFunctionTable<Table>("libm.so.6", fillMissing), nullptr);
  EXPECT_EQ(LoadFunctionTable<Table>("libzota-no-such-library.so.0", fillWhole), nullptr);
}

}  // namespace
}  // namespace zota
