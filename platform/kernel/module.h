// Modules and their instances.
//
// A module is a shared object named like a DOS file. Windows gives every instance of a program
// its own data segment; here every instance loads its own private copy of the module file, so
// its global data is its own. Libraries are loaded once per session.
#pragma once

#include "module_resources.h"
#include "windows.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);
using LibMainProc = int (*)(HINSTANCE, WORD, WORD, LPSTR);

struct Instance {
    HINSTANCE handle = nullptr;
    std::string moduleName;  // file name in upper case: "VARNOCK.EXE"
    std::string dosPath;     // full DOS path: "C:\\VARNOCK\\VARNOCK.EXE"
    std::filesystem::path copyPath;
    void* library = nullptr;  // dlopen handle of the private copy
    WinMainProc winMain = nullptr;
    LibMainProc libMain = nullptr;
    const res::ResourceTable* resources = nullptr;
    int libraryUses = 0;  // LoadLibrary count for libraries

    ~Instance();
    const res::DialogTemplate* FindDialog(const char* name) const;
    const res::IconResource* FindIcon(const char* name) const;
};

// Windows' error values for a module that cannot be loaded (WinExec, LoadLibrary).
constexpr UINT kErrorFileNotFound = 2;
constexpr UINT kErrorPathNotFound = 3;
constexpr UINT kErrorInvalidExe = 11;

struct LoadResult {
    std::shared_ptr<Instance> instance;
    UINT error = 0;
};

// Loads a private copy of the module at the host path.
LoadResult LoadInstance(const std::filesystem::path& hostPath, const std::string& dosPath);

// The folder where the session keeps its private copies; removed when the session ends.
void SetModuleCopyFolder(const std::filesystem::path& folder);

// Instances by handle. The registry holds weak references: tasks and library users own them.
void RegisterInstance(const std::shared_ptr<Instance>& instance);
std::shared_ptr<Instance> FindInstance(HINSTANCE handle);
std::shared_ptr<Instance> FindLibrary(const std::string& dosPath);
std::vector<std::shared_ptr<Instance>> AllInstances();
void ForgetInstance(HINSTANCE handle);

}  // namespace plat
