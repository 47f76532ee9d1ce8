// Where the formatted-output engine takes its arguments from: a C variable argument list
// (formats written in the code) or a typed list (message texts read from the message file,
// whose conversions the program cannot trust to match what the raiser passed).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <type_traits>

namespace zota {

// One argument of a numbered message, with its kind recorded so that a text whose
// conversion does not fit prints "?" instead of reading the wrong type.
struct MsgArg {
  enum Kind : uint8_t { kText, kInteger, kReal, kPointer };
  Kind kind;
  union {
    const char* text;
    int64_t integer;
    double real;
    const void* pointer;
  };

  MsgArg(const char* s) : kind(kText), text(s) {}
  MsgArg(const std::string& s) : kind(kText), text(s.c_str()) {}
  MsgArg(std::nullptr_t) : kind(kText), text(nullptr) {}
  MsgArg(double x) : kind(kReal), real(x) {}
  MsgArg(float x) : kind(kReal), real(x) {}
  template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
  MsgArg(T n) : kind(kInteger), integer(static_cast<int64_t>(n)) {}
  template <typename T,
            std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>, int> = 0>
  MsgArg(T* p) : kind(kPointer), pointer(p) {}
};

// The argument cursor of one formatting call. Each read takes the next argument as the
// conversion asks; the typed form converts between integer widths and notes mismatches.
class FmtArgs {
 public:
  virtual ~FmtArgs() = default;
  // An integer of the given width in bits (16, 32 or 64); signed unless asked otherwise.
  virtual bool Integer(int bits, bool isSigned, int64_t& out) = 0;
  virtual bool Real(double& out) = 0;
  virtual bool Text(const char*& out) = 0;
  virtual bool Pointer(const void*& out) = 0;
};

// Arguments of a C variadic call. Reads follow the engine's rules for each modifier; a
// mismatch between a code format and its arguments is the caller's error.
class VaFmtArgs final : public FmtArgs {
 public:
  explicit VaFmtArgs(va_list arguments) { va_copy(list_, arguments); }
  ~VaFmtArgs() override { va_end(list_); }
  VaFmtArgs(const VaFmtArgs&) = delete;
  VaFmtArgs& operator=(const VaFmtArgs&) = delete;

  bool Integer(int bits, bool isSigned, int64_t& out) override;
  bool Real(double& out) override;
  bool Text(const char*& out) override;
  bool Pointer(const void*& out) override;

 private:
  va_list list_;
};

// Arguments of a numbered message. A read that finds no argument left, or one of another
// kind, fails; the engine then prints "?" and counts the miss.
class TypedFmtArgs final : public FmtArgs {
 public:
  TypedFmtArgs(const MsgArg* arguments, int count) : args_(arguments), count_(count) {}

  bool Integer(int bits, bool isSigned, int64_t& out) override;
  bool Real(double& out) override;
  bool Text(const char*& out) override;
  bool Pointer(const void*& out) override;

  int Used() const { return next_; }
  int Misses() const { return misses_; }

 private:
  const MsgArg* Take(MsgArg::Kind kind);

  const MsgArg* args_;
  int count_;
  int next_ = 0;
  int misses_ = 0;
};

}  // namespace zota
