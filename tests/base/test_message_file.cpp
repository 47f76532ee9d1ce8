// The message file shipped with the program: every line has the strict shape the look-up
// needs, every number raised has a text, and every text's conversions fit the arguments its
// raisers pass (a text that mismatched them would print "?" or lose arguments).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/messages.h"
#include "platform/resources.h"
#include "io_test_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

// The arguments each number is raised with: s text, i integer, f real, c character.
// Numbers raised with different lists in different places use the list of the base
// library's raisers (or of most raisers); the texts are written to read well with each.
const std::map<int, std::string> kArgumentKinds = {
    {101, "ss"}, {102, "c"}, {103, ""}, {104, ""}, {105, ""}, {107, ""}, {108, "s"}, {109, "s"},
    {110, ""}, {111, "s"}, {112, ""}, {113, "s"}, {114, ""}, {115, ""}, {116, ""}, {117, ""},
    {118, ""}, {119, ""}, {120, "s"}, {121, "s"}, {122, "ss"}, {123, "s"}, {124, ""}, {125, "ss"}, {126, ""},
    {127, ""}, {128, "s"}, {129, ""}, {130, ""}, {132, ""}, {133, ""}, {135, ""}, {134, ""}, {136, "iii"}, {201, ""},
    {202, ""}, {203, "s"}, {204, "s"}, {205, "s"}, {206, ""}, {207, "ss"}, {208, "s"},
    {209, "ss"}, {210, "ss"}, {301, "s"}, {302, ""}, {303, "s"}, {304, "s"}, {305, "s"}, {306, "s"}, {307, ""}, {402, ""}, {403, "ss"},
    {404, "ss"}, {405, "ss"}, {501, ""}, {502, ""}, {503, "ii"}, {504, "i"}, {505, "siis"},
    {506, ""}, {508, ""}, {509, "ii"}, {510, ""}, {511, "i"}, {513, ""}, {514, "ss"}, {601, "s"},
    {602, "iiiis"}, {603, "iiss"}, {604, "s"}, {605, "iiii"}, {607, "ss"}, {608, "s"}, {609, ""},
    {610, ""}, {611, ""}, {612, ""}, {613, ""}, {614, ""}, {615, ""}, {617, "siis"}, {618, ""}, {619, "sss"},
    {701, ""}, {702, "si"}, {703, "ii"}, {704, ""}, {705, ""}, {706, ""}, {707, "ii"}, {801, "i"},
    {802, ""}, {803, "s"}, {804, "s"}, {805, "ss"}, {806, "ss"}, {807, "ss"}, {808, ""},
    {809, "i"}, {810, "s"}, {811, ""}, {902, ""}, {903, "s"}, {904, ""}, {905, "s"}, {906, "s"},
    {907, ""}, {908, ""}, {909, "ii"}, {910, ""}, {911, "s"}, {1001, ""}, {1002, ""}, {1003, ""},
    {1004, ""}, {1005, ""}, {1006, ""}, {1007, ""}, {1008, "s"}, {1009, "s"}, {1010, ""},
    {1011, "s"}, {1012, ""}, {1013, ""}, {1014, ""}, {1015, ""}, {1016, ""}, {1017, ""},
    {1018, "s"}, {1019, "s"}, {1020, "s"}, {1021, "s"}, {1022, "s"}, {1023, "ss"}, {1024, "s"}, {1025, "s"}, {1026, ""}, {1027, ""}, {1028, "si"}, {1029, "i"}, {1030, "ss"}, {1031, "s"},
    {1101, "s"}, {1102, ""}, {1104, ""}, {1105, "ii"}, {1106, "sii"}, {1107, ""}, {1108, "ii"},
    {1109, ""}, {1110, "i"}, {1111, ""}, {1114, ""}, {1115, "ii"}, {1116, "i"}, {1201, ""},
    {1202, ""}, {1203, "i"}, {1204, "s"}, {1205, ""}, {1206, ""}, {1207, ""}, {1208, ""},
    {1209, ""}, {1210, ""}, {1211, "ii"}, {1212, ""}, {1213, "ii"}, {1214, ""}, {1216, ""},
    {1217, ""}, {1220, ""}, {1221, ""}, {1223, "ss"}, {1224, "s"}, {1225, "ss"}, {1226, "ii"},
    {1227, ""}, {1301, "iis"}, {1302, ""}, {1303, ""}, {1304, ""}, {1305, "sisi"}, {1306, "ii"}, {1307, ""},
    {1308, "i"}, {1309, ""}, {1310, "i"}, {1311, "s"}, {1312, ""}, {1313, ""}, {1314, "if"}, {1315, ""},
    {1316, ""}, {1317, ""}, {1318, "s"}, {1319, "ssi"}, {1320, ""}, {1401, ""}, {1402, ""}, {1403, "s"},
    {1404, "s"}, {1405, "s"}, {1406, "sis"}, {1407, ""}, {1408, ""}, {1409, "ii"}, {1410, "i"},
    {1411, "ii"}, {1412, "i"}, {1413, "i"}, {1415, "ss"}, {1416, ""}, {1417, ""}, {1418, ""},
    {1419, "i"}, {1420, "s"}, {1421, "ii"}, {1422, "s"}, {1501, "sfff"}, {1502, "sfs"},
    {1503, ""}, {1504, "f"}, {1505, "ssf"}, {1506, ""}, {1507, ""}, {1511, ""}, {1512, ""}, {1513, ""}, {1516, "ii"}, {1517, ""},
    {1601, ""}, {1602, ""}, {1603, ""}, {1604, ""}, {1605, ""}, {1606, ""}, {1701, ""},
    {1702, ""}, {1703, ""}, {1704, ""}, {1705, ""}, {1802, "ss"}, {1803, "s"}, {1804, "s"},
    {1805, "ss"}, {1806, "ss"}, {1807, "ss"}, {1808, "ss"}, {1822, ""}, {1824, "i"}, {1825, "s"}, {1826, ""}, {1827, ""},
    {1828, ""}, {1829, ""}, {1830, "s"}, {1831, "s"}, {1832, "i"}, {1833, "sff"}, {1835, "ss"}, {1836, "s"},
    {1837, ""}, {1838, ""}, {1839, "i"}, {1840, "ss"}, {1841, "s"}, {1843, "s"}, {1845, "s"},
    {1846, ""}, {1847, "ss"}, {1848, "s"}, {1849, "s"}, {1851, "s"}, {1852, "s"}, {1853, "s"},
    {1854, "s"}, {1855, "s"}, {1856, "s"}, {1857, "ss"}, {1858, "sss"}, {1859, "sss"},
    {1860, "ss"}, {1861, ""}, {1870, "ss"}, {1880, "ss"}, {1881, "ss"}, {1882, "s"},
    {1866, "ss"}, {1867, "s"}, {1868, "s"}, {1871, "s"}, {1872, "ss"}, {1873, "ss"}, {1874, "isss"}, {1875, "iss"},
    {1890, "ss"}, {1891, "s"}, {1892, "ss"}, {1893, "ss"}, {1894, "s"}, {1895, "ss"},
    {1896, "s"}, {1897, "ss"}, {1898, "ss"}, {1899, "s"}, {1900, "s"}, {1901, "ss"}, {1902, "iss"}, {1903, "iss"}, {1911, "s"}, {1912, ""}, {1920, "s"}, {1921, "s"},
    {1930, "is"}, {1931, "s"}, {1940, "ss"}, {1944, ""}, {1945, "s"}, {1946, "is"},
    {1947, "s"}, {1948, "ii"}, {1949, "sf"},
    {1950, "i"}, {1951, "si"}, {1960, "if"}, {1965, "ss"}, {1966, "s"}, {1967, "ss"},
    {1975, "i"}, {1976, "f"}, {1980, "ii"}, {1981, "s"}, {1982, "siii"}, {1983, "s"},
    {1984, "iis"}, {1985, "iii"}, {1986, "ii"}, {1987, ""}, {1988, "ss"}, {1989, "iss"},
    {1990, "s"}, {1991, "sss"}, {1992, "ss"}, {1994, "i"}, {1995, "si"}, {1996, "ss"}, {3101, ""},
    {3102, ""}, {3103, ""},
};

