// _commit: an open file and its folder on the disk, for a file that is about to replace another.
#include "dos/dos_api.h"
#include "dos/fault_injection.h"
#include "dos/host_path.h"
#include "dos/host_sync.h"
#include "dos/service_hook.h"
#include "dos/stream.h"
#include "lz/lz_handles.h"

namespace dos {

int _commit(int handle)
{
    NoteServiceCall();
    // A handle is a stream's (fileno) or an LZ file's: both are host descriptors. The run-time
    // library's _commit leaves a stream's buffer alone; this one writes it first, so that a
    // program that forgot fflush still gets what it wrote onto the disk.
    std::string dosPath;
    if (FILE* stream = StreamOfHandle(handle)) {
        if (!stream->Flush())
            return -1;
        dosPath = stream->dosPath;
    } else if (const auto file = lz::LookUpHandle(handle)) {
        dosPath = file->dosPath;
    } else {
        return -1;
    }
    if (ShouldFail(FileOperation::Commit, dosPath))
        return -1;
    CountDiskOperation(FileOperation::Commit, dosPath);
    if (!SyncHostFile(handle))
        return -1;
    // The folder too: a file created since it was last synced is otherwise not yet in it.
    const auto host = ResolveExisting(dosPath);
    return host && SyncHostFolder(host->parent_path()) ? 0 : -1;
}

}  // namespace dos
