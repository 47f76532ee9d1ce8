// EDIT and what its editor windows ask of the data file being edited. The windows live on
// the desktop's thread; each function here runs on the interpreter thread (a window queues
// it there, to run between two instructions or while the program waits) and finds the file
// and the series by name when it runs, so a window never holds a pointer into the file. A
// file that is no longer the one being edited (QUIT, another DEDIT) is not touched.
#pragma once

#include <string>
#include <vector>

#include "base/dateinfo.h"

namespace zota {

// EDIT: the named series, or one the user picks, each in its own editor window (error 1829
// with no file being edited); its switch holds the program until the windows are gone.
void EditInstruction();

// A copy of one series of the file, its calendar owning its own day map.
struct DeditSeriesCopy {
  bool found = false;
  int code = 0;  // the message number when its values could not be read
  std::string name;
  DATEINFO dates;
  std::vector<double> map;
  std::vector<double> values;
  DeditSeriesCopy() = default;
  DeditSeriesCopy(const DeditSeriesCopy& other) { *this = other; }
  DeditSeriesCopy& operator=(const DeditSeriesCopy& other);
  // Takes a calendar, copying its day map.
  void SetDates(const DATEINFO& from);
};

// The series of that name on the file named fileName; found stays false when there is no
// such series or the file is not the one being edited.
DeditSeriesCopy DeditSeriesFetch(const std::string& fileName, const std::string& name);
// A series that is not on the file yet, with no values, appended to the file's list under
// the upper-cased name; FALSE when the name is taken or the file is not being edited.
bool DeditSeriesAdd(const std::string& fileName, const std::string& name, const DATEINFO& dates);
// The edited values of a series, its calendar starting at the first of them: kept in memory
// and marked changed until SAVE writes the file. FALSE when the series or the file is gone.
bool DeditSeriesStore(const std::string& fileName, const std::string& name, const DATEINFO& dates,
                      const std::vector<double>& values);
// Lets go of a series DeditSeriesAdd made when nothing was ever stored into it.
void DeditSeriesDropUnsaved(const std::string& fileName, const std::string& name);
// A window a waiting EDIT opened has gone: the program waits for one window fewer.
void EditWaitRelease();
// Whether the file named fileName is still the one being edited (QUIT and another DEDIT let
// go of it).
bool DeditFileIsEdited(const std::string& fileName);
// The documents notice QUIT sends once it has abandoned the file: its editor windows go.
constexpr short kEditedFileQuitNotice = 1031;

}  // namespace zota
