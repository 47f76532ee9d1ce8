// The input-source stack: pushing and removing sources, the INPUT alias that follows the
// program text being read, end of file and the interpreter mode each source brings back.
#include "language/frontend/source_stack.h"

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/unit_manager.h"

namespace zota {

SourceStackHooks sourceHooks;

namespace {

constexpr long kCompiledParams = 50;

void MakeCurrent(void* options, void* params) {
  sourceCurrentOptions = options;
  sourceCurrentParams = params;
  if (sourceHooks.makeCurrent != nullptr) sourceHooks.makeCurrent(options, params);
}

int16_t ModeAfterUnit() {
  return sourceHooks.compilerActive != nullptr && sourceHooks.compilerActive() ? kModeCompile
                                                                              : kModeStandard;
}

EUnitSource* CurrentUnitSource() { return dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource)); }

UNIT* InputUnit() {
  UNIT* input = TheUnits().Manager != nullptr ? TheUnits().Manager->Lookup("INPUT", 3) : nullptr;
  if (input == nullptr) error(msg::kNoUnitNamed, "INPUT");
  return input;
}

// Points INPUT at what source reads, or back at its saved target when source reads INPUT.
void AimInput(UNIT* input, EUnitSource* source) {
  UNIT* target = source == nullptr || source->unit == input ? execmode->savedInputAlias
                                                            : source->unit;
  input->aliasOf = target == input ? nullptr : target;
  TheUnits().Manager->ResolveAliases();
}

// The end of a run, when the bottom source would be removed.
void EndOfRun() {
  if (Interactive()) {
    if (sourceHooks.endInteractive != nullptr) sourceHooks.endInteractive();
  } else {
    sourceQuitting = TRUE;
  }
  ExecMode = kModeStandard;
}

}  // namespace

LOGICAL ESource::ParentDirectory(UNITDEVICE::DIRECTORY& dir) {
  for (ESource* s = this; s != nullptr; s = s->below) {
    if (s->UnitCanBeParent() && s->UnitDirectory(dir)) return TRUE;
  }
  return FALSE;
}

// ---- unit sources ----

EUnitSource::EUnitSource(UNIT* source, int16_t style)
    : UnitSource(source),
      styleInput(int16_t((style & kStyleInput) != 0)),
      styleEcho(int16_t((style & kStyleEcho) != 0)),
      stylePopAtEnd(int16_t((style & kStylePopAtEnd) != 0)),
      styleFourth(int16_t((style & kStyleFourth) != 0)) {
  Reset();
}

EUnitSource::~EUnitSource() {
  if (unit != nullptr && !closedAtEnd_) unit->UnitDone();
}

int EUnitSource::UnitType() { return unit->device->Type(); }
void* EUnitSource::UnitInfo() { return unit->device->Info(); }

LOGICAL EUnitSource::UnitCanBeParent() {
  const int type = UnitType();
  return type == 1 || type == 2 || type == 5 || type == 6;
}

LOGICAL EUnitSource::UnitDirectory(UNITDEVICE::DIRECTORY& dir) {
  return unit->Resolved()->device->Directory(dir);
}

const char* EUnitSource::FileName() { return unit->resourceName; }

void EUnitSource::Restore() {
  execmode->FollowInput(this, FALSE);
  MakeCurrent(options, paramBlock);
  ExecMode = ModeAfterUnit();
}

void EUnitSource::OnPop() {
  UNIT* input = InputUnit();
  isource = previous;
  AimInput(input, CurrentUnitSource());
}

int16_t EUnitSource::EOFHandler() {
  if (!stylePopAtEnd) return kCharEnd;
  unit->UnitClose();
  closedAtEnd_ = true;
  ExecMode = ModeAfterUnit();
  if (below == nullptr) {
    EndOfRun();
    return kCharEnd;
  }
  // The reader is still inside this source, so it is destroyed later, not here.
  execmode->RemoveTop(TRUE);
  return kCharNotYet;
}

// Control characters have no place in program text: a NUL would stall the field readers
// and others are invisible in the listing. One message per line; the rest read as blanks,
// so recovery can pass over the line.
int16_t EUnitSource::FromSource() {
  LOGICAL atLineStart = FALSE;
  int16_t c;
  if (pendingCount_ > 0) {
    --pendingCount_;
    c = pending_[pendingCount_];
    // The rest of a character, shown with its first byte.
    if (pendingEchoed_[pendingCount_]) return c;
  } else {
    c = UnitReadCharacter(unit, atLineStart);
    if (atLineStart && lineCount == 0 && c == 0xEF && PassByteOrderMark()) {
      LOGICAL ignored = FALSE;
      c = NextByte(ignored);
    }
  }
  if (c == kCharEnd) {
    atEndOfInput = TRUE;
    return EOFHandler();
  }
  if (c == kCharNotYet) return c;
  if (atLineStart) {
    column = 0;
    badLine_ = false;
  }
  // Columns count characters: UTF-8 continuation bytes belong to the one before.
  if ((c & 0xC0) != 0x80) ++column;
  const bool control = (c >= 0 && c < 0x20 && c != '\t' && c != kCharNewline) || c == 0x7F;
  // The listing shows a visible stand-in: a NUL would end the echoed line there.
  EchoHandler(control ? int16_t('?') : c, atLineStart);
  if (c >= 0xC0 && c <= 0xF7) CompleteCharacter(c);
  if (!control) return c;
  if (badLine_) return ' ';
  badLine_ = true;
  error(msg::kBadCharacter, int(c), lineCount, column);
}

