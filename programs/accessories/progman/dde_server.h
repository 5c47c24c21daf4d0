// Program Manager as a DDE server, service and topic PROGMAN: each execute string is read up
// to its first zero byte and carried out command by command, stopping at the first that fails.
#pragma once

bool StartDdeServer();
void StopDdeServer();
