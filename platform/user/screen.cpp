// The size of the screen that the session plays.
#include "user/screen.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace plat {

namespace {
std::atomic<int> g_width{kDefaultScreenWidth};
std::atomic<int> g_height{kDefaultScreenHeight};
}  // namespace

int ScreenWidth()
{
    // Without the session lock: the size is set once at the start and kept in an atomic.
    return g_width.load();
}
int ScreenHeight()
{
    // Without the session lock: the size is set once at the start and kept in an atomic.
    return g_height.load();
}

bool SetScreenSize(int width, int height)
{
    // The sizes that Windows 3.1's display drivers offered: VGA, Super VGA and 8514/XGA.
    const bool offered = (width == 640 && height == 480) || (width == 800 && height == 600) ||
                         (width == 1024 && height == 768);
    if (!offered)
        return false;
    g_width = width;
    g_height = height;
    return true;
}

}  // namespace plat

namespace plat {

outcome::Result<> ReadScreenSize(const std::filesystem::path& machineIni)
{
    std::ifstream in(machineIni);
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r\xEF\xBB\xBF");
        if (first == std::string::npos || line[first] == ';' || line[first] == '#')
            continue;
        std::string text = line.substr(first);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.pop_back();
        auto lower = [](std::string s) {
            for (auto& c : s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        if (text.front() == '[') {
            section = lower(text.substr(1, text.find(']') - 1));
            continue;
        }
        auto equals = text.find('=');
        if (section != "display" || equals == std::string::npos)
            continue;
        std::string key = lower(text.substr(0, equals));
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        if (key != "screen")
            continue;
        std::string value = lower(text.substr(equals + 1));
        value.erase(0, value.find_first_not_of(" \t"));
        int width = 0, height = 0;
        char by = 0, rest = 0;
        if (std::sscanf(value.c_str(), "%d%c%d%c", &width, &by, &height, &rest) != 3 || by != 'x' ||
            !SetScreenSize(width, height))
            return outcome::Fail(outcome::Code::BadInput,
                                 machineIni.string() + " line " + std::to_string(number) +
                                     ": [display] screen is 640x480, 800x600 or 1024x768, not \"" +
                                     value + "\"",
                                 machineIni, number);
    }
    return {};
}

}  // namespace plat
