// Compiled sources: program code run from the source stack, with their own option and
// parameter arrays and temporary memory level, and the traceback of an error inside them.
#include "base/fmt.h"
#include "base/memory.h"
#include "language/code/program_code.h"
#include "language/frontend/source_stack.h"

namespace zota {

namespace {
// Lets compiled program code run as an entry of the source stack. The constructor locates the
// code, data and start position from the program's header words and takes option and parameter
// arrays from the source hooks. Restore copies all of these into the executor's globals, while
// SaveState brings back only the position, so a running source must be saved before its position
// is read. Released blocks of this class's size are kept per thread for the next source.
constinit thread_local SpareBlocks<void> spareSources;
}  // namespace

void* ECompiledSource::operator new(size_t size, MEMTYPE type) noexcept {
  // The spare blocks all have this exact size, so a derived class of another size goes to the
  // general allocator.
  if (size == sizeof(ECompiledSource)) {
    if (void* kept = spareSources.Take()) return kept;
  }
  return ELockedObject::operator new(size, type);
}

void ECompiledSource::operator delete(void* p, size_t size) {
  if (p == nullptr) return;
  // A block that Keep declines falls through and is freed.
  if (size == sizeof(ECompiledSource) && spareSources.Keep(p)) return;
  ELockedObject::operator delete(p);
}

// Only when the constructor fails.
void ECompiledSource::operator delete(void* p, MEMTYPE) { ELockedObject::operator delete(p); }

ECompiledSource::ECompiledSource(ECoding* program) : code(program) {
  base = code->Words();
  // The header stores word offsets from base, not addresses: a start word of 40 puts position at
  // base + 40.
  data = base + base[kCodeDataArea];
  position = base + base[kCodeStart];
  if (sourceHooks.newOptions != nullptr) options = sourceHooks.newOptions();
  if (sourceHooks.newParams != nullptr) paramBlock = sourceHooks.newParams(50, 50);
}

ECompiledSource::~ECompiledSource() {
  // Procedure and function code belongs to the procedure's symbol.
  if (base[kCodeOwnedByProcedure] == 0) delete code;
  if (options != nullptr && sourceHooks.freeOptions != nullptr) sourceHooks.freeOptions(options);
  if (paramBlock != nullptr && sourceHooks.freeParams != nullptr) {
    sourceHooks.freeParams(paramBlock);
  }
}

void ECompiledSource::SaveState() { position = ExecuteCode; }

void ECompiledSource::Restore() {
  ExecuteCode = position;
  ExecuteBase = base;
  ExecuteData = data;
  sourceCurrentOptions = options;
  sourceCurrentParams = paramBlock;
  if (sourceHooks.makeCurrent != nullptr) sourceHooks.makeCurrent(options, paramBlock);
  ExecMode = kModeExecute;
}

// The level is remembered because PopMemory unwinds to it, so PushMemory has to come first.
void ECompiledSource::PushMemory() { tempLevel = int16_t(EMemoryManager::PushTemp(0)); }
void ECompiledSource::PopMemory() { EMemoryManager::PopToLevel(tempLevel); }

void ECompiledSource::TraceBackMessage(LOGICAL calledFrom) {
  const ProgramCode program(base);
  char name[kBlockNameLength + 1];
  program.Name(name);
  const long n = long(position - base);
  const long line = program.LineAt(n);
  // The location printed is one less than the saved offset, while the line is looked up with the
  // offset itself: position at base + 120 prints 119.
  fmtOutput("%s Location %ld, Line %ld of %s\n",
            calledFrom ? "Called From" : "The Error Occurred At", n - 1, line, name);
  const SOURCEDESC* description = program.Description();
  if (description->isFile != 0) {
    fmtOutput("%s Line %ld\n", description->fileName, line + long(description->startLine) - 1);
  }
}

void SourceTraceBack() {
  if (ExecMode != kModeExecute || errorHandling != 0 || execmode == nullptr) return;
  ESource* top = execmode->top;
  if (top == nullptr) return;
  // Only the top source's position is live in ExecuteCode; the sources below are reported from the
  // position they already hold.
  top->SaveState();
  top->TraceBackMessage(FALSE);
  for (ESource* s = top->below; s != nullptr; s = s->below) s->TraceBackMessage(TRUE);
}

}  // namespace zota
