/*
 * Presents a FAT image as a host folder and carries changes made in that folder back into the
 * image with mtools commands. Open picks the partition and Unpack fills the folder; from then on
 * MayWrite has to be asked before a change, because it records the listing that Synchronize later
 * compares with a new Scan. Synchronize unpacks again, hands the difference to WriteChanges, or
 * holds back when both sides changed. The image's stat values in m_state and the listing in
 * m_manifest decide between these.
 */
#include "dos/outside/image_drive.h"

#include "dos/attributes.h"
#include "dos/unique_fd.h"
#include "upper_case.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

namespace dos::outside {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kFolder = 0x10,
                   kArchive = 0x20;

// One integer holds the whole time, so two times compare exactly: 2 s and 5 ns become 2000000005.
std::int64_t Nanoseconds(const timespec& time)
{
    return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

bool Mentions(const std::string& text, std::string_view what)
{
    return text.find(what) != std::string::npos;
}

// The DOS form of a relative path: the names that the image gets are upper case, as DOS makes them.
std::string DosForm(const std::string& relative)
{
    return text::UpperAscii(relative);
}

// mtools found no FAT where it looked (or could not run at all).
bool NoFat(const MtoolsResult& listed)
{
    return !listed.ran || Mentions(listed.err, "Cannot initialize");
}

// Walks up the path one folder at a time: for A/B/C.TXT it looks up A/B, then A. WriteChanges uses
// it to leave out entries that go with a deleted parent.
bool HasRemovedAncestor(const std::string& relative, const std::set<std::string>& removedFolders)
{
    for (auto slash = relative.rfind('/'); slash != std::string::npos;
         slash = relative.rfind('/', slash - 1)) {
        if (removedFolders.contains(relative.substr(0, slash)))
            return true;
        // A slash at position 0 ends the walk, since slash - 1 would wrap round to the largest
        // size.
        if (slash == 0)
            break;
    }
    return false;
}

// Copies the image into the staging file: a clone where the file system shares blocks, else
// the kernel's copy.
bool CopyContents(int from, int to, off_t size)
{
    // A clone takes the whole file in one step and leaves both file offsets at 0, so the loops
    // below start from the beginning only when it is refused.
    if (::ioctl(to, FICLONE, from) == 0)
        return true;
    off_t done = 0;
    while (done < size) {
        // The null offsets make the kernel advance both descriptors' own positions, so each round
        // goes on where the last one stopped, after a short copy too.
        const ssize_t copied =
            ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(size - done), 0);
        if (copied <= 0) {
            if (copied < 0 && errno == EINTR)
                continue;
            break;
        }
        done += copied;
    }
    if (done == size)
        return true;
    // copy_file_range refused (an old kernel, a file system across): plain reads and writes.
    if (::lseek(from, done, SEEK_SET) < 0 || ::lseek(to, done, SEEK_SET) < 0)
        return false;
    std::vector<char> buffer(1 << 20);
    while (done < size) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got <= 0)
            return false;
        // write may take fewer bytes than it was given, so the rest of the buffer is offered again
        // until all of it is out.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put =
                ::write(to, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put <= 0)
                return false;
            written += put;
        }
        done += got;
    }
    return true;
}

// mattrib's flags for an attribute byte.
std::vector<std::string> AttributeFlags(unsigned attributes, bool folder)
{
    // Each flag is given as + or -, so the result does not depend on what the entry had before. A
    // file with 0x21 gives +a +r -s -h; a folder with 0x12 gives -r -s +h, without an archive
    // flag.
    std::vector<std::string> flags;
    if (!folder)
        flags.push_back((attributes & kArchive) ? "+a" : "-a");
    flags.push_back((attributes & kReadOnly) ? "+r" : "-r");
    flags.push_back((attributes & kSystem) ? "+s" : "-s");
    flags.push_back((attributes & kHidden) ? "+h" : "-h");
    return flags;
}

// The name of the copy that is written beside the image, before its random ending.
std::string CopyPrefix(const fs::path& image)
{
    return "." + image.filename().string() + ".varnock-";
}

// Copies that a session killed while it wrote the image left beside it (as large as the image):
// removed unless another program holds the image, which may be a session writing one now.
void RemoveStaleCopies(const fs::path& image)
{
    if (ImageDrive::HeldByAnother(image))
        return;
    const std::string prefix = CopyPrefix(image);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(image.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The 6 is the length of the ending that mkostemp puts in place of XXXXXX in WriteChanges;
        // the two must change together. Links and folders that happen to match are left alone.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
            entry.is_regular_file(ec) && !entry.is_symlink(ec))
            fs::remove(entry.path(), ec);
    }
}

}  // namespace

