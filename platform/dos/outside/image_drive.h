// A FAT disk image of an emulator as a drive of the session, through GNU mtools only.
//
// The session's DOS services work on host folders, so the image's files are unpacked by mtools
// into a working folder (the drive's root for the session) when the session starts, and again
// whenever the image changes outside while the session has written nothing to it. What the
// programs write lands in that folder first, with all the care a folder drive gets. When the
// session is idle (every task waits; a command has ended) the writes are handed on: mtools
// applies them to a copy of the image beside it, the copy is synced, and it takes the image's
// name in one rename. A crash at any point leaves the image either as it was or with every
// change: never a half-written file or a half-updated FAT.
//
// An image that another program holds locked (QEMU locks its images; an emulator that runs the
// image can write it at any moment) is read but never written: a write to the drive fails as
// access denied, with a message on standard error.
#pragma once

#include "dos/outside/mtools.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace dos::outside {

class ImageDrive {
public:
    // Opens PATH (partition N; none: the whole image, else its first partition) with its files
    // unpacked into `mirror`, which must not exist yet.
    static outcome::Result<std::unique_ptr<ImageDrive>> Open(
        char letter, const std::filesystem::path& image, std::optional<int> partition,
        const std::filesystem::path& workFolder);

    char Letter() const { return m_letter; }
    const std::filesystem::path& Mirror() const { return m_mirror; }
    const std::filesystem::path& Image() const { return m_tool.Image(); }
    int Partition() const { return m_tool.Partition(); }

    // Asked before each operation that would change the drive: false (with a message) when the
    // image may not be written now.
    bool MayWrite();
    // At an idle moment: hands the writes staged since the last time on to the image, or
    // unpacks the image again when something else changed it.
    void Synchronize();

    // Whether a program other than this session holds a lock on the file.
    static bool HeldByAnother(const std::filesystem::path& image);

private:
    struct Entry {
        ino_t inode = 0;
        std::int64_t changed = 0;  // ctime in nanoseconds
        bool folder = false;
        bool operator==(const Entry&) const = default;
    };
    using Manifest = std::map<std::string, Entry>;  // by path relative to the mirror, '/'-separated
    struct ImageState {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const ImageState&) const = default;
    };

    ImageDrive(char letter, MtoolsImage tool, std::filesystem::path mirror,
               std::filesystem::path workFolder)
        : m_letter(letter),
          m_tool(std::move(tool)),
          m_mirror(std::move(mirror)),
          m_workFolder(std::move(workFolder))
    {
    }

    // `listed`: what mattrib said of the image, so that a caller can tell no FAT from a failure.
    outcome::Result<> Unpack(MtoolsResult* listed = nullptr);
    Manifest Scan() const;
    std::optional<ImageState> StateOfImage() const;
    outcome::Result<> WriteChanges(const Manifest& now);
    void Say(const std::string& text) const;

    char m_letter;
    MtoolsImage m_tool;
    std::filesystem::path m_mirror;
    std::filesystem::path m_workFolder;
    // The mirror as it matches the image, taken at the first write after an unpack: a session
    // that only reads never lists it.
    std::optional<Manifest> m_manifest;
    std::optional<ImageState> m_state;  // the image as the mirror was taken from or written to it
    bool m_written = false;             // a write was let through since the last hand-over
    bool m_toldConflict = false;
};

}  // namespace dos::outside
