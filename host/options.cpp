#include "options.h"

namespace session {

const char* UsageText()
{
    return "usage: win [--machine DIR] [--display headless|web] [--script FILE|-] [--no-shell]\n"
           "           [--port N] [--new-token] [--drive L=FOLDER|L=image:FILE[@N]]...\n"
           "           [--windows DIR] [PROGRAM [ARGS]]\n"
           "\n"
           "Boots a Windows 3.1 session on a machine and runs PROGRAM in it (like WIN VARNOCK).\n"
           "\n"
           "  --machine DIR      the machine folder; made from the default image when DIR does "
           "not\n"
           "                     exist yet (default: a machine under the user's data directory)\n"
           "  --display KIND     web: serve the desktop to a browser on 127.0.0.1 (the default);\n"
           "                     headless: run a script and print the transcript (the default\n"
           "                     when --script is given)\n"
           "  --script FILE      the headless script to run, - for standard input\n"
           "  --no-shell         do not start Program Manager (C:\\WINDOWS\\PROGMAN.EXE)\n"
           "  --port N           the web display listens on port N of 127.0.0.1 (default: a free "
           "port)\n"
           "  --new-token        the web display's address gets a new token; without it the token\n"
           "                     kept in the machine folder is used again, so the address stays "
           "the same\n"
           "  --drive L=FOLDER   for this session, drive L: is the host folder FOLDER (an "
           "emulator's\n"
           "                     C: folder, as DOSBox mounts it); machine.ini is not changed\n"
           "  --drive L=image:FILE[@N]\n"
           "                     for this session, drive L: is the FAT disk image FILE, or its\n"
           "                     partition N (1 to 4), read and written through GNU mtools\n"
           "                     While C: is mapped so, the machine's own C: is V: (run\n"
           "                     V:\\VARNOCK\\VARNOCK.EXE) and Program Manager is not started.\n"
           "  --windows DIR      the Windows directory, such as C:\\WIN31 (default: "
           "machine.ini's,\n"
           "                     C:\\WINDOWS); it must exist on a drive mapped with --drive\n"
           "  --help             this text\n"
           "\n"
           "PROGRAM is a DOS path or name on the machine, for example C:\\VARNOCK\\VARNOCK.EXE.\n";
}

Options ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    std::size_t i = 0;
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--machine") {
            if (auto v = value(arg))
                options.machine = *v;
            else
                return options;
        } else if (arg == "--display") {
            auto v = value(arg);
            if (!v)
                return options;
            if (*v == "headless")
                options.display = DisplayKind::Headless;
            else if (*v == "web")
                options.display = DisplayKind::Web;
            else {
                error = "--display is headless or web, not " + *v;
                return options;
            }
        } else if (arg == "--script") {
            if (auto v = value(arg))
                options.script = *v;
            else
                return options;
        } else if (arg == "--no-shell") {
            options.noShell = true;
        } else if (arg == "--port") {
            auto v = value(arg);
            if (!v)
                return options;
            const bool digits = !v->empty() && v->size() <= 5 &&
                                v->find_first_not_of("0123456789") == std::string::npos;
            const int port = digits ? std::stoi(*v) : 0;
            if (port < 1 || port > 65535) {
                error = "--port is a number from 1 to 65535, not " + *v;
                return options;
            }
            options.port = port;
        } else if (arg == "--drive") {
            if (auto v = value(arg))
                options.drives.push_back(*v);
            else
                return options;
        } else if (arg == "--windows") {
            if (auto v = value(arg))
                options.windows = *v;
            else
                return options;
        } else if (arg == "--new-token") {
            options.newToken = true;
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg;
            return options;
        } else {
            break;
        }
    }
    for (; i < args.size(); ++i)
        options.program += (options.program.empty() ? "" : " ") + args[i];
    return options;
}

}  // namespace session
