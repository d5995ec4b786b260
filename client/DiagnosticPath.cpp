// Init's decision whether a run with Debug on can use the diagnostic path, and Quit's release
// of what it took.
#include "client/DiagnosticPath.h"

#include "client/CLUMOCLI.h"
#include "client/WS32LIB.h"
#include "client/WinsockEntries.h"

namespace {

constexpr WORD kWinsockVersion = 2;

// What the last decision took: the loader's load, then WinSock's start-up (the client's socket
// goes with the start-up: the client's Close ends both). Only the run's thread touches it.
bool g_Loaded = false;
bool g_Started = false;

}  // namespace

bool OpenDiagnosticPath() {
    // Only a run that finds WinSock unused loads, starts and opens it; each step must succeed.
    if (WS32LIB_GetLoadCount() != 0) return false;
    if (WS32LIB_LoadDLL() != 0) return false;
    g_Loaded = true;
    if (WS32LIB::WSAStartup(kWinsockVersion, &g_Client.wsaData) != 0) return false;
    g_Started = true;
    return g_Client.Open() == 0;
}

void CloseDiagnosticPath() {
    if (g_Started)
        g_Client.Close();  // the socket if one is open, the start-up, one unload
    else if (g_Loaded)
        WS32LIB_UnloadDLL();
    g_Loaded = false;
    g_Started = false;
}
