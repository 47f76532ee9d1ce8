// The series list's File > Export: its panel offers every export type in the data windows'
// order, and each type's file, written from two quarterly series of different ranges, reads
// back in batch with each value at its date.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "gui/framework/file_dialogs.h"
#include "lists_session_fixture.h"

namespace zota::testing {
namespace {

TEST_F(SessionLists, ExportOffersEveryTypeAndEachReadsBackDated) {
  Run("CALENDAR(Q) 1950:1\nALLOCATE 1952:4\nSET GDP 1950:1 1951:4 = 100+T\nSET UNEMP 1951:1 1952:4 = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  list->SelectRows({RowOf(list, "GDP"), RowOf(list, "UNEMP")});
  const struct {
    int type;
    const char* extension;
    const char* read;  // the batch DATA options
  } types[] = {
      {kFileTypeXLS, "xls", "XLS,ORG=COL"}, {kFileTypeXLSX, "xlsx", "XLSX,ORG=COL"},
      {kFileTypeZOT, "zot", "ZOTA"},        {kFileTypeWKS, "wks", "WKS,ORG=COL"},
      {kFileTypeCSV, "csv", "CSV,ORG=COL"}, {kFileTypeTSD, "tsd", "TSD,ORG=COL"},
      {kFileTypePRN, "prn", "PRN,ORG=COL"}, {kFileTypeTEX, "tex", nullptr},
      {kFileTypePOR, "por", "POR"},         {kFileTypeHTM, "html", nullptr},
      {kFileTypeDBF, "dbf", "DBF,ORG=COL"}, {kFileTypeDIF, "dif", "DIF,ORG=COL"},
      {kFileTypeRTF, "rtf", nullptr},
  };
  std::vector<int> offered, first;
  for (const auto& t : types) {
    const std::string path = TestFile("series_list_exports", std::string("out.") + t.extension);
    std::remove(path.c_str());
    // The panel's row of the type chosen, the file named with its extension.
    SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
      FILEDIALOGANSWER answer;
      offered.clear();
      for (const FILEDIALOGROW& row : request.rows) offered.push_back(row.type);
      for (size_t r = 0; r < request.rows.size(); ++r)
        if (request.rows[r].type == t.type) answer.row = int(r);
      answer.accepted = true;
      answer.path = QString::fromStdString(path);
      return answer;
    });
    EXPECT_TRUE(list->DoExport()) << t.extension;
    SetFileDialogRunner(nullptr);
    if (first.empty()) first = offered;
    EXPECT_EQ(TakeAlerts(), QStringList{}) << t.extension;
    ASSERT_FALSE(Slurp(path).empty()) << t.extension;
    if (t.read == nullptr) continue;  // presentation formats: nothing reads them
    const BatchRun run = RunInBatch(
        "series_list_export", "CALENDAR(Q) 1950:1\nALLOCATE 1952:4\nOPEN DATA \"" + path + "\"\nDATA(FORMAT=" +
                                  t.read + ") 1950:1 1952:4 GDP UNEMP\nDISPLAY \"AXIS\" GDP(1950:1) GDP(1951:4) "
                                           "%VALID(GDP(1952:1)) UNEMP(1951:1) UNEMP(1952:4) %VALID(UNEMP(1950:4))\n");
    EXPECT_EQ(run.status, 0) << t.extension << "\n" << run.listing;
    EXPECT_EQ(run.listing.find("##"), std::string::npos) << t.extension << "\n" << run.listing;
    EXPECT_NE(run.listing.find("AXIS 101.00000 108.00000 0.00000 5.00000 12.00000 0.00000"), std::string::npos)
        << t.extension << "\n" << run.listing;
  }
  // The rows in the data windows' order; the next panel opens on the type chosen last.
  std::vector<int> order;
  for (const auto& t : types) order.push_back(t.type);
  EXPECT_EQ(first, order);
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    offered.clear();
    for (const FILEDIALOGROW& row : request.rows) offered.push_back(row.type);
    return FILEDIALOGANSWER();
  });
  EXPECT_FALSE(list->DoExport());
  SetFileDialogRunner(nullptr);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), kFileTypeRTF);
}

}  // namespace
}  // namespace zota::testing
