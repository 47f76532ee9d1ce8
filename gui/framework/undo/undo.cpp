/*
 * Records a document's changes in named groups and replays them through the virtual ProcessUndo
 * and ProcessRedo. PrepareUndo opens a group, RegisterUndo appends records to it and FinishUndo
 * closes it, dropping it when nothing was written. current_ is the group Undo takes next and the
 * one above it is Redo's; count_ is how many are held, so with three groups and one undone
 * current_ is 1 and count_ is 3. Replay moves current_ and keeps the group, so the same bytes
 * serve both directions.
 */
#include "gui/framework/undo/undo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zota {

// A record: type (int16), length n (uint32), n bytes, type and length again, so that a
// block may be walked back from its end.
namespace {
// Two bytes of type and four of length, at both ends: 12 in all, so a record with 10 bytes of data
// takes 22.
constexpr uint32_t kRecordExtra = 2 * (sizeof(int16_t) + sizeof(uint32_t));

struct Block {
  std::unique_ptr<char[]> bytes;
  uint32_t capacity = 0;
  uint32_t used = 0;
};

void Put(char*& at, const void* p, size_t n) {
  std::memcpy(at, p, n);
  at += n;
}
}  // namespace

struct UNDOBASE {
  std::string name;
  std::vector<Block> blocks;
};

namespace {

// The bytes are left uninitialised; only the first used bytes of a block hold records.
Block NewBlock(uint32_t capacity) {
  Block block;
  block.bytes.reset(new char[capacity]);
  block.capacity = capacity;
  return block;
}

// The type and length of the record at offset; its data follows.
void ReadHead(const char* at, int16_t& type, uint32_t& length) {
  // Copied rather than read through a pointer, since records follow one another without padding
  // and the length may be misaligned.
  std::memcpy(&type, at, sizeof type);
  std::memcpy(&length, at + sizeof type, sizeof length);
}

constexpr uint32_t kHead = sizeof(int16_t) + sizeof(uint32_t);

// Calls visit(type, data, length) for every record of the group, oldest first.
template <typename Visit>
void ForEachRecord(UNDOBASE& group, Visit visit) {
  for (Block& block : group.blocks) {
    for (uint32_t at = 0; at < block.used;) {
      int16_t type;
      uint32_t length;
      ReadHead(block.bytes.get() + at, type, length);
      visit(type, block.bytes.get() + at + kHead, length);
      at += length + kRecordExtra;
    }
  }
}

}  // namespace

EUndo::EUndo() = default;

// Virtual calls made here no longer reach a derived class, so a class that overrides
// DeleteUndoData has to call DeleteUndo in its own destructor.
EUndo::~EUndo() { DeleteUndo(); }

LOGICAL EUndo::HaveUndo() const { return current_ >= 0 && current_ < count_; }

LOGICAL EUndo::HaveRedo() const { return current_ >= -1 && current_ + 1 < count_; }

short EUndo::GetUndoOperation(char* name) const {
  name[0] = 0;
  if (!HaveUndo() || groups_[current_] == nullptr) return 0;
  std::snprintf(name, 256, "%s", groups_[current_]->name.c_str());
  return 1;
}

short EUndo::GetRedoOperation(char* name) const {
  name[0] = 0;
  if (!HaveRedo() || groups_[current_ + 1] == nullptr) return 0;
  std::snprintf(name, 256, "%s", groups_[current_ + 1]->name.c_str());
  return 1;
}

void EUndo::PrepareUndo(const char* name, LOGICAL) {
  changed_ = 0;
  // Suspending leaves the existing groups alone, those for Redo included. A FinishUndo that
  // follows drops nothing, because KillLastUndo returns while suspended.
  if (name == nullptr || *name == 0) {
    suspended_ = 1;
    return;
  }
  suspended_ = 0;
  ++current_;
  // With all 50 slots taken the oldest group is freed and the rest move down one. Slot 49 must
  // then be nulled: it still points to the group now in slot 48, which the loop below would free.
  if (current_ >= kGroups) {
    DeleteUndoRecord(&groups_[0]);
    std::move(groups_ + 1, groups_ + kGroups, groups_);
    groups_[kGroups - 1] = nullptr;
    current_ = kGroups - 1;
  }
  // The redo groups above are unreachable from here on.
  for (int i = current_; i < std::max<int>(count_, current_ + 1); ++i) DeleteUndoRecord(&groups_[i]);
  auto* group = new UNDOBASE;
  group->name = name;
  group->blocks.push_back(NewBlock(kBlockSize));
  groups_[current_] = group;
  count_ = int16_t(current_ + 1);
  NoticeFromUndo();
}

