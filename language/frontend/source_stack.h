// The stack of input sources the interpreter reads from: unit sources read program text from
// an I/O unit, compiled sources run program code. The top source decides where the next
// instruction comes from and which interpreter mode is in force. The stack also echoes the
// program text, remembers the last characters read for syntax errors, and prints the
// traceback of an error inside compiled code.
#pragma once

#include <cstdint>

#include "base/devices.h"
#include "base/object.h"
#include "base/types.h"
#include "base/unitsource.h"
#include "language/code/coding.h"
#include "language/code/interpreter_state.h"

namespace zota {

class UNIT;

// Device type reported by a compiled source.
constexpr int kCompiledSourceType = 8;

// What the stack needs from the parts built over it: the option and parameter arrays, the
// block compiler and the end of a run. Unset entries do nothing (or report no compiler).
struct SourceStackHooks {
  void* (*newOptions)() = nullptr;                       // 80 slots, given flags cleared
  void (*freeOptions)(void* options) = nullptr;
  void* (*newParams)(long capacity, long step) = nullptr;  // a parameter block
  void (*freeParams)(void* params) = nullptr;
  void (*makeCurrent)(void* options, void* params) = nullptr;  // sets the current arrays
  LOGICAL (*compilerActive)() = nullptr;                 // a compiler level exists
  LOGICAL (*compilerEcho)(int16_t c) = nullptr;          // the compiler decides on echo
  void (*endInteractive)() = nullptr;  // close the documents and quit (interactive run)
  void (*inputInterrupt)() = nullptr;  // wakes the window reader
};
extern SourceStackHooks sourceHooks;

// The stack's state (the mode, the running code, the current arrays, the executor, the
// current unit source) is the interpreter thread's: language/code/interpreter_state.h.

class ESource : public virtual EObject, public SourceStackState {
 public:
  enum Style : int16_t {
    kStyleInput = 1,
    kStyleEcho = 2,
    kStylePopAtEnd = 4,
    kStyleFourth = 8,
    kStyleWake = 16,
  };
  ESource* below = nullptr;
  ESource* above = nullptr;
  void* options = nullptr;
  void* paramBlock = nullptr;

  ~ESource() override = default;
  virtual int UnitType() = 0;
  virtual void* UnitInfo() = 0;
  virtual LOGICAL UnitCanBeParent() { return FALSE; }
  virtual LOGICAL UnitDirectory(UNITDEVICE::DIRECTORY& dir) { return FALSE; }
  // From this source down, the directory of the first source that can be a parent.
  virtual LOGICAL ParentDirectory(UNITDEVICE::DIRECTORY& dir);
  virtual const char* FileName() { return nullptr; }
  virtual void SaveState() {}
  virtual void Restore() = 0;
  virtual void PushMemory() {}
  virtual void PopMemory() {}
  virtual void OnPop() {}
  virtual LOGICAL TestNextCode(LOGICAL (*test)(long)) { return TRUE; }
  virtual int64_t* Code() { return nullptr; }
  virtual LOGICAL IsInput() { return FALSE; }
  virtual void TraceBackMessage(LOGICAL calledFrom) {}
};

class EUnitSource : public ELockedObject, public ESource, public UnitSource {
 public:
  int16_t styleInput;
  int16_t styleEcho;
  int16_t stylePopAtEnd;
  int16_t styleFourth;
  TextSource* previous = nullptr;  // the current unit source when this one was pushed
  void* document = nullptr;        // program window being run, kept by the window device
  int64_t textPosition = 0;
  int64_t lineCount = 0;           // lines delivered so far
  int64_t column = 0;              // characters delivered so far on the current line

  EUnitSource(UNIT* source, int16_t style);
  ~EUnitSource() override;

  int UnitType() override;
  void* UnitInfo() override;
  LOGICAL UnitCanBeParent() override;
  LOGICAL UnitDirectory(UNITDEVICE::DIRECTORY& dir) override;
  const char* FileName() override;
  int16_t FromSource() override;
  void Restore() override;
  void OnPop() override;
  LOGICAL IsInput() override { return styleInput && !stylePopAtEnd; }

  LOGICAL EOLCheck(int16_t c) override { return c == ';' || c == kCharIgnorable; }
  int16_t CharSubstitute(int16_t c) override { return EOLCheck(c) ? int16_t('\n') : c; }
  int16_t EOFHandler() override;
  void EchoHandler(int16_t c, LOGICAL atLineStart) override;

  // True when this source's characters reach the output now.
  LOGICAL Echoing();

 private:
  bool badLine_ = false;  // a bad character was reported on the current line
  // The file was closed at its end: the unit may be bound to another file by the time this
  // source is destroyed, and that file must stay open.
  bool closedAtEnd_ = false;
  // Bytes read ahead (for the byte-order mark and the rest of a UTF-8 character), last
  // first, and whether each was echoed already.
  int16_t pending_[6] = {};
  bool pendingEchoed_[6] = {};
  int pendingCount_ = 0;

  int16_t NextByte(LOGICAL& atLineStart);
  void Pend(int16_t c, bool echoed);
  void CompleteCharacter(int16_t lead);
  // True when a byte-order mark opened the text and was passed over.
  bool PassByteOrderMark();
};

class ECompiledSource : public ELockedObject, public ESource {
 public:
  ECoding* code;
  int64_t* base;
  int64_t* data;
  int64_t* position;
  int16_t tempLevel = 0;

  explicit ECompiledSource(ECoding* program);
  ~ECompiledSource() override;
  // One is made for every procedure or FUNCTION call: the storage is kept for the next.
  static void* operator new(size_t size, MEMTYPE type) noexcept;
  static void operator delete(void* p, size_t size);
  static void operator delete(void* p, MEMTYPE type);

  int UnitType() override { return kCompiledSourceType; }
  void* UnitInfo() override { return code; }
  void SaveState() override;
  void Restore() override;
  void PushMemory() override;
  void PopMemory() override;
  LOGICAL TestNextCode(LOGICAL (*test)(long)) override { return test(long(*position)); }
  int64_t* Code() override { return position; }
  void TraceBackMessage(LOGICAL calledFrom) override;
};

class EExecute : public ELockedObject {
 public:
  ESource* top = nullptr;
  int16_t depth = 0;
  UNIT* savedInputAlias = nullptr;
  ESource* retired = nullptr;  // removed, awaiting destruction

  void PushUnit(UNIT* unit, int16_t style);
  void PushExec(ECoding* code);
  // Removes the top source (at end of file, by PopToInput, by the return cell). The bottom
  // source stays: removing it ends the run instead.
  // A source removed at its own end of file is still being read from; deferDelete keeps it
  // until the next removal.
  void RemoveTop(LOGICAL deferDelete = FALSE);
  void PopToInput();
  // Makes source the current unit source and points INPUT at what it reads.
  void FollowInput(EUnitSource* source, LOGICAL pushing);
  // Releases every source (program end).
  void Clear();
};

// Makes a fresh parameter block and option array current and gives them to every unit
// source on the stack; error 1026 when compiled code is on the stack.
void ParamInitializeBlock();
// Prints the syntax-error position marker.
void SourceSyntaxErrorOut();
// Prints the traceback of an error in compiled code (mode 3 only).
void SourceTraceBack();
// Installs the stack's parts of the error machinery.
void InstallSourceErrorHooks();
// Makes the executor (when there is none) and installs the error hooks; the control loop
// then pushes its bottom source, INPUT with style 1 or the batch file with style 3, and
// reads statements through EUnitSource::isource.
void SourceStackStart();
// Releases every source and the executor (program end).
void SourceStackEnd();

}  // namespace zota
