// rc: compiles a resource script into the C++ source of a module's resources.
//
//   rc INPUT.rc -o OUTPUT.cpp
//
// On an error it prints FILE:LINE: error: MESSAGE, exits with 1 and leaves no output file, so
// a build cannot go on with data from an older script.
#include "parser.h"
#include "writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int Usage()
{
    std::cerr << "usage: rc INPUT.rc -o OUTPUT.cpp\n";
    return 2;
}

bool SameContents(const fs::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream old;
    old << in.rdbuf();
    return old.str() == text;
}

// Leaves an unchanged output alone, so the build does not recompile it; otherwise writes a
// temporary file beside it and renames it over, so a reader never sees half a file.
bool WriteIfChanged(const fs::path& path, const std::string& text)
{
    if (SameContents(path, text))
        return true;
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        fs::remove(temporary, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path input, output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && input.empty())
            input = arg;
        else
            return Usage();
    }
    if (input.empty() || output.empty())
        return Usage();

    const auto script = rc::CompileScript(input);
    if (!script) {
        std::cerr << rc::FormatDiagnostic(script.error()) << '\n';
        std::error_code ignored;
        fs::remove(output, ignored);
        return 1;
    }
    const std::string source = rc::WriteResourceSource(*script, input.filename().string());
    if (!WriteIfChanged(output, source)) {
        std::cerr << output.string() << ": error: cannot write the output file\n";
        return 1;
    }
    return 0;
}
