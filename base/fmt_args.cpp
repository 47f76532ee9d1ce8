// Argument cursors of the formatted-output engine.
#include "base/fmt_args.h"

namespace zota {

namespace {

int64_t Narrow(int64_t value, int bits, bool isSigned) {
  switch (bits) {
    case 16:
      return isSigned ? int64_t(int16_t(value)) : int64_t(uint16_t(value));
    case 32:
      return isSigned ? int64_t(int32_t(value)) : int64_t(uint32_t(value));
    default:
      return value;
  }
}

}  // namespace

bool VaFmtArgs::Integer(int bits, bool isSigned, int64_t& out) {
  // A 16-bit argument arrives promoted to int; only the 64-bit form is read as long.
  int64_t value = bits == 64 ? int64_t(va_arg(list_, long)) : int64_t(va_arg(list_, int));
  out = Narrow(value, bits, isSigned);
  return true;
}

bool VaFmtArgs::Real(double& out) {
  out = va_arg(list_, double);
  return true;
}

bool VaFmtArgs::Text(const char*& out) {
  out = va_arg(list_, const char*);
  return true;
}

bool VaFmtArgs::Pointer(const void*& out) {
  out = va_arg(list_, const void*);
  return true;
}

const MsgArg* TypedFmtArgs::Take(MsgArg::Kind kind) {
  if (next_ >= count_) {
    ++misses_;
    return nullptr;
  }
  const MsgArg* arg = &args_[next_++];
  if (arg->kind != kind) {
    ++misses_;
    return nullptr;
  }
  return arg;
}

bool TypedFmtArgs::Integer(int bits, bool isSigned, int64_t& out) {
  const MsgArg* arg = Take(MsgArg::kInteger);
  if (arg == nullptr) return false;
  // Signed conversions print the whole value whatever width the text asked for, so a
  // 64-bit entry number shown with "%d" is not cut; unsigned ones keep their width.
  out = isSigned ? arg->integer : Narrow(arg->integer, bits, false);
  return true;
}

bool TypedFmtArgs::Real(double& out) {
  if (next_ < count_ && args_[next_].kind == MsgArg::kInteger) {
    // A count shown with a real conversion still prints its value, but counts as a miss
    // so that the message-file check reports the text.
    out = double(args_[next_++].integer);
    ++misses_;
    return true;
  }
  const MsgArg* arg = Take(MsgArg::kReal);
  if (arg == nullptr) return false;
  out = arg->real;
  return true;
}

bool TypedFmtArgs::Text(const char*& out) {
  const MsgArg* arg = Take(MsgArg::kText);
  if (arg == nullptr) return false;
  out = arg->text;
  return true;
}

bool TypedFmtArgs::Pointer(const void*& out) {
  if (next_ >= count_) {
    ++misses_;
    return false;
  }
  const MsgArg& arg = args_[next_++];
  out = arg.kind == MsgArg::kPointer ? arg.pointer
        : arg.kind == MsgArg::kText  ? static_cast<const void*>(arg.text)
                                     : nullptr;
  return true;
}

}  // namespace zota