// The shape check and the formatting check both go through this path, so they read the same file.
std::string ResourceFile() { return zota::TestResourceDir() + "/zotaerrs.msg"; }

// Walks the raw lines itself instead of going through the look-up, which would stop quietly at a
// misshapen line and hide whatever follows. The shape checks are fatal because each relies on the
// ones before it; the duplicate check is not, so one run reports every repeated number.
TEST(MessageFileShipped, EveryLineIsANumberAndAText) {
  std::ifstream in(ResourceFile());
  ASSERT_TRUE(in.good()) << ResourceFile();
  std::set<int> seen;
  std::string line;
  int lineNumber = 0;
  // getline drops the newline and puts no limit on the length, so the tests below see the whole
  // line.
  while (std::getline(in, line)) {
    ++lineNumber;
    // The first dot ends the number, so a text may hold more dots: "12.Use 1.5" splits at index 2.
    size_t dot = line.find('.');
    ASSERT_NE(dot, std::string::npos) << "line " << lineNumber;
    // A line such as ".Text" would pass the digit check below, where both sides are 0, and then
    // make stoi throw on an empty string.
    ASSERT_GT(dot, 0u) << "line " << lineNumber;
    // The two positions agree only when everything before the dot is a digit. "12.Text" gives 2
    // and 2, while "x.Text" gives 0 and 1. A minus sign is refused too ("-3.Text" gives 0 and 2),
    // although the look-up itself accepts negative numbers.
    ASSERT_EQ(line.find_first_not_of("0123456789"), dot) << "line " << lineNumber;
    // For "12." the size is 3 and dot + 1 is 3, so the line fails. An empty text ends the
    // look-up's search, which would leave every later number unassigned.
    ASSERT_GT(line.size(), dot + 1) << "line " << lineNumber;
    // A file saved with CR LF line ends keeps the CR here. The line is known not to be empty by
    // now, so back() has a character to return.
    ASSERT_NE(line.back(), '\r') << "line " << lineNumber;
    ASSERT_LT(line.size(), 512u) << "line " << lineNumber;
    // With only digits left, stoi can throw only for a number too large for an int.
    int number = std::stoi(line.substr(0, dot));
    // insert reports false in second when the number is already present. The look-up takes the
    // first match, so a second text for a number would never be shown.
    EXPECT_TRUE(seen.insert(number).second) << "number " << number << " twice";
  }
  std::set<int> expected;
  for (const auto& [number, kinds] : kArgumentKinds) expected.insert(number);
  // Comparing whole sets works in both directions: a text without a table entry fails, and so does
  // a table entry without a text. Adding or removing a message therefore means changing the file
  // and the table together.
  EXPECT_EQ(seen, expected);
}

