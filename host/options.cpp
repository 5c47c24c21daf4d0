/*
 * Turns the arguments into an Options value and holds the usage text. ParseOptions walks the
 * arguments with one index, which it shares with the helper that fetches an option's value. The
 * first argument that is not an option ends the walk; it and everything after it become the
 * program's command line. The first bad argument ends parsing with a BadInput failure, but the
 * form of the drive texts and the way options combine are not checked here.
 */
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

outcome::Result<Options> ParseOptions(const std::vector<std::string>& args)
{
    using outcome::Code;
    using outcome::Fail;
    Options options;
    std::size_t i = 0;
    // Moves the shared index onto the value, so the loop's own increment then steps past it.
    // Whatever comes next is taken, even if it looks like an option: --script --no-shell names a
    // script called --no-shell.
    auto value = [&](const std::string& flag) -> outcome::Result<std::string> {
        if (i + 1 >= args.size())
            return Fail(Code::BadInput, flag + " needs a value");
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument later in the line still fails despite the request
            // for help.
            options.help = true;
        } else if (arg == "--machine") {
            auto v = value(arg);
            if (!v)
                return std::unexpected(v.error());
            options.machine = *v;
        } else if (arg == "--display") {
            auto v = value(arg);
            if (!v)
                return std::unexpected(v.error());
            if (*v == "headless")
                options.display = DisplayKind::Headless;
            else if (*v == "web")
                options.display = DisplayKind::Web;
            else
                return Fail(Code::BadInput, "--display is headless or web, not " + *v);
        } else if (arg == "--script") {
            auto v = value(arg);
            if (!v)
                return std::unexpected(v.error());
            options.script = *v;
        } else if (arg == "--no-shell") {
            options.noShell = true;
        } else if (arg == "--port") {
            auto v = value(arg);
            if (!v)
                return std::unexpected(v.error());
            // std::stoi throws on text without a number and ignores letters after one, so only
            // plain digits reach it. Five digits make at most 99999, which fits an int. Anything
            // else becomes 0, which the range check refuses: 8080 passes, 70000 is out of range
            // and 008080 is too long.
            const bool digits = !v->empty() && v->size() <= 5 &&
                                v->find_first_not_of("0123456789") == std::string::npos;
            const int port = digits ? std::stoi(*v) : 0;
            if (port < 1 || port > 65535)
                return Fail(Code::BadInput, "--port is a number from 1 to 65535, not " + *v);
            options.port = port;
        } else if (arg == "--drive") {
            auto v = value(arg);
            if (!v)
                return std::unexpected(v.error());
            // Drives add up in the order given, whereas repeating another option that takes a
            // value replaces the earlier one.
            options.drives.push_back(*v);
        } else if (arg == "--windows") {
            auto v = value(arg);
            if (!v)
                return std::unexpected(v.error());
            options.windows = *v;
        } else if (arg == "--new-token") {
            options.newToken = true;
        } else if (arg.rfind("--", 0) == 0) {
            // A bare -- and the form --port=80 end up here too. An unknown option with a single
            // dash does not, and starts the program's command line instead.
            return Fail(Code::BadInput, "unknown option " + arg);
        } else {
            // The index stays on the program's name for the loop below. Options after that name
            // belong to the program, so --no-shell has to come before it.
            break;
        }
    }
    // Joins with single spaces and adds no quotes, so an argument that contains a space can no
    // longer be told from two. With no program named, the loop does not run and the text stays
    // empty.
    for (; i < args.size(); ++i)
        options.program += (options.program.empty() ? "" : " ") + args[i];
    return options;
}

}  // namespace session