void EUndo::KillLastUndo() {
  if (suspended_ != 0) return;
  if (current_ >= 0) {
    DeleteUndoRecord(&groups_[current_]);
    --current_;
    --count_;
  }
  NoticeFromUndo();
}

void EUndo::DeleteUndoRecord(UNDOBASE** slot) {
  UNDOBASE* group = *slot;
  if (group == nullptr) return;
  // DeleteUndoData sees each record while its bytes still exist, so a document can release
  // whatever the record refers to.
  ForEachRecord(*group, [this](int16_t type, char* data, uint32_t length) { DeleteUndoData(type, data, length); });
  delete group;
  *slot = nullptr;
}

void EUndo::DeleteUndo() {
  for (int i = 0; i < kGroups; ++i) DeleteUndoRecord(&groups_[i]);
  current_ = -1;
  count_ = 0;
}

void EUndo::RegisterUndo(short type, const void* data, uint32_t length) {
  // Replaying runs the document's own operations, and what they register must not be added to the
  // group being read.
  if (replaying_ != 0 || suspended_ != 0 || current_ < 0 || groups_[current_] == nullptr) return;
  std::vector<Block>& blocks = groups_[current_]->blocks;
  const uint64_t needed = uint64_t(length) + kRecordExtra;
  // A record is never split over two blocks. With 2000 of 2040 bytes used, 100 bytes of data need
  // 112 and open a new block; 3000 bytes get a block of their own of 3036.
  if (blocks.back().used + needed > blocks.back().capacity) {
    blocks.push_back(NewBlock(uint32_t(std::max<uint64_t>(kBlockSize, needed + 24))));
  }
  Block& block = blocks.back();
  char* at = block.bytes.get() + block.used;
  const int16_t t = type;
  Put(at, &t, sizeof t);
  Put(at, &length, sizeof length);
  // A record without data may come with a null pointer, which memcpy must not be given.
  if (length != 0) Put(at, data, length);
  Put(at, &t, sizeof t);
  Put(at, &length, sizeof length);
  block.used += uint32_t(needed);
  changed_ = 1;
}

LOGICAL EUndo::FinishUndo(LOGICAL) {
  const int16_t changed = changed_;
  // Has to come before suspended_ is set, since KillLastUndo does nothing once recording is
  // suspended.
  if (changed == 0) KillLastUndo();
  suspended_ = 1;
  return changed;
}

void EUndo::HandleUndo() {
  if (!HaveUndo()) return;
  replaying_ = 1;
  if (UNDOBASE* group = groups_[current_]) {
    for (auto block = group->blocks.rbegin(); block != group->blocks.rend(); ++block) {
      for (uint32_t end = block->used; end > 0;) {
        uint32_t length;
        // The last four bytes before end are the newest record's length. With records of 10 and 4
        // bytes end starts at 38, steps to 22 for the second and then to 0 for the first.
        std::memcpy(&length, block->bytes.get() + end - sizeof length, sizeof length);
        end -= length + kRecordExtra;
        int16_t type;
        ReadHead(block->bytes.get() + end, type, length);
        ProcessUndo(type, block->bytes.get() + end + kHead, length);
      }
    }
  }
  replaying_ = 0;
  --current_;
  NoticeFromUndo();
}

void EUndo::HandleRedo() {
  if (!HaveRedo()) return;
  replaying_ = 1;
  // Redo steps up before replaying, because its group lies above current_; Undo replays first and
  // steps down afterwards.
  ++current_;
  if (UNDOBASE* group = groups_[current_]) {
    ForEachRecord(*group, [this](int16_t type, char* data, uint32_t length) { ProcessRedo(type, data, length); });
  }
  replaying_ = 0;
  NoticeFromUndo();
}

LOGICAL EUndoDocument::GetUndoCode(std::string& code) {
  char name[256] = {};
  const LOGICAL have = GetUndoOperation(name) != 0 ? TRUE : FALSE;
  code = name;
  return have;
}

LOGICAL EUndoDocument::GetRedoCode(std::string& code) {
  char name[256] = {};
  const LOGICAL have = GetRedoOperation(name) != 0 ? TRUE : FALSE;
  code = name;
  return have;
}

std::string EUndoDocument::UndoMenuText() {
  std::string name;
  GetUndoCode(name);
  // With nothing to undo the name is empty and the text is just "Undo " with its trailing space.
  return "Undo " + name;
}

std::string EUndoDocument::RedoMenuText() {
  std::string name;
  GetRedoCode(name);
  return "Redo " + name;
}

}  // namespace zota