outcome::Result<std::unique_ptr<ImageDrive>> ImageDrive::Open(char letter, const fs::path& image,
                                                              std::optional<int> partition,
                                                              const fs::path& workFolder)
{
    using outcome::Code;
    using outcome::Fail;
    struct stat info {};
    if (::stat(image.c_str(), &info) != 0)
        return Fail(Code::NotFound, "no disk image " + image.string(), image);
    if (!S_ISREG(info.st_mode))
        return Fail(Code::BadInput, image.string() + " is no disk image (not a file)", image);
    std::error_code ec;
    // The image is replaced by a rename: through a link, the link would be replaced instead.
    const fs::path real = fs::canonical(image, ec);
    if (ec)
        return Fail(Code::HostIo, "cannot find " + image.string() + ": " + ec.message(), image);

    RemoveStaleCopies(real);
    fs::path mirror = workFolder / (std::string("drive-") + letter);
    // create_directory also returns false when the folder is already there, so a drive never
    // starts on a folder with someone else's files, which Unpack would delete.
    if (!fs::create_directory(mirror, ec))
        return Fail(Code::HostIo, "cannot make " + mirror.string(), mirror);
    // Unpacked as the whole image, partition N, or (none named) the whole image, else its first
    // partition; mattrib's listing says whether mtools found a FAT there.
    using Attempt = outcome::Result<std::unique_ptr<ImageDrive>>;
    // Both attempts may use the same mirror, because Unpack empties it before it copies. What
    // mattrib said goes out through the pointer, so that the caller can choose its message even
    // when no drive comes back.
    auto attempt = [&](int number, MtoolsResult* said) -> Attempt {
        MtoolsImage tool(real, number, workFolder);
        if (auto written = tool.WriteConfig(); !written)
            return std::unexpected(written.error());
        std::unique_ptr<ImageDrive> drive(
            new ImageDrive(letter, std::move(tool), mirror, workFolder));
        if (auto unpacked = drive->Unpack(said); !unpacked)
            return std::unexpected(unpacked.error());
        return drive;
    };
    auto noFat = [&](std::string message) {
        return Fail(Code::ToolFailed, std::move(message), image);
    };
    MtoolsResult said;
    Attempt drive;
    if (partition) {
        drive = attempt(*partition, &said);
        if (!drive && NoFat(said)) {
            const std::string n = std::to_string(*partition);
            if (!said.ran)
                return noFat(said.Said());
            if (Mentions(said.err, "does not exist"))
                return noFat(image.string() + " has no partition " + n +
                             " (mtools: " + said.Said() + ")");
            if (Mentions(said.err, "partition table"))
                return noFat(image.string() + " has no partition table, so no partition " + n +
                             "; name the whole image without @" + n);
            return noFat("partition " + n + " of " + image.string() +
                         " holds no FAT file system (mtools: " + said.Said() + ")");
        }
    } else {
        drive = attempt(0, &said);
        // The second attempt is made only if mtools ran and found no FAT on the whole image; a
        // failure of another kind would not be cured by looking at partition 1.
        if (!drive && said.ran && NoFat(said)) {
            MtoolsResult first;
            drive = attempt(1, &first);
            // If partition 1 has a FAT but failed otherwise, its answer replaces the first one.
            // The NoFat test below is then false, and the drive's own error is returned instead of
            // the message that there is no FAT.
            if (!drive && !NoFat(first))
                said = std::move(first);
        }
        if (!drive && NoFat(said)) {
            if (!said.ran)
                return noFat(said.Said());
            return noFat(image.string() +
                         " holds no FAT file system: neither the whole image nor its first "
                         "partition is FAT12 or FAT16 (mtools: " +
                         said.Said() + ")");
        }
    }
    return drive;
}