int16_t EUnitSource::NextByte(LOGICAL& atLineStart) {
  if (pendingCount_ > 0) {
    atLineStart = FALSE;
    --pendingCount_;
    return pending_[pendingCount_];
  }
  return UnitReadCharacter(unit, atLineStart);
}

void EUnitSource::Pend(int16_t c, bool echoed) {
  pending_[pendingCount_] = c;
  pendingEchoed_[pendingCount_] = echoed;
  ++pendingCount_;
}

// The continuation bytes of a UTF-8 character are echoed with its first byte, so that what
// follows the echo (an error marker) never splits the character. A byte that does not
// continue it is kept to be read in turn.
void EUnitSource::CompleteCharacter(int16_t lead) {
  const int wanted = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  int16_t read[3];
  bool echoed[3];
  int n = 0;
  while (n < wanted) {
    LOGICAL ignored = FALSE;
    const int16_t b = NextByte(ignored);
    read[n] = b;
    echoed[n] = b >= 0 && (b & 0xC0) == 0x80;
    if (!echoed[n++]) break;
    EchoHandler(b, FALSE);
  }
  while (n > 0) {
    --n;
    Pend(read[n], echoed[n]);
  }
}

bool EUnitSource::PassByteOrderMark() {
  LOGICAL ignored = FALSE;
  const int16_t second = UnitReadCharacter(unit, ignored);
  if (second == 0xBB) {
    const int16_t third = UnitReadCharacter(unit, ignored);
    if (third == 0xBF) return true;
    Pend(third, false);
  }
  Pend(second, false);
  return false;
}

LOGICAL EUnitSource::Echoing() {
  return GlobalEcho == 1 && styleEcho && (unit->Resolved()->flags & kAccessNoEcho) == 0;
}

void EUnitSource::EchoHandler(int16_t c, LOGICAL atLineStart) {
  if (atLineStart) ++lineCount;
  bool echo;
  if (ExecMode == kModeCompile && sourceHooks.compilerEcho != nullptr) {
    echo = sourceHooks.compilerEcho(c);
  } else {
    echo = Echoing();
  }
  if (echo) {
    fmtEcho(c);
    return;
  }
  charQueue[queuePtr] = c;
  queuePtr = (queuePtr + 1) % kCharQueueSize;
}

// ---- the executor ----

void EExecute::FollowInput(EUnitSource* source, LOGICAL pushing) {
  UNIT* input = InputUnit();
  EUnitSource* current = CurrentUnitSource();
  const bool save = pushing ? current == nullptr || current->unit == input : current == nullptr;
  if (save) savedInputAlias = input->aliasOf;
  EUnitSource::isource = source;
  AimInput(input, source);
}

void EExecute::PushUnit(UNIT* unit, int16_t style) {
  auto* source = new (kLocked) EUnitSource(unit, style);
  source->options = sourceCurrentOptions;
  source->paramBlock = sourceCurrentParams;
  source->below = top;
  if (top != nullptr) {
    top->above = source;
    top->SaveState();
  }
  top = source;
  source->previous = EUnitSource::isource;
  FollowInput(source, TRUE);
  ExecMode = kModeStandard;
  if ((style & ESource::kStyleWake) != 0 && sourceHooks.inputInterrupt != nullptr) {
    sourceHooks.inputInterrupt();
  }
  ++depth;
}

void EExecute::PushExec(ECoding* code) {
  auto* source = new (kLocked) ECompiledSource(code);
  source->below = top;
  if (top != nullptr) {
    top->above = source;
    top->SaveState();
  }
  top = source;
  ExecuteBase = source->base;
  ExecuteData = source->data;
  ExecuteCode = source->position;
  source->PushMemory();
  MakeCurrent(source->options, source->paramBlock);
  ExecMode = kModeExecute;
  ++depth;
}

void EExecute::RemoveTop(LOGICAL deferDelete) {
  ESource* old = top;
  if (old == nullptr) return;
  if (old->below == nullptr) {
    EndOfRun();
    return;
  }
  old->OnPop();
  old->PopMemory();
  top = old->below;
  top->Restore();
  top->above = nullptr;
  --depth;
  delete retired;
  retired = nullptr;
  if (deferDelete) {
    retired = old;
  } else {
    delete old;
  }
}

void EExecute::PopToInput() {
  while (top != nullptr && !top->IsInput()) {
    if (top->below == nullptr) {
      EndOfRun();
      return;
    }
    RemoveTop();
  }
}

void EExecute::Clear() {
  delete retired;
  retired = nullptr;
  while (top != nullptr) {
    ESource* old = top;
    top = old->below;
    delete old;
  }
  depth = 0;
  EUnitSource::isource = nullptr;
}

void ParamInitializeBlock() {
  void* params = sourceHooks.newParams != nullptr ? sourceHooks.newParams(200, 200) : nullptr;
  void* options = sourceHooks.newOptions != nullptr ? sourceHooks.newOptions() : nullptr;
  MakeCurrent(options, params);
  if (execmode == nullptr) return;
  for (ESource* s = execmode->top; s != nullptr; s = s->below) {
    if (s->Code() != nullptr) error(msg::kResetWhileRunning);
    s->options = options;
    s->paramBlock = params;
  }
}

void SourceStackStart() {
  if (execmode == nullptr) execmode = new (kLocked) EExecute;
  InstallSourceErrorHooks();
}

void SourceStackEnd() {
  if (execmode == nullptr) return;
  execmode->Clear();
  delete execmode;
  execmode = nullptr;
}

}  // namespace zota
