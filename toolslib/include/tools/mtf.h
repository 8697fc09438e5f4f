// The generic recorder: MetaAction, the base of recorded actions, and MetaFile, a list of
// shared actions with a current position that records from a device and plays onto one.
//
// An action is shared by every metafile that holds it and counts them: it is made with a
// count of 1, which the first metafile that takes it (AddAction) assumes; whoever hands the
// same action to a further metafile first raises the count (Duplicate). A metafile gives its
// references back (Delete) when it drops the actions, and the last one deletes the action.
#pragma once
#include <atomic>
#include <cstdint>

#include "tools/contnr.h"
#include "tools/link.h"
#include "tools/solar.h"

#define METAFILE_END ((uint32_t)0xFFFFFFFF)

// Virtual operations in slot order: destructor, Execute.
class MetaAction {
 protected:
  // Actions end through Delete only, so no holder is left pointing at a freed one.
  virtual ~MetaAction();

 public:
  explicit MetaAction(uint16_t nKind = 0) : mnKind(nKind) {}
  MetaAction(const MetaAction&) = delete;
  MetaAction& operator=(const MetaAction&) = delete;

  // Draws the action on the device; the base does nothing.
  virtual void Execute(void* pDevice);

  uint16_t GetType() const { return mnKind; }
  uint32_t GetRefCount() const { return mnRefCount.load(std::memory_order_relaxed); }
  // One more holder.
  void Duplicate() { mnRefCount.fetch_add(1, std::memory_order_relaxed); }
  // One holder fewer; the last one deletes the action.
  void Delete();

 private:
  std::atomic<uint32_t> mnRefCount{1};
  uint16_t mnKind;
};

// Virtual operations in slot order: Linker, Hook, destructor.
class MetaFile {
 public:
  // Links or unlinks the metafile at the device it records; the base has no device side.
  virtual void Linker(void* pDevice, BOOL bLink);
  // Called once before each action while playing, with the action about to run current;
  // the base calls the hook link with this metafile.
  virtual void Hook();
  // A derived class that links into a device stops recording in its own destructor: from
  // here on Linker no longer reaches the device side.
  virtual ~MetaFile();

  MetaFile();
  // A copy holds the same actions (each one's count raised), the same position and hook;
  // it does not record.
  MetaFile(const MetaFile& r);
  // Takes the source's actions, position and hook; the target's own recording state stays.
  MetaFile& operator=(const MetaFile& r);

  // Drops every action (giving the references back); the position returns to the start.
  void Clear();
  // Appends the action, taking over one reference. A null action is ignored.
  void AddAction(MetaAction* pAction);
  MetaAction* GetAction(uint32_t nIndex) const {
    return static_cast<MetaAction*>(maList.GetObject(nIndex));
  }
  uint32_t GetActionCount() const { return maList.Count(); }
  // The action at the current position; null at the end.
  MetaAction* GetCurAction() const { return GetAction(mnCurPos); }
  uint32_t GetCurPos() const { return mnCurPos; }

  // Starts recording from the device (stopping a recording in progress first).
  void Record(void* pDevice);
  // Ends recording; a paused metafile is not linked, so it is not unlinked again.
  void Stop();
  // Pausing unlinks a recording metafile without ending the recording; resuming links it.
  void Pause(BOOL bPause);
  BOOL IsRecord() const { return mbRecord; }
  BOOL IsPause() const { return mbPause; }
  void* GetDevice() const { return mpDevice; }

  // Positioning for playing: to the first action, past the last, or to an index.
  void WindStart() { mnCurPos = 0; }
  void WindEnd() { mnCurPos = maList.Count(); }
  void Wind(uint32_t nPos) { mnCurPos = nPos < maList.Count() ? nPos : maList.Count(); }

  // Executes up to nCount actions (METAFILE_END: all) from the current position on the
  // device and leaves the position after the last one played. Actions that playing adds
  // to this metafile are not played in the same pass.
  void Play(void* pDevice, uint32_t nCount = METAFILE_END);

  Link ChangeHookHdl(const Link& rLink);
  const Link& GetHookHdl() const { return maHookHdl; }

 protected:
  void* mpDevice = nullptr;
  BOOL mbRecord = FALSE;
  BOOL mbPause = FALSE;

 private:
  void ReleaseActions();
  void CopyActions(const MetaFile& r);

  Container maList;
  uint32_t mnCurPos = 0;
  Link maHookHdl;
};
