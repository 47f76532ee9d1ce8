// What the desktop remembers for the session outside any window: a wizard's last choices, the
// program window's run, a dialog's last answers. One record of each type, made on first use,
// owned by the application object and gone with it, so a new application (a test's) starts
// from the defaults.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace zota {

class SessionRecords {
 public:
  // The record of type T, value-initialised the first time it is asked for.
  template <class T>
  T& Get() {
    const std::type_index key(typeid(T));
    auto it = records_.find(key);
    if (it == records_.end())
      it = records_.emplace(key, Record(new T(), [](void* p) { delete static_cast<T*>(p); })).first;
    return *static_cast<T*>(it->second.get());
  }

 private:
  using Record = std::unique_ptr<void, void (*)(void*)>;
  std::unordered_map<std::type_index, Record> records_;
};

}  // namespace zota
