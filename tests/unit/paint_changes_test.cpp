// A window's paint tells the displays that the screen changed only when it drew something
// other than what the last paint left: a dialog's controls and a message box paint nothing of
// their own, and each such paint would otherwise have the web display build a screen anew.
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "user/window.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

class CountingListener : public plat::SessionListener {
public:
    void OnEvent(std::string_view) override {}
    void OnScreenChanged() override { ++changes; }
    int changes = 0;
};

// One paint: the texts drawn between BeginPaint and EndPaint.
void Paint(HWND hwnd, const std::vector<std::string>& texts)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    int y = 0;
    for (const std::string& text : texts)
        TextOut(dc, 0, y += 16, text.c_str(), static_cast<int>(text.size()));
    EndPaint(hwnd, &paint);
}

TEST(PaintChanges, AreToldOnlyWhenThePaintingDiffers)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> now;
        bool changed;
    } cases[] = {
        {"nothing drawn, nothing again", {}, {}, false},
        {"the same texts again", {"Backup", "Compare"}, {"Backup", "Compare"}, false},
        {"a text changed", {"step 1"}, {"step 2"}, true},
        {"a text added", {"Backup"}, {"Backup", "Compare"}, true},
        {"every text gone", {"Backup"}, {}, true},
        {"the same texts in another order", {"A", "B"}, {"B", "A"}, true},
    };
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    CountingListener listener;
    plat::AddListener(&listener);
    for (const Case& c : cases) {
        plat::Window& window = plat::Windows().Create();
        HWND hwnd = window.handle;
        Paint(hwnd, c.before);
        listener.changes = 0;
        Paint(hwnd, c.now);
        EXPECT_EQ(listener.changes, c.changed ? 1 : 0) << c.name;
        plat::Windows().Remove(hwnd);
    }
    plat::RemoveListener(&listener);
}

}  // namespace
