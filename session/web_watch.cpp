#include "web_watch.h"

#include <charconv>

namespace session {

namespace {
// Enough for a burst of beeps between two looks of the page; older ones are long played.
constexpr std::size_t kBeepsKept = 16;
constexpr std::string_view kBeepPrefix = "beep 0x";
}  // namespace

void ScreenWatch::OnEvent(std::string_view line) {
    if (line.starts_with(kBeepPrefix)) {
        unsigned type = 0;
        std::string_view digits = line.substr(kBeepPrefix.size());
        std::from_chars(digits.data(), digits.data() + digits.size(), type, 16);
        m_beeps.push_back(Beep{++m_beepSequence, type});
        if (m_beeps.size() > kBeepsKept) m_beeps.pop_front();
    }
    // Every line may matter to the page or to the end of the session (a task's exit), so
    // each one counts as news.
    Changed();
}

void ScreenWatch::OnScreenChanged() { Changed(); }

void ScreenWatch::End() {
    m_ended = true;
    Changed();
}

void ScreenWatch::EndInput() {
    if (--m_inputsInProgress == 0) m_changed.notify_all();
}

void ScreenWatch::Changed() {
    ++m_version;
    if (m_inputsInProgress == 0 || m_ended) m_changed.notify_all();
}

}  // namespace session
