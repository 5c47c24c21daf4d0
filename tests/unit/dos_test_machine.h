// A fresh machine in a temporary folder for one test, made current for the test's thread
// with a task context of its own; everything goes when the test ends.
#pragma once

#include "dos/dos_api.h"
#include "dos/fault_injection.h"
#include "dos/machine.h"
#include "dos/task_context.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dos_test {

namespace fs = std::filesystem;

// Gives the unit tests a machine to run DOS calls on, and host paths to see from outside what
// those calls did. TempMachine fills its folder from an image or with three empty drives and a
// machine.ini, opens it, and then registers pointers to its own machine and task context as
// current. The host file helpers go round the dos functions, so a test can prepare bytes and check
// results without the code it tests.
inline fs::path SourceImage()
{
    return fs::path(VARNOCK_SOURCE_DIR) / "machine" / "image";
}

inline fs::path MakeTempFolder()
{
    // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
    // writable string.
    std::string pattern = (fs::temp_directory_path() / "varnock-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

inline void WriteHostFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadHostFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file; a test that
    // cares about the difference must check existence as well.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool SetDosAttribute(const fs::path& path, std::string_view text)
{
    return ::setxattr(path.c_str(), "user.DOSATTRIB", text.data(), text.size(), 0) == 0;
}

class TempMachine {
public:
    // A machine made from the default image in the source tree.
    static TempMachine FromImage() { return TempMachine(SourceImage()); }
    // A bare machine: drives A:, C: and D: as empty folders, Windows in C:\WINDOWS (absent).
    static TempMachine Bare() { return TempMachine(std::nullopt); }

    // The registered pointers lead into this object, so it must not move. FromImage and Bare can
    // still return by value because the object is built directly in the caller's variable.
    TempMachine(TempMachine&&) = delete;
    ~TempMachine()
    {
        // Failures a test injected but never used up must not reach the next test. The two
        // registrations are cleared while the members they point to still exist.
        dos::ClearInjectedFailures();
        dos::SetThreadTaskContext(nullptr);
        dos::SetCurrentMachine(nullptr);
        std::error_code ignored;
        fs::remove_all(m_temp, ignored);
    }

    const fs::path& Folder() const { return m_folder; }
    fs::path disk(std::string_view relative = {}) const { return m_folder / "disk" / relative; }
    fs::path C(std::string_view relative = {}) const { return m_folder / "drive_c" / relative; }
    fs::path D(std::string_view relative = {}) const { return m_folder / "drive_d" / relative; }
    const dos::Machine& Machine() const { return *m_machine; }
    dos::TaskContext& Context() { return m_context; }

private:
    // The machine goes in a subfolder that does not exist yet, because MakeMachine refuses a
    // folder that is already there.
    explicit TempMachine(const std::optional<fs::path>& image)
        : m_temp(MakeTempFolder()), m_folder(m_temp / "machine")
    {
        if (image) {
            const auto made = dos::MakeMachine(*image, m_folder);
            if (!made)
                throw std::runtime_error(made.error().message);
        } else {
            for (const char* drive : {"disk", "drive_c", "drive_d"})
                fs::create_directories(m_folder / drive);
            WriteHostFile(
                m_folder / "machine.ini",
                "[drives]\nA=disk\nC=drive_c\nD=drive_d\n[windows]\ndirectory=C:\\WINDOWS\n");
        }
        auto opened = dos::Machine::Open(m_folder);
        if (!opened)
            throw std::runtime_error(opened.error().message);
        m_machine = std::move(*opened);
        dos::SetCurrentMachine(&*m_machine);
        dos::SetThreadTaskContext(&m_context);
    }

    // Must stay declared before m_folder, whose initializer reads it.
    fs::path m_temp;
    fs::path m_folder;
    std::optional<dos::Machine> m_machine;
    dos::TaskContext m_context;
};

}  // namespace dos_test
