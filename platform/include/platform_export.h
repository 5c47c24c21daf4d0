// What the platform library exports. It is built with hidden visibility: nothing of it is seen
// from outside unless it is marked here.
#pragma once

// The API that the programs call, declared in this folder: Windows' functions (WINAPI_IMPORT)
// and the C run-time's DOS services.
#define PLATFORM_API __attribute__((visibility("default")))
#define PLATFORM_API_BEGIN _Pragma("GCC visibility push(default)")
#define PLATFORM_API_END _Pragma("GCC visibility pop")

// What the host executable (win) drives a session with: starting it, its displays, the web
// display's view of the screen and its input. Declared in session/, for win only: no program
// calls it.
#define PLATFORM_HOST_API __attribute__((visibility("default")))