// Builds one argument per letter in the same order, so "siis" becomes "TEXT", 42, 42, "TEXT". The
// type of each literal selects how MsgArg is built, so 2.5 must stay a double and the quote a
// char.
std::vector<MsgArg> SampleArguments(const std::string& kinds) {
  std::vector<MsgArg> args;
  for (char kind : kinds) {
    switch (kind) {
      case 's':
        args.emplace_back("TEXT");
        break;
      case 'f':
        args.emplace_back(2.5);
        break;
      case 'c':
        args.emplace_back('"');
        break;
      // Takes 'i', and also any letter not listed above, so a mistyped kind in the table is tried
      // as an integer.
      default:
        args.emplace_back(42);
        break;
    }
  }
  return args;
}

// The three checks catch different failures: misses counts conversions without a fitting argument,
// a remaining percent sign is a conversion shown as written, and "Unassigned" means that no text
// was found. The second check also means that no shipped text may print a percent sign of its own.
TEST(MessageFileShipped, ConversionsFitTheRaisersArguments) {
  // Fatal, because without the file every number below would fail for the same reason.
  ASSERT_TRUE(errorOpenFile(ResourceFile().c_str()));
  for (const auto& [number, kinds] : kArgumentKinds) {
    std::vector<MsgArg> args = SampleArguments(kinds);
    char text[kMessageSize];
    // For an empty kinds string the count is 0 and data() may be null, so the pointer must not be
    // read then. The table's numbers all fit in a short.
    int misses = errorFormatMessage(short(number), args.data(), int(args.size()), text,
                                    sizeof text);
    EXPECT_EQ(misses, 0) << number << ": " << text;
    EXPECT_EQ(std::string(text).find('%'), std::string::npos) << number << ": " << text;
    EXPECT_EQ(std::string(text).find("Unassigned"), std::string::npos) << number;
  }
  // The chosen file outlives each call, as errorFormatMessage is given no path. Only non-fatal
  // checks stand in the loop, so this line is reached even when some numbers fail.
  errorOpenFile(nullptr);
}

// The resource path is shared by the whole process, so it is saved first and put back last, with
// only non-fatal checks between.
TEST(MessageFileShipped, BareNameIsLookedUpInTheResourceFolder) {
  std::string saved = ResourcePath();
  SetResourcePath(zota::TestResourceDir());
  EXPECT_TRUE(errorOpenFile("zotaerrs.msg"));
  char text[kMessageSize];
  EXPECT_TRUE(MessageLookup(1804, text, sizeof text));
  testing::ScratchFolder empty;
  SetResourcePath(empty.Path());
  EXPECT_FALSE(errorOpenFile("zotaerrs.msg"));
  // The same number was found a moment ago, so this shows that a failed open does not leave the
  // earlier file answering look-ups.
  EXPECT_FALSE(MessageLookup(1804, text, sizeof text));
  SetResourcePath(saved);
}

}  // namespace
}  // namespace zota
