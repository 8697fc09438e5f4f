// Programs of the one desktop. The process's own code is program 1, whose id is the real
// process number; the test API starts simulated programs on threads of their own, whose ids
// lie above every real process number (0x40000000 and up), so DDE never meets them.
#pragma once
#include "pm/types.h"

namespace pm {

constexpr PID kFirstSimulatedProgram = 0x40000000u;

// The program of the calling thread (threads inherit their creator's program).
PID CurrentProgram();
// Sets the calling thread's program (at the start of a thread).
void SetThreadProgram(PID pid);
// TRUE for program 1 and for simulated programs whose function has not returned.
bool ProgramAlive(PID pid);
inline bool IsSimulatedProgram(PID pid) {
  return pid >= kFirstSimulatedProgram;
}

// Shared memory held by the clipboard (base/memory.cpp). The caller's access to the block
// moves to the clipboard; FALSE when the caller has none or the block is not giveable
// shared memory.
bool ShmGiveToClipboard(void* block);
// The clipboard's access goes; the block is freed when no program holds it any more.
void ShmFreeFromClipboard(void* block);
// A program ended: every access it held goes.
void ShmProgramEnded(PID pid);
// Live shared blocks (for the test API).
ULONG ShmBlockCount();

}  // namespace pm
