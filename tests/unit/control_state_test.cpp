// A control's state is handed out for a window of that control's class only: asked of a window
// of another class, the test build ends the process, naming both classes.
#include "kernel/scheduler.h"
#include "user/controls/edit_data.h"
#include "user/controls/listbox_data.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ControlState : public ::testing::Test {
protected:
    ~ControlState() override
    {
        for (HWND hwnd : m_made)
            plat::Windows().Remove(hwnd);
    }

    plat::Window& Make(const std::string& className, bool programsOwn = false)
    {
        plat::Window& window = plat::Windows().Create();
        window.className = className;
        if (programsOwn)
            window.classOwner = reinterpret_cast<HINSTANCE>(0x1000);
        m_made.push_back(window.handle);
        return window;
    }

private:
    plat::SessionLock m_lock{plat::TheScheduler().Mutex()};
    std::vector<HWND> m_made;
};

TEST_F(ControlState, OfItsOwnClassIsMadeOnceAndKept)
{
    plat::Window& list = Make("LISTBOX");
    plat::ListBoxData* data = plat::ControlStateOf<plat::ListBoxData>(list);
    ASSERT_NE(data, nullptr);
    data->entries.push_back("README.TXT");
    EXPECT_EQ(plat::ControlStateOf<plat::ListBoxData>(list), data);
    EXPECT_EQ(plat::ControlStateOf<plat::ListBoxData>(list)->entries.size(), 1u);
}

#ifdef VARNOCK_CHECKED_BUILD
TEST_F(ControlState, OfAnotherClassEndsTheProcessNamingBoth)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An edit whose state exists: the list box's state must not be read out of it.
    plat::Window& edit = Make("EDIT");
    ASSERT_NE(plat::ControlStateOf<plat::EditData>(edit), nullptr);
    EXPECT_DEATH(plat::ControlStateOf<plat::ListBoxData>(edit),
                 "win: the LISTBOX control's state asked of a window of the class EDIT");
    // A window without state yet: it must not be given another class's.
    EXPECT_DEATH(plat::ControlStateOf<plat::EditData>(Make("BUTTON")),
                 "win: the EDIT control's state asked of a window of the class BUTTON");
    // A program's own class of the same name is not the system's list box.
    EXPECT_DEATH(plat::ControlStateOf<plat::ListBoxData>(Make("LISTBOX", true)),
                 "win: the LISTBOX control's state asked of a window of the program's class "
                 "LISTBOX");
}
#endif

}  // namespace
