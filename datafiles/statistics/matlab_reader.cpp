// The .mat reader. The library reads only named files (version 7.3 files are HDF5 files),
// so the unit's bytes are copied into a private temporary file that only this user can
// read, removed when the reader goes.
#include "datafiles/statistics/matlab_reader.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/messages.h"
#include "base/types.h"
#include "datafiles/library_missing.h"
#include "platform/matio_library.h"

namespace zota {

namespace {

// The library, opened by the first read, which checks that it is there.
const MatioFunctions& Matio() { return *MatioLibrary(); }

// The library's own messages go nowhere: its failures become numbered messages here.
void QuietLog(int, char*) {}

struct MatFile {
  mat_t* file;
  explicit MatFile(const std::string& path) : file(Matio().Mat_Open(path.c_str(), MAT_ACC_RDONLY)) {}
  ~MatFile() {
    if (file != nullptr) Matio().Mat_Close(file);
  }
};

struct MatVariable {
  matvar_t* variable;
  explicit MatVariable(matvar_t* v) : variable(v) {}
  ~MatVariable() {
    if (variable != nullptr) Matio().Mat_VarFree(variable);
  }
};

template <typename T>
void Fill(const void* data, size_t count, std::vector<double, UninitialisedAllocator<double>>& column) {
  const T* values = static_cast<const T*>(data);
  for (size_t k = 0; k < count; ++k) column[k] = double(values[k]);
}

bool RealNumeric(const matvar_t* v) {
  if (v->isComplex || v->rank != 2) return false;
  switch (v->class_type) {
    case MAT_C_DOUBLE: case MAT_C_SINGLE: case MAT_C_INT8: case MAT_C_UINT8: case MAT_C_INT16:
    case MAT_C_UINT16: case MAT_C_INT32: case MAT_C_UINT32: case MAT_C_INT64: case MAT_C_UINT64:
      return true;
    default:
      return false;
  }
}

}  // namespace

DataMAT::~DataMAT() {
  if (!path_.empty()) unlink(path_.c_str());
}

namespace {

// Whether every top-level element of a version-5 file lies whole within its bytes: the
// library fills a cut array with zeros instead of refusing it.
bool ElementsComplete(const std::string& bytes) {
  const bool swapped = bytes[126] == 'M';  // "MI": written big-endian
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const uint32_t b = static_cast<unsigned char>(bytes[at + size_t(swapped ? k : 3 - k)]);
      v = (v << 8) | b;
    }
    return v;
  };
  constexpr uint32_t kCompressed = 15;
  size_t at = 128;
  while (at + 8 <= bytes.size()) {
    const uint32_t type = word(at), size = word(at + 4);
    size_t next = at + 8 + size_t(size);
    if (type != kCompressed) next = (next + 7) / 8 * 8;  // uncompressed elements are padded
    if (at + 8 + size_t(size) > bytes.size()) return false;
    at = next;
  }
  return at >= bytes.size();
}

}  // namespace

LOGICAL DataMAT::Header() {
  if (!path_.empty()) return TRUE;
  if (MatioLibrary() == nullptr) LibraryMissing("MAT", kMatioLibraryName);
  static std::once_flag quiet;
  std::call_once(quiet, [] { Matio().Mat_LogInitFunc("zota", QuietLog); });
  const std::string bytes = ReadAllBytes(unit);
  // Versions 5 and 7.3 open with a 128-byte text header; the library would take anything
  // else for the headerless version 4.
  if (bytes.size() < 128 || bytes.compare(0, 6, "MATLAB") != 0)
    error(msg::kForeignFileUnreadable, "MAT", "it is not a data file of versions 5 or 7.3");
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || *folder == '\0') folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  std::string pattern = std::string(folder) + "/zota-mat-XXXXXX";
  const int descriptor = mkstemp(pattern.data());  // a new file readable by this user only
  if (descriptor < 0) error(msg::kCannotOpenFile, pattern.c_str());
  path_ = pattern;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += size_t(n);
  }
  close(descriptor);
  if (written != bytes.size()) error(msg::kCannotOpenFile, path_.c_str());

  MatFile mat(path_);
  const int version = mat.file != nullptr ? Matio().Mat_GetVersion(mat.file) : 0;
  if (version != MAT_FT_MAT5 && version != MAT_FT_MAT73)
    error(msg::kForeignFileUnreadable, "MAT", "it is not a data file of versions 5 or 7.3");
  if (version == MAT_FT_MAT5 && !ElementsComplete(bytes))
    error(msg::kForeignFileUnreadable, "MAT", "it ends before the end of its data");
  sheetNames.clear();
  for (;;) {
    MatVariable v(Matio().Mat_VarReadNextInfo(mat.file));
    if (v.variable == nullptr) break;
    if (v.variable->name != nullptr) sheetNames.emplace_back(v.variable->name);
  }
  // A version-5 file with bytes after its header but no array to list is cut or damaged.
  if (sheetNames.empty() && version == MAT_FT_MAT5 && bytes.size() > 128)
    error(msg::kDamagedForeignFile, "MAT", "no array can be read from it");
  return TRUE;
}

