// Libraries of rarely used formats and services are opened on first use instead of at
// start-up, where binding their symbols (and those of everything they pull in) would cost
// every run of every program. Each such library has a table of the functions the system
// calls, declared from the library's own header so a call through it is type-checked.
#pragma once

#include <string>

namespace zota {

// Opens a library by its file name (its soname) for the rest of the process: libraries keep
// global state, so none is ever closed. nullptr when it cannot be opened.
void* OpenSharedLibrary(const char* soname);

// Opens a module of the program by its path with every symbol bound now, so a library it
// needs that is missing fails here and not in the middle of its work. nullptr when it cannot
// be opened, with the loader's one-line reason in why.
void* OpenProgramModule(const char* path, std::string& why);

// The address of a function of an open library; nullptr when the library lacks it.
void* SharedLibrarySymbol(void* library, const char* name);

// Fills one slot of a function table; false when the library lacks the function.
template <typename Function>
bool BindFunction(void* library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(SharedLibrarySymbol(library, name));
  return slot != nullptr;
}

// A table's slots, declared from a list macro that names each function, and the step that
// fills one (inside a fill function, below):
//   #define ZOTA_FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   struct FooFunctions { ZOTA_FUNCTION_SLOTS(ZOTA_FOO_FUNCTIONS) };
#define ZOTA_FUNCTION_SLOT(name) decltype(&::name) name = nullptr;
#define ZOTA_FUNCTION_SLOTS(list) list(ZOTA_FUNCTION_SLOT)
#define ZOTA_BIND_FUNCTION(name) bound = BindFunction(library, #name, table.name) && bound;

// Opens the library and fills a table with fill(library, table); nullptr when the library
// or any function is missing. A table is whole or absent, so its users report the format or
// service as not available instead of failing half way through.
template <typename Table, typename Fill>
const Table* LoadFunctionTable(const char* soname, Fill fill) {
  static Table table;
  void* library = OpenSharedLibrary(soname);
  return library != nullptr && fill(library, table) ? &table : nullptr;
}

// The body of a library's accessor: the table is opened and filled from its list macro on
// the first call and kept in a static of the accessor's own, which makes the first use
// thread-safe:
//   const FooFunctions* FooLibrary() {
//     ZOTA_OPEN_FUNCTION_TABLE(FooFunctions, kFooLibraryName, ZOTA_FOO_FUNCTIONS);
//   }
#define ZOTA_OPEN_FUNCTION_TABLE(Table, soname, list)                      \
  static const Table* const loaded =                                       \
      LoadFunctionTable<Table>(soname, [](void* library, Table& table) {   \
        bool bound = true;                                                 \
        list(ZOTA_BIND_FUNCTION)                                           \
        return bound;                                                      \
      });                                                                  \
  return loaded

}  // namespace zota
