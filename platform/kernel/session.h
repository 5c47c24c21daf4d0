// The session: one running Windows on one machine, and the displays that watch it.
#pragma once

#include "dos/outside/outside_drives.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A display listens to the session: every transcript line, and every change of what is on
// the screen. Both are called with the session lock held.
class SessionListener {
public:
    virtual ~SessionListener() = default;
    virtual void OnEvent(std::string_view line) = 0;
    virtual void OnScreenChanged() {}
};

void AddListener(SessionListener* listener);
void RemoveListener(SessionListener* listener);

// Writes one transcript line (UTF-8, without line end) to every listener.
void Record(std::string_view line);
// Tells the listeners that windows, texts or states changed.
void ScreenChanged();

// Within its life the screen's changes are told once, at its end: the platform's own work that
// changes the screen in many small steps (a dialog and its controls made, a message box shown)
// is one change to the displays, which then build one screen of it rather than one a step.
class ScreenChangeBatch {
public:
    ScreenChangeBatch();
    ~ScreenChangeBatch();
    ScreenChangeBatch(const ScreenChangeBatch&) = delete;
    ScreenChangeBatch& operator=(const ScreenChangeBatch&) = delete;
};

// Boots the session on a machine folder: loads machine.ini, takes the machine's session lock
// and prepares the platform. `outside` maps drives to folders or disk images elsewhere for this
// session only, and may name the Windows directory.
struct OutsideDrives {
    std::vector<dos::outside::DriveChoice> drives;
    std::optional<std::string> windowsDirectory;
};
outcome::Result<> BootSession(const std::filesystem::path& machineDir,
                              const OutsideDrives& outside = {});
// Removes what the session left in temporary folders.
void EndSession();

}  // namespace plat
