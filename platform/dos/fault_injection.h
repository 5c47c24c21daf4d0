// A test seam: make a chosen file operation fail, by operation and DOS path.
//
// Tests arm it directly; a session arms it from the environment variable WIN_FAIL, a list of
// OPERATION:PATH[@N] separated by ';' (N: fail the Nth such operation on that path, 1 when
// omitted), for example WIN_FAIL='rename:C:\CONFIG.SYS;write:C:\VARNOCK\WINDIR.VRB'.
#pragma once

#include <string>

namespace dos {

enum class FileOperation { OpenRead, OpenWrite, Write, Rename, Remove, MakeDirectory, Copy };

void InjectFailure(FileOperation operation, const std::string& dosPath, int nth = 1);
void ClearInjectedFailures();
// Parses the WIN_FAIL form; false when it is malformed.
bool InjectFailuresFromText(const std::string& text, std::string* error = nullptr);
// True (and the failure consumed) when this operation on this path must fail now. The path is
// compared by its full DOS form, without regard to case.
bool ShouldFail(FileOperation operation, const std::string& dosPath);

}  // namespace dos

namespace dos {

// Arms the failures that the environment variable WIN_FAIL lists (nothing when it is unset).
bool InjectFailuresFromEnvironment(std::string* error = nullptr);

}  // namespace dos
