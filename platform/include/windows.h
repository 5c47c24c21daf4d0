// The Windows 3.1 API as the platform provides it to programs and libraries.
#pragma once

#include "win16/api.h"
#include "win16/messages.h"
#include "win16/styles.h"
#include "win16/types.h"
