// What the platform's own start-up and the tests need of file_replace.cpp beyond what programs
// use (include/file_replace.h).
#pragma once

namespace dos {

// Forgets which sets are being written in this process, as a new process knows none: their
// journals become what a dead session left, for the next recovery.
void ForgetLiveReplacements();

}  // namespace dos
