#pragma once
// Init's decision for a run with Debug on: the diagnostic path is used only when WinSock was
// unused so far and is loaded and started, and the client opens. Quit gives back what the
// decision took, whether the path is still on or not.

// True when the diagnostic path can be used; the client is then open. What was taken on the
// way stays taken until CloseDiagnosticPath, even when a later step failed.
bool OpenDiagnosticPath();
// Closes the client's socket, ends WinSock's start-up and unloads it: each only when
// OpenDiagnosticPath took it since the last close.
void CloseDiagnosticPath();
