#include "display/web/web_watch.h"

#include "display/web/web_snapshot.h"
#include "kernel/task.h"

#include <charconv>

namespace session {

namespace {
// Enough for a burst of beeps between two looks of the page; older ones are long played.
constexpr std::size_t kBeepsKept = 16;
constexpr std::string_view kBeepPrefix = "beep 0x";
}  // namespace

void ScreenWatch::OnEvent(std::string_view line)
{
    bool beep = line.starts_with(kBeepPrefix);
    if (beep) {
        unsigned type = 0;
        std::string_view digits = line.substr(kBeepPrefix.size());
        std::from_chars(digits.data(), digits.data() + digits.size(), type, 16);
        m_beeps.push_back(Beep{++m_beepSequence, type});
        if (m_beeps.size() > kBeepsKept)
            m_beeps.pop_front();
    }
    // Every line may matter to the page or to the end of the session (a task's exit), so
    // each one counts as news.
    Changed();
    // The other lines come with changes of the screen, which show the work themselves.
    if (beep)
        ShowWork();
}

void ScreenWatch::OnScreenChanged()
{
    Changed();
    ShowWork();
}

void ScreenWatch::End()
{
    m_ended = true;
    Changed();
}

void ScreenWatch::EndInput()
{
    if (--m_inputsInProgress == 0)
        m_changed.notify_all();
}

void ScreenWatch::Changed()
{
    ++m_version;
    if (m_inputsInProgress == 0 || m_ended)
        m_changed.notify_all();
}

void ScreenWatch::ShowWork()
{
    if (!plat::CurrentTask() || m_ended)
        return;
    auto now = BusyScreenPace::Clock::now();
    if (!m_pace.ShouldBuild(now))
        return;
    auto screen = std::make_shared<const std::string>(ScreenSnapshot(*this));
    auto visibleFrom = m_pace.Built(now, BusyScreenPace::Clock::now() - now);
    m_screens->PublishBusy({m_version, [screen] { return *screen; }}, visibleFrom);
    // The idle screen that follows must be news to a page that got this one, even when nothing
    // changes in between.
    ++m_version;
}

std::shared_ptr<const std::string> ScreenWatch::IdleScreenText()
{
    if (!m_idleText || m_idleTextVersion != m_version) {
        m_idleText = std::make_shared<const std::string>(ScreenSnapshot(*this));
        m_idleTextVersion = m_version;
    }
    return m_idleText;
}

void ScreenWatch::PublishIdleScreen()
{
    NoteIdle();
    m_screens->PublishIdle({m_version, [text = IdleScreenText()] { return *text; }}, m_ended);
}

}  // namespace session
