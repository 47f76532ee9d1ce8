// A list's copies of what it shows, one asked for at a time: commands in a tight loop would
// otherwise pile them up faster than they are answered.
#pragma once

namespace zota {

struct RefreshGate {
  bool onItsWay = false;
  bool wanted = false;
  // TRUE when the copy is to be asked for now; with one on its way, only another is wanted.
  bool Ask() {
    if (onItsWay) {
      wanted = true;
      return false;
    }
    onItsWay = true;
    return true;
  }
  // The copy has come: TRUE when another is to be asked for, for what changed after it.
  bool Arrived() {
    onItsWay = false;
    const bool again = wanted;
    wanted = false;
    return again;
  }
};

}  // namespace zota