// Rebuilds the mirror from the image and starts the bookkeeping afresh. Whatever is in the mirror
// is deleted first, so Synchronize calls it only when no staged changes would be lost.
outcome::Result<> ImageDrive::Unpack(MtoolsResult* listedOut)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_mirror, ec))
        fs::remove_all(entry.path(), ec);
    // Taken before the image is read: if something writes the image during the unpacking, the
    // stored state is already out of date and the next Synchronize sees a difference and unpacks
    // again.
    const auto state = StateOfImage();
    // mcopy unpacks while mattrib lists the attributes: the two read the image at once.
    MtoolsResult copied;
    std::thread copier([&] {
        copied = m_tool.Run({"mcopy", "-s", "-m", "-n", "-Q", "z:/", m_mirror.string() + "/"});
    });
    // mattrib lists every entry as "  A  SHR     Z:/PATH"; its exit status counts files only,
    // so an image with folders alone "fails".
    const MtoolsResult listed = m_tool.Run({"mattrib", "-/", "z:/"});
    // The copier thread fills copied, so it may be read only after the join; the join also comes
    // before every return, as destroying a joinable thread ends the program.
    copier.join();
    if (listedOut)
        *listedOut = listed;
    if (NoFat(listed))
        return outcome::Fail(outcome::Code::ToolFailed,
                             "cannot read " + Image().string() + " (mtools: " + listed.Said() + ")",
                             Image());
    if (!copied.Ok())
        return outcome::Fail(
            outcome::Code::ToolFailed,
            "cannot read the files of " + Image().string() + " (mtools: " + copied.Said() + ")",
            Image());
    std::size_t start = 0;
    while (start < listed.out.size()) {
        auto end = listed.out.find('\n', start);
        if (end == std::string::npos)
            end = listed.out.size();
        const std::string line = listed.out.substr(start, end - start);
        start = end + 1;
        // In the sample line above the colon is at 14: the flags are the 13 characters before the
        // drive letter, and the path starts at 16. Lines without ":/" are messages or blanks, and
        // a colon at 0 would make colon - 1 wrap.
        const auto colon = line.find(":/");
        if (colon == std::string::npos || colon == 0)
            continue;
        const std::string relative = line.substr(colon + 2);
        if (relative.empty())
            continue;
        const std::string flags = line.substr(0, colon - 1);
        unsigned attributes = 0;
        for (char c : flags) {
            if (c == 'A')
                attributes |= kArchive;
            if (c == 'S')
                attributes |= kSystem;
            if (c == 'H')
                attributes |= kHidden;
            if (c == 'R')
                attributes |= kReadOnly;
        }
        const fs::path host = m_mirror / relative;
        struct stat info {};
        // An entry that mattrib lists but that is not in the mirror under that name has nothing to
        // carry attributes, so it is passed over.
        if (::lstat(host.c_str(), &info) != 0)
            continue;
        const bool folder = S_ISDIR(info.st_mode);
        if (folder)
            attributes |= kFolder;
        // Nothing is stored for the plain cases, a folder with no flags or a file with the archive
        // flag alone. A read-only file with 0x21 or a file with no flags at all differs from them
        // and is recorded.
        if (attributes != (folder ? kFolder : kArchive))
            WriteDosAttributes(host, attributes);
    }
    // The old listing describes files that are gone; the next MayWrite takes a new one from the
    // fresh mirror.
    m_manifest.reset();
    m_state = state;
    m_written = false;
    m_toldConflict = false;
    return {};
}

// Lists the mirror by relative path, such as DOS/EDIT.COM. The inode shows a file replaced by a
// rename, and the ctime shows changes of content or attributes even when a program sets the
// modification time back.
ImageDrive::Manifest ImageDrive::Scan() const
{
    Manifest manifest;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(m_mirror, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        manifest[it->path().lexically_relative(m_mirror).generic_string()] =
            Entry{info.st_ino, Nanoseconds(info.st_ctim), S_ISDIR(info.st_mode)};
    }
    return manifest;
}

// Device and inode are part of the state because a replacement by rename can keep size and time.
// No value means that the image cannot be found.
std::optional<ImageDrive::ImageState> ImageDrive::StateOfImage() const
{
    struct stat info {};
    if (::stat(Image().c_str(), &info) != 0)
        return std::nullopt;
    return ImageState{info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim)};
}

