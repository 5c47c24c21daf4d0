// Helpers for rc's tests: scripts compiled from text, and a scratch folder for the scripts,
// headers and icons that a test needs on disk.
#pragma once

#include "parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rc::test {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rc_test_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    std::filesystem::path write(const std::string& name, const std::string& contents) const
    {
        const std::filesystem::path file = m_path / name;
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

private:
    std::filesystem::path m_path;
};

// The script as rc reads it, named test.rc in `dir` (for includes and icons).
inline Script parse(const std::string& text, const std::filesystem::path& dir = "/nonexistent")
{
    auto script = ParseScript(text, dir / "test.rc");
    if (!script) {
        ADD_FAILURE() << FormatDiagnostic(script.error()) << "\nin:\n" << text;
        return {};
    }
    return std::move(*script);
}

// The error that the script must produce.
inline outcome::Error parseError(const std::string& text,
                                 const std::filesystem::path& dir = "/nonexistent")
{
    auto script = ParseScript(text, dir / "test.rc");
    if (!script)
        return script.error();
    ADD_FAILURE() << "the script compiled:\n" << text;
    return {};
}

// A one-dialog script around the given dialog statements and controls.
inline Dialog parseDialog(const std::string& header, const std::string& controls = "")
{
    const Script script =
        parse("D DIALOG 1, 2, 3, 4\n" + header + "\nBEGIN\n" + controls + "\nEND\n");
    EXPECT_EQ(script.dialogs.size(), 1u);
    return script.dialogs.empty() ? Dialog{} : script.dialogs.front();
}

inline Control parseControl(const std::string& statement)
{
    const Dialog dialog = parseDialog("", statement);
    EXPECT_EQ(dialog.controls.size(), 1u) << statement;
    return dialog.controls.empty() ? Control{} : dialog.controls.front();
}

}  // namespace rc::test