LOGICAL DataMAT::SheetFind() {
  for (size_t i = 0; i < sheetNames.size(); ++i) {
    if (sheetNames[i] == sheetName) return SheetReload(long(i));
  }
  return FALSE;
}

LOGICAL DataMAT::SheetReload(long index) {
  if (index < 0 || size_t(index) >= sheetNames.size()) return FALSE;
  current_ = index;
  imported_ = false;
  return TRUE;
}

void DataMAT::ImportToTable() {
  Header();
  table.Clear();
  if (current_ < 0 && sheetFlag && !sheetName.empty() && !SheetFind())
    error(msg::kArrayNotFound, sheetName.c_str());
  MatFile mat(path_);
  if (mat.file == nullptr) error(msg::kForeignFileUnreadable, "MAT", "it is not a data file of versions 5 or 7.3");
  std::string name;
  if (current_ >= 0) {
    name = sheetNames[size_t(current_)];
  } else {
    // Without a name, the first array that can be read as numbers.
    for (const std::string& candidate : sheetNames) {
      MatVariable info(Matio().Mat_VarReadInfo(mat.file, candidate.c_str()));
      if (info.variable != nullptr && RealNumeric(info.variable)) {
        name = candidate;
        break;
      }
    }
    if (name.empty()) return;
  }
  MatVariable v(Matio().Mat_VarRead(mat.file, name.c_str()));
  if (v.variable == nullptr) error(msg::kForeignFileUnreadable, "MAT", ("the array " + name + " cannot be read").c_str());
  const matvar_t* m = v.variable;
  if (!RealNumeric(m))
    error(msg::kForeignFileUnreadable, "MAT", ("the array " + name + " is not a real numeric matrix").c_str());
  const size_t rows = m->dims[0], columns = m->dims[1];
  const size_t count = rows * columns;
  if (count == 0) return;
  if (m->data == nullptr || (columns != 0 && count / columns != rows) ||
      size_t(m->nbytes) < count * size_t(m->data_size))
    error(msg::kDamagedForeignFile, "MAT", ("the array " + name + " is shorter than its size").c_str());
  // The file stores columns one after the other; the table stores rows.
  std::vector<double, UninitialisedAllocator<double>> byColumn(count);
  switch (m->class_type) {
    case MAT_C_DOUBLE: Fill<double>(m->data, count, byColumn); break;
    case MAT_C_SINGLE: Fill<float>(m->data, count, byColumn); break;
    case MAT_C_INT8: Fill<int8_t>(m->data, count, byColumn); break;
    case MAT_C_UINT8: Fill<uint8_t>(m->data, count, byColumn); break;
    case MAT_C_INT16: Fill<int16_t>(m->data, count, byColumn); break;
    case MAT_C_UINT16: Fill<uint16_t>(m->data, count, byColumn); break;
    case MAT_C_INT32: Fill<int32_t>(m->data, count, byColumn); break;
    case MAT_C_UINT32: Fill<uint32_t>(m->data, count, byColumn); break;
    case MAT_C_INT64: Fill<int64_t>(m->data, count, byColumn); break;
    case MAT_C_UINT64: Fill<uint64_t>(m->data, count, byColumn); break;
    default: break;
  }
  table.rows = long(rows);
  table.columns = long(columns);
  table.cells.resize(count);
  for (size_t j = 0; j < columns; ++j) {
    for (size_t i = 0; i < rows; ++i) {
      const double x = byColumn[j * rows + i];
      // The file's not-a-number is the program's missing value.
      table.cells[i * columns + j] = x == x ? x : missing;
    }
  }
}

}  // namespace zota
