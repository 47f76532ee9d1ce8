// The undo stack of a document: at most 50 named groups, each a chain of blocks of records
// the document writes while it changes itself. Undo replays a group's records newest first,
// Redo oldest first, through the document's own operations; records are opaque here (a type,
// a length and the bytes). Lengths and offsets are 32-bit, so a record may be of any size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "gui/framework/document.h"

namespace zota {

struct UNDOBASE;  // one group: its name and its chain of blocks

class EUndo {
 public:
  static constexpr int kGroups = 50;
  static constexpr uint32_t kBlockSize = 2040;

  EUndo();
  virtual ~EUndo();
  EUndo(const EUndo&) = delete;
  EUndo& operator=(const EUndo&) = delete;

  virtual LOGICAL HaveUndo() const;
  virtual LOGICAL HaveRedo() const;
  // The name of the group Undo (Redo) would replay, copied to name (at least 256 bytes);
  // "" and 0 when there is none.
  virtual short GetUndoOperation(char* name) const;
  virtual short GetRedoOperation(char* name) const;
  // Opens a new group; an empty name only stops recording until the next named group.
  virtual void PrepareUndo(const char* name, LOGICAL unused = FALSE);
  // Drops the newest group (and frees it) unless no group is open.
  virtual void KillLastUndo();
  virtual void DeleteUndo();
  virtual void DeleteUndoRecord(UNDOBASE** group);
  // Copies one record into the open group; ignored while replaying or with no group open.
  virtual void RegisterUndo(short type, const void* data, uint32_t length);
  // Closes the group; an empty one is not kept. Returns whether anything was recorded.
  virtual LOGICAL FinishUndo(LOGICAL unused = FALSE);
  virtual void HandleUndo();
  virtual void HandleRedo();
  virtual void NoticeFromUndo() {}
  virtual short ProcessUndo(short type, void* data, uint32_t length) { return 0; }
  virtual short ProcessRedo(short type, void* data, uint32_t length) { return 0; }
  virtual void DeleteUndoData(short type, void* data, uint32_t length) {}

  int16_t CurrentIndex() const { return current_; }
  int16_t Count() const { return count_; }

 private:
  UNDOBASE* groups_[kGroups] = {};
  int16_t current_ = -1;
  int16_t count_ = 0;
  int16_t changed_ = 0;
  int16_t replaying_ = 0;
  int16_t suspended_ = 1;
};

// A document with an undo stack: its Undo and Redo commands and the names the Edit menu
// shows after "Undo " and "Redo " come from the stack.
class EUndoDocument : public EDocument, public EUndo {
 public:
  explicit EUndoDocument(EDocument* parentDoc = nullptr) { parent = parentDoc; }
  ~EUndoDocument() override { DeleteUndo(); }

  virtual LOGICAL CanUndo() { return HaveUndo(); }
  virtual LOGICAL CanRedo() { return HaveRedo(); }
  LOGICAL DoUndo() override {
    HandleUndo();
    return TRUE;
  }
  LOGICAL DoRedo() override {
    HandleRedo();
    return TRUE;
  }
  // The names AdjustMenus puts after "Undo " and "Redo ".
  LOGICAL GetUndoCode(std::string& code) override;
  LOGICAL GetRedoCode(std::string& code) override;
  // The menu text of the Edit menu's first two items: "Undo " or "Redo " and the name.
  std::string UndoMenuText();
  std::string RedoMenuText();
  void NoticeFromUndo() override { menusDirty = TRUE; }
};

}  // namespace zota
