// DDE inside the platform.
#pragma once

namespace pm {
// Makes this program reachable for DDE from other programs (once; later calls do nothing).
// Called when the first message queue is made, so that a program that only answers is found.
void StartDdeService();
}  // namespace pm
