// Services.dll is read as a data file for its pictures; its entry point only says yes.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
