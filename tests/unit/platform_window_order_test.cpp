// The order of top-level windows, which the `windows` command prints topmost first: a window
// brought to the top takes the windows it owns along, above itself.
#include "kernel/scheduler.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class PlatformWindowOrder : public ::testing::Test {
protected:
    ~PlatformWindowOrder() override
    {
        for (auto& [name, hwnd] : m_handles)
            plat::Windows().Remove(hwnd);
    }

    // A top-level window named `name`, owned by `owner` (none when empty), put on top.
    void Make(const std::string& name, const std::string& owner = "")
    {
        plat::Window& window = plat::Windows().Create();
        window.className = name;
        window.owner = owner.empty() ? nullptr : m_handles.at(owner);
        m_handles[name] = window.handle;
        plat::Windows().BringToTop(window.handle);
    }

    void Raise(const std::string& name) { plat::Windows().BringToTop(m_handles.at(name)); }

    // This test's windows, bottom first.
    std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        for (HWND hwnd : plat::Windows().ZOrder())
            for (auto& [name, handle] : m_handles)
                if (handle == hwnd)
                    names.push_back(name);
        return names;
    }

private:
    // The window table is the session's: reached with the session lock held, as a display does.
    plat::SessionLock m_lock{plat::TheScheduler().Mutex()};
    std::map<std::string, HWND> m_handles;
};

TEST_F(PlatformWindowOrder, OwnedWindowsComeUpWithTheirOwner)
{
    Make("MAIN");
    Make("TOOL", "MAIN");
    Make("BOX", "TOOL");
    Make("OTHER");
    Make("FIND", "MAIN");
    EXPECT_EQ(Order(), (std::vector<std::string>{"MAIN", "TOOL", "BOX", "OTHER", "FIND"}));

    Raise("MAIN");
    EXPECT_EQ(Order(), (std::vector<std::string>{"OTHER", "MAIN", "TOOL", "BOX", "FIND"}));

    Raise("TOOL");  // takes BOX along, leaves its owner and its sibling below
    EXPECT_EQ(Order(), (std::vector<std::string>{"OTHER", "MAIN", "FIND", "TOOL", "BOX"}));

    Raise("OTHER");
    EXPECT_EQ(Order(), (std::vector<std::string>{"MAIN", "FIND", "TOOL", "BOX", "OTHER"}));

    Raise("BOX");
    EXPECT_EQ(Order(), (std::vector<std::string>{"MAIN", "FIND", "TOOL", "OTHER", "BOX"}));
}

}  // namespace
