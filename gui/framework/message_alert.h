// A numbered message shown in an alert from any thread, whatever the thread's own message
// display is (a window command's failure belongs to the user, not to a listing).
#pragma once

#include <array>

#include "base/messages.h"
#include "base/user_interface.h"

namespace zota {

template <typename... A>
void AlertMessage(short number, const A&... a) {
  const std::array<MsgArg, sizeof...(A) + 1> args{MsgArg(a)..., MsgArg(nullptr)};
  char text[kMessageSize];
  errorFormatMessage(number, args.data(), int(sizeof...(A)), text, sizeof text);
  ErrorCode = number;
  ShowAlert(text);
}

}  // namespace zota
