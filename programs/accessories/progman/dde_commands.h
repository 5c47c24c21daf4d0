// Program Manager's DDE command language: each command in brackets, its arguments in
// parentheses, separated by commas; an argument in quotes may hold commas and parentheses.
//   [CreateGroup(Varnock)][AddItem(C:\VARNOCK\varnock.exe, Varnock)]
#pragma once

#include <string>
#include <vector>

struct TDdeCommand {
    std::string name;               // as written: "AddItem"
    std::vector<std::string> args;  // without the quotes and the spaces round them
};

// The commands of an execute string. False, with `commands` empty, when the string is not
// well formed: then none of it is carried out.
bool ParseDdeCommands(const std::string& text, std::vector<TDdeCommand>& commands);
