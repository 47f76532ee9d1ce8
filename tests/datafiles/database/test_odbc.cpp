// Database queries end to end through the driver manager and the SQLite ODBC driver: column
// types, NULLs, dates, a large table summed alike by the database and by the reader, and a
// driver's error with its own words.
#include <gtest/gtest.h>

#include <cmath>

#include "../data_test_support.h"
#include "../../odbc_test_support.h"
#include "base/io_test_support.h"
#include "datafiles/database/odbc_source.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::CollectTarget;
using testing::MessageFile;

// Reads a query into the target through the registered reader, as DATA does.
void Query(const std::string& text, EDataTarget& target) {
  // The query text goes in through ExtraSpecs where ReadFile would set a unit, since the data
  // comes from a connection and not from an open file.
  std::unique_ptr<EBaseRead> reader = RequireReader(135);
  reader->ExtraSpecs(text.c_str());
  reader->organisation = 0;
  reader->blankMissing = TRUE;
  reader->Process(&target);
}

TEST(OdbcSource, ConnectionAttributesAreSplitFromTheQuery) {
  struct Case {
    const char* text;
    const char* connection;
    const char* statement;
  };
  // A semicolon inside braces does not end an attribute. The blank before the first attribute is
  // dropped, while the one before the statement stays. An attribute with no closing semicolon is
  // left in the statement, and so is the a=1 of a WHERE clause.
  const Case cases[] = {
      {"DSN=a;SELECT 1", "DSN=a;", "SELECT 1"},
      {" DRIVER={SQLite3;x};DATABASE=/t/d.db; select a=1 from t", "DRIVER={SQLite3;x};DATABASE=/t/d.db;",
       " select a=1 from t"},
      {"SELECT * FROM t WHERE a=1;", "", "SELECT * FROM t WHERE a=1;"},
      {"DSN=unclosed", "", "DSN=unclosed"},
  };
  for (const Case& c : cases) {
    std::string connection, statement;
    SplitConnection(c.text, connection, statement);
    EXPECT_EQ(connection, c.connection) << c.text;
    EXPECT_EQ(statement, c.statement) << c.text;
  }
}

TEST(OdbcSource, TypesNullsDatesAndALargeTable) {
  testing::OdbcScratch odbc;
  odbc.Run({"CREATE TABLE small(d DATE, x DOUBLE, n INTEGER, s VARCHAR(20))",
            "INSERT INTO small VALUES('2001-01-01', 1.5, 1, '1'), ('2001-01-02', NULL, 2, ' 2'),"
            " ('2001-01-03', -2.25, NULL, '3.5')",
            "CREATE TABLE big(i INTEGER, x DOUBLE)",
            "INSERT INTO big WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000)"
            " SELECT i, i * 0.001 - 7.5 FROM c"});
  CollectTarget small;
  Query("DSN=zotatest; SELECT d, x, n, s FROM small ORDER BY d", small);
  // The date column d is not delivered as a series: it becomes the calendar, and three consecutive
  // days give the per-week class.
  EXPECT_EQ(small.order, (std::vector<std::string>{"x", "n", "s"}));
  EXPECT_EQ(small.sourceDates["x"].dateClass, kCalendarPerWeek);
  EXPECT_EQ(small.series["x"][1], 1.5);
  EXPECT_TRUE(IsMissing(small.series["x"][2]));
  EXPECT_TRUE(IsMissing(small.series["n"][3]));
  EXPECT_EQ(small.series["s"][3], 3.5);  // a text column of numbers reads as numbers

  // By hand the sum is 0.001 * 5000050000 - 750000 = 4250050, so the relative tolerance below
  // allows about 0.004 for a different order of addition.
  const double databaseSum = odbc.Run({"SELECT SUM(x) FROM big"});
  CollectTarget big;
  Query("DSN=zotatest;SELECT i, x FROM big ORDER BY i", big);
  ASSERT_EQ(big.series["x"].size(), 100000u);
  double sum = 0;
  for (auto [entry, value] : big.series["x"]) sum += value;
  EXPECT_NEAR(sum, databaseSum, 1e-9 * std::fabs(databaseSum));
  EXPECT_EQ(big.series["i"][100000], 100000);
}

TEST(OdbcSource, DriverErrorsInTheDriversWords) {
  testing::OdbcScratch odbc;
  odbc.Run({"CREATE TABLE t(x DOUBLE)"});
  // The listing is matched against these texts, so they must stay installed while the cases run:
  // "## DATABASE:" comes from 1891 and "FORMAT=ODBC NEEDS" from 210.
  MessageFile texts("1891.DATABASE: %s\n210.%s NEEDS %s\n");
  struct Case {
    const char* query;
    int message;
    const char* shown;  // part of the listing
  };
  // The first two fail in the statement and the third at the connection. The last has no
  // connection attributes at all, which is a different message.
  const Case cases[] = {
      {"DSN=zotatest;SELEC x FROM t", 1891, "syntax error"},
      {"DSN=zotatest;SELECT y FROM t", 1891, "no such column"},
      {"DSN=nothere;SELECT 1", 1891, "## DATABASE:"},
      {"SELECT x FROM t", 210, "FORMAT=ODBC NEEDS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    CollectTarget target;
    CaptureOutput capture;
    // Cleared for each case, so that a number left by the one before cannot satisfy the check.
    ErrorCode = 0;
    try {
      Query(c.query, target);
      ADD_FAILURE() << "no error";
    } catch (int) {
    }
    EXPECT_EQ(ErrorCode, c.message);
    EXPECT_NE(capture.Text().find(c.shown), std::string::npos) << capture.Text();
    // An error must come before any series is announced to the target.
    EXPECT_TRUE(target.series.empty());
  }
}

}  // namespace
}  // namespace zota
