// The headless display: runs a script against the session and prints the transcript.
#pragma once

#include "kernel/session.h"
#include "kernel/session_lock.h"

#include <istream>
#include <ostream>
#include <string>

namespace plat {

class HeadlessDisplay : public SessionListener {
public:
    explicit HeadlessDisplay(std::ostream& transcript) : m_out(transcript) {}

    void OnEvent(std::string_view line) override;

    // Runs every command of the script, each when the whole session is idle. With the session
    // lock held. Returns 0, or 2 after a line that could not be carried out (reported on
    // `errors`, naming the line).
    int RunScript(std::istream& script, SessionLock& lock, std::ostream& errors);

private:
    std::ostream& m_out;
};

}  // namespace plat