// The descriptor opened here is a new open file description, so a lock held through any other one
// conflicts with it, even one of this process. A file that cannot be opened counts as not held.
bool ImageDrive::HeldByAnother(const fs::path& image)
{
    UniqueFd fd(::open(image.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return false;
    // QEMU takes open-file-description locks on a few bytes of its images; any lock of another
    // open file, of either kind, conflicts with a lock for writing on the whole file.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // The kernel overwrites probe with the lock that stands in the way, or sets its type to
    // F_UNLCK when there is none. Nothing is locked by asking.
    if (::fcntl(fd.Get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        return true;
    // flock locks are separate from fcntl locks, so they need a test of their own. It takes the
    // lock for a moment and gives it back.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd.Get(), LOCK_UN);
    return false;
}

void ImageDrive::Say(const std::string& text) const
{
    const std::string line = "win: drive " + std::string(1, m_letter) + ": " + text + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

bool ImageDrive::MayWrite()
{
    if (HeldByAnother(Image())) {
        Say("the disk image " + Image().string() +
            " is held by another program (is the emulator still running it?): nothing is written "
            "to it "
            "while it is; shut the emulated Windows down first");
        return false;
    }
    // The listing has to exist before the caller changes anything, or the change would be part of
    // the baseline and never reach the image. One left by an earlier hand-over still matches the
    // image and is kept.
    if (!m_manifest)
        m_manifest = Scan();
    m_written = true;
    return true;
}

void ImageDrive::Synchronize()
{
    const auto state = StateOfImage();
    if (state != m_state) {
        // Something else wrote the image (the emulator, between two commands).
        const bool staged = m_written && m_manifest && Scan() != *m_manifest;
        if (!staged) {
            // While the image is missing the mirror stays as it is; unpacking would empty it with
            // nothing to fill it from.
            if (state) {
                if (auto unpacked = Unpack(); !unpacked)
                    Say(unpacked.error().message);
            }
            return;
        }
        // Synchronize runs again and again while the conflict lasts, so the message comes once,
        // until an unpack clears the flag.
        if (!m_toldConflict)
            Say("the disk image " + Image().string() +
                " changed outside this session while the session's own changes to it were not "
                "written yet: they "
                "are not written, so that neither side's changes are lost");
        m_toldConflict = true;
        return;
    }
    if (!m_written)
        return;
    m_written = false;
    const Manifest now = Scan();
    // An allowed operation may have failed or changed nothing, and then the image is not touched.
    if (!m_manifest || now == *m_manifest)
        return;
    if (auto written = WriteChanges(now); !written)
        Say("the disk image " + Image().string() + " could not be written (" +
            written.error().message + "); it is unchanged");
}

// Turns the difference between the two listings into mtools commands on a copy, and puts the copy
// in the image's place only when every command has succeeded. Until the rename each failure leaves
// the image as it was, and the members are updated only after it.
outcome::Result<> ImageDrive::WriteChanges(const Manifest& now)
{
    using outcome::Code;
    using outcome::Fail;
    const Manifest& before = *m_manifest;
    std::set<std::string> removedFolders;
    std::vector<std::string> removedFiles, addedFolders, writtenFiles, clearFirst;
    for (const auto& [relative, entry] : before) {
        const auto it = now.find(relative);
        // An entry that changed from file to folder, or back, counts as removed here and as added
        // below.
        if (it != now.end() && it->second.folder == entry.folder)
            continue;
        // The map is sorted, so folder A comes before A/B.TXT and is already in the set when its
        // contents are reached. mdeltree takes the contents along, and a later mdel on them would
        // fail.
        if (HasRemovedAncestor(relative, removedFolders))
            continue;
        if (entry.folder)
            removedFolders.insert(relative);
        else
            removedFiles.push_back(relative);
    }
    for (const auto& [relative, entry] : now) {
        const auto old = before.find(relative);
        const bool added = old == before.end() || old->second.folder != entry.folder;
        if (entry.folder) {
            if (added)
                addedFolders.push_back(relative);
        } else if (added || old->second.inode != entry.inode ||
                   old->second.changed != entry.changed) {
            writtenFiles.push_back(relative);
            // A file that already exists in the image is overwritten, so its flags are cleared
            // first to keep a read-only one from stopping mcopy.
            if (!added)
                clearFirst.push_back(relative);
        }
    }
    // Parents before their children.
    std::stable_sort(
        addedFolders.begin(), addedFolders.end(), [](const std::string& a, const std::string& b) {
            return std::count(a.begin(), a.end(), '/') < std::count(b.begin(), b.end(), '/');
        });

    // Opened for writing although it is only read, because a write lock through fcntl needs a
    // writable descriptor. Both locks last until this descriptor closes at the end of the method.
    UniqueFd original(::open(Image().c_str(), O_RDWR | O_CLOEXEC));
    struct stat info {};
    if (!original.IsOpen() || ::fstat(original.Get(), &info) != 0)
        return Fail(Code::HostIo, "cannot open it for writing", Image());
    // While the copy is made and takes its place, no emulator may start on the image.
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    if (::flock(original.Get(), LOCK_EX | LOCK_NB) != 0 ||
        ::fcntl(original.Get(), F_OFD_SETLK, &hold) != 0)
        return Fail(Code::Busy, "another program holds it", Image());
    // The copy is made in the image's own folder because rename cannot cross file systems.
    const std::string pattern = (Image().parent_path() / (CopyPrefix(Image()) + "XXXXXX")).string();
    // mkostemp writes the final name into this buffer, so it must be writable and end in a null;
    // stagePath is read from it afterwards.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    UniqueFd staged(::mkostemp(name.data(), O_CLOEXEC));
    if (!staged.IsOpen())
        return Fail(Code::HostIo, "cannot make a copy beside it", Image());
    const fs::path stagePath(name.data());
    auto abandon = [&](outcome::Error error) {
        ::unlink(stagePath.c_str());
        return std::unexpected(std::move(error));
    };
    auto hostFailure = [&](std::string reason) {
        return outcome::Error{Code::HostIo, std::move(reason), Image()};
    };
    if (!CopyContents(original.Get(), staged.Get(), info.st_size))
        return abandon(hostFailure("cannot copy it beside it"));
    ::fchmod(staged.Get(), info.st_mode & 07777);
    // Giving a file to another owner usually needs privileges, so a failure here does not stop the
    // write.
    [[maybe_unused]] const int owned = ::fchown(staged.Get(), info.st_uid, info.st_gid);

    MtoolsImage copy(stagePath, Partition(), m_workFolder);
    if (auto written = copy.WriteConfig(); !written)
        return abandon(written.error());
    outcome::Error toolError{Code::ToolFailed, {}, Image()};
    // An empty list counts as success without starting mtools, so the chain below needs no tests
    // of its own. The first failure ends the chain and leaves its message in toolError.
    auto run = [&](std::vector<std::string> command, const std::vector<std::string>& paths) {
        if (paths.empty())
            return true;
        for (const auto& path : paths)
            command.push_back(ImagePath(DosForm(path)));
        const MtoolsResult result = copy.Run(command);
        if (!result.Ok())
            toolError.message = command.front() + ": " + result.Said();
        return result.Ok();
    };
    std::vector<std::string> removedFolderList(removedFolders.begin(), removedFolders.end());
    // Removals come before additions, so that a name can change from file to folder and freed
    // space can be used again. Folders are made before files are copied into them.
    bool done = run({"mdeltree"}, removedFolderList) &&
                run({"mattrib", "-r", "-s", "-h"}, removedFiles) && run({"mdel"}, removedFiles) &&
                run({"mmd"}, addedFolders) && run({"mattrib", "-r", "-s", "-h"}, clearFirst);
    for (std::size_t i = 0; done && i < writtenFiles.size(); ++i) {
        const std::string source = (m_mirror / writtenFiles[i]).string();
        const MtoolsResult result =
            copy.Run({"mcopy", "-o", "-m", source, ImagePath(DosForm(writtenFiles[i]))});
        if (!result.Ok()) {
            toolError.message = "mcopy: " + result.Said();
            done = false;
        }
    }
    // The DOS attributes, one mattrib for each set of them.
    std::map<std::vector<std::string>, std::vector<std::string>> byFlags;
    for (const auto& relative : writtenFiles)
        if (auto attributes = ReadDosAttributes(m_mirror / relative))
            byFlags[AttributeFlags(*attributes, false)].push_back(relative);
    for (const auto& relative : addedFolders)
        if (auto attributes = ReadDosAttributes(m_mirror / relative);
            attributes && *attributes != kFolder)
            byFlags[AttributeFlags(*attributes, true)].push_back(relative);
    for (auto it = byFlags.begin(); done && it != byFlags.end(); ++it) {
        std::vector<std::string> command{"mattrib"};
        command.insert(command.end(), it->first.begin(), it->first.end());
        done = run(command, it->second);
    }
    if (!done)
        return abandon(std::move(toolError));
    // The content must be on disk before the rename, or a crash could leave the image's name on an
    // incomplete file. The folder is synced afterwards to make the rename itself last.
    if (::fsync(staged.Get()) != 0)
        return abandon(hostFailure("cannot sync the copy"));
    if (::rename(stagePath.c_str(), Image().c_str()) != 0)
        return abandon(hostFailure("cannot rename the copy into place"));
    UniqueFd folder(::open(Image().parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
    m_manifest = now;
    // The rename gave the image a new inode, so its state is read again; with the old one the next
    // Synchronize would take this write for a change from outside.
    m_state = StateOfImage();
    return {};
}

}  // namespace dos::outside
