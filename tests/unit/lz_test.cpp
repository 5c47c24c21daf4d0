// LZOpenFile, LZCopy, LZClose: plain and compressed sources, damaged ones, the handle table
// and the fault seam.
#include "dos_test_machine.h"
#include "lz/lz_handles.h"
#include "lzexpand.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using dos_test::ReadHostFile;
using dos_test::TempMachine;
using dos_test::WriteHostFile;
namespace fs = std::filesystem;

// The SZDD form of some bytes, as mscompress writes it.
std::string Compressed(const std::string& bytes)
{
    const auto folder = dos_test::MakeTempFolder();
    WriteHostFile(folder / "SOURCE.TXT", bytes);
    // The command runs inside the folder, so the tool sees a plain file name and puts its output
    // beside the source.
    const std::string command =
        "cd '" + folder.string() + "' && mscompress SOURCE.TXT >/dev/null 2>&1";
    // Stays empty when the tool is absent or fails; the callers take that as the sign to skip
    // their test.
    std::string result;
    if (std::system(command.c_str()) == 0) {
        // Older versions put the underscore in place of the last letter, newer ones after it.
        for (const char* name : {"SOURCE.TX_", "SOURCE.TXT_"}) {
            if (fs::exists(folder / name))
                result = ReadHostFile(folder / name);
        }
    }
    fs::remove_all(folder);
    return result;
}

// Repetitive on purpose, so that it shrinks when compressed. The text is 7690 bytes long: 200
// rounds of 36 fixed bytes plus 490 digits of the counter.
std::string SampleText()
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "[section" + std::to_string(i % 7) + "]\r\nkey=value value value " +
                std::to_string(i) + "\r\n";
    return text;
}

struct timespec ModificationTime(const fs::path& path)
{
    // Zeroed first, so a file that cannot be examined gives the time 0.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mtim;
}

void SetModificationTime(const fs::path& path, std::time_t when)
{
    // The first entry is the access time, the second the modification time; both get whole
    // seconds.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class LzTest : public ::testing::Test {
protected:
    // Copies the way the programs do: open both, copy, close both.
    LONG Copy(const char* source, const char* destination)
    {
        OFSTRUCT sourceRecord{};
        OFSTRUCT destinationRecord{};
        // The handles are passed on unchecked: a failed open gives a negative number, and the
        // tests want to see which error LZCopy makes of it.
        const int in = LZOpenFile(source, &sourceRecord, OF_READ);
        const int out = LZOpenFile(destination, &destinationRecord, OF_CREATE);
        const LONG result = LZCopy(in, out);
        LZClose(in);
        LZClose(out);
        return result;
    }

    TempMachine machine = TempMachine::Bare();
};

TEST_F(LzTest, PlainFilesAreCopiedByteForByteWithTheirTime)
{
    // The explicit length keeps the leading zero byte, which would otherwise end the literal. Zero
    // and 0x1A, the DOS end-of-file character, would cut the copy short if the file were treated
    // as text.
    const std::string bytes = SampleText() + std::string("\x00\x1A\xFF", 3);
    WriteHostFile(machine.C("CONFIG.SYS"), bytes);
    // A time well in the past, so that a copy stamped with the present time cannot pass.
    SetModificationTime(machine.C("CONFIG.SYS"), 763030000);
    fs::create_directory(machine.D("BACKUP"));
    EXPECT_EQ(Copy("c:\\config.sys", "D:\\BACKUP\\CONFIG.VRB"), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(ReadHostFile(machine.D("BACKUP/CONFIG.VRB")), bytes);
    EXPECT_EQ(ModificationTime(machine.D("BACKUP/CONFIG.VRB")).tv_sec, 763030000);

    // An existing destination is emptied first; an empty source makes an empty copy.
    WriteHostFile(machine.C("EMPTY.TXT"), "");
    // The destination still holds the first copy, so the empty result shows that it was emptied. 0
    // is a valid count here, since errors are negative.
    EXPECT_EQ(Copy("C:\\EMPTY.TXT", "D:\\BACKUP\\CONFIG.VRB"), 0);
    EXPECT_EQ(ReadHostFile(machine.D("BACKUP/CONFIG.VRB")), "");
    EXPECT_EQ(lz::OpenHandleCount(), 0u);
}

// A file larger than a LONG can count, with holes, and one with data in the middle of a hole:
// each copy is whole, its holes stay holes, and the count is the largest a LONG holds rather
// than a negative error.
TEST_F(LzTest, LargeSparseFilesAreCopiedWhole)
{
    // The cast comes before the shift because 3 << 30 = 3221225472 does not fit a 32-bit int.
    constexpr off_t kSize = off_t{3} << 30;
    const auto source = machine.C("HUGE.DAT");
    WriteHostFile(source, "start");
    {
        // Mode r+ needs a file that exists and keeps its contents, which is why "start" is written
        // beforehand.
        std::FILE* file = std::fopen(source.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        // Writing after a seek past the end leaves a hole between the old end and the new bytes.
        ASSERT_EQ(::fseeko(file, kSize / 2, SEEK_SET), 0);
        std::fputs("middle", file);
        // Three bytes before the end, so that "end" brings the size to exactly kSize.
        ASSERT_EQ(::fseeko(file, kSize - 3, SEEK_SET), 0);
        std::fputs("end", file);
        std::fclose(file);
    }
    EXPECT_EQ(Copy("C:\\HUGE.DAT", "C:\\COPY.DAT"), std::numeric_limits<LONG>::max());
    const auto copy = machine.C("COPY.DAT");
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, kSize);
    EXPECT_LT(info.st_blocks, 4096);  // far less than the 3 GiB it spans
    auto bytesAt = [](const fs::path& path, off_t at, std::size_t count) {
        std::string bytes(count, '?');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ::fseeko(file, at, SEEK_SET);
        // A read that meets the end of the file gives a shorter string: asking for 8 bytes at
        // kSize - 5 returns 5, which also proves that nothing follows "end".
        bytes.resize(std::fread(bytes.data(), 1, count, file));
        std::fclose(file);
        return bytes;
    };
    EXPECT_EQ(bytesAt(copy, 0, 8), std::string("start\0\0\0", 8));
    EXPECT_EQ(bytesAt(copy, kSize / 2 - 2, 10), std::string("\0\0middle\0\0", 10));
    EXPECT_EQ(bytesAt(copy, kSize - 5, 8), std::string("\0\0end", 5));

    // Over an existing file, a hole of the source becomes zeros, not what the file held there.
    WriteHostFile(machine.C("SMALL.DAT"), "a");
    {
        std::FILE* file = std::fopen(machine.C("SMALL.DAT").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        ::fseeko(file, 70001, SEEK_SET);
        // The file is now 70002 bytes: "a", a gap of 70000 and "z" at offset 70001.
        std::fputs("z", file);
        std::fclose(file);
    }
    {
        // OF_WRITE keeps what the destination holds beyond what is written.
        WriteHostFile(machine.C("OLD.DAT"), std::string(70002, 'x'));
        OFSTRUCT in{}, out{};
        const int from = LZOpenFile("C:\\SMALL.DAT", &in, OF_READ);
        const int to = LZOpenFile("C:\\OLD.DAT", &out, OF_WRITE);
        // The count includes the hole. The old file is just as long and full of x, so a gap that
        // was merely skipped would leave x's in the comparison below.
        EXPECT_EQ(LZCopy(from, to), 70002);
        LZClose(from);
        LZClose(to);
    }
    EXPECT_EQ(ReadHostFile(machine.C("OLD.DAT")),
              std::string("a") + std::string(70000, '\0') + "z");
    EXPECT_EQ(lz::OpenHandleCount(), 0u);
}

TEST_F(LzTest, CompressedFilesAreExpanded)
{
    const std::string text = SampleText();
    const std::string packed = Compressed(text);
    if (packed.empty())
        GTEST_SKIP() << "mscompress is not installed";
    // Makes sure the source really is compressed, so that a plain copy could not pass for an
    // expansion.
    ASSERT_LT(packed.size(), text.size());
    // The packed bytes go under an ordinary name, with no underscore, so the expansion has to be
    // chosen by the contents of the file.
    WriteHostFile(machine.disk("BWCC.DLL"), packed);
    SetModificationTime(machine.disk("BWCC.DLL"), 760000000);
    ASSERT_EQ(dos::mkdir("C:\\VARNOCK"), 0);
    // The count is that of the expanded bytes written, not of the packed bytes read.
    EXPECT_EQ(Copy("A:\\bwcc.dll", "C:\\VARNOCK\\bwcc.dll"), static_cast<LONG>(text.size()));
    EXPECT_EQ(ReadHostFile(machine.C("VARNOCK/BWCC.DLL")), text);
    EXPECT_EQ(ModificationTime(machine.C("VARNOCK/BWCC.DLL")).tv_sec, 760000000);

    // Like Windows' LZOpenFile, a missing name is looked for in its compressed form.
    WriteHostFile(machine.disk("SETUP.EX_"), packed);
    EXPECT_EQ(Copy("A:\\SETUP.EXE", "C:\\SETUP.EXE"), static_cast<LONG>(text.size()));
    EXPECT_EQ(ReadHostFile(machine.C("SETUP.EXE")), text);
}

TEST_F(LzTest, DamagedCompressedFilesFailAndLeaveNoHalfCopy)
{
    const std::string text = SampleText();
    const std::string packed = Compressed(text);
    if (packed.empty())
        GTEST_SKIP() << "mscompress is not installed";

    std::string longer = packed;  // the header promises more than the data gives
    // Byte 10 is the lowest byte of the expanded length in the SZDD header. For this text it goes
    // from 0x0A to 0x0B, so the header promises 7691 bytes where the data gives 7690.
    longer[10] = static_cast<char>(static_cast<unsigned char>(longer[10]) + 1);
    std::string unknownMethod = packed;
    // The byte after the eight-byte signature names the compression method.
    unknownMethod[8] = 'B';
    struct Case {
        const char* name;
        std::string bytes;
        LONG error;
    };
    // The SZDD header is 14 bytes long, so cutting at 12 ends inside its length field, while the
    // other two cuts leave the header whole and damage only the data.
    const Case cases[] = {
        {"truncated in the data", packed.substr(0, packed.size() / 2), LZERROR_READ},
        {"truncated to the last byte", packed.substr(0, packed.size() - 1), LZERROR_READ},
        {"truncated in the header", packed.substr(0, 12), LZERROR_READ},
        {"length too large", longer, LZERROR_READ},
        {"unknown method", unknownMethod, LZERROR_UNKNOWNALG},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        WriteHostFile(machine.C("SYSTEM.VRB"), test.bytes);
        // Gives the destination something to lose: after the failure it must exist but be empty,
        // with neither the old text nor the part expanded so far.
        WriteHostFile(machine.C("SYSTEM.INI"), "previous contents");
        EXPECT_EQ(Copy("C:\\SYSTEM.VRB", "C:\\SYSTEM.INI"), test.error);
        EXPECT_TRUE(fs::exists(machine.C("SYSTEM.INI")));
        EXPECT_EQ(fs::file_size(machine.C("SYSTEM.INI")), 0u);
    }
    EXPECT_EQ(lz::OpenHandleCount(), 0u);
}

TEST_F(LzTest, HandlesAndOpenFailures)
{
    WriteHostFile(machine.C("WIN.INI"), "x");
    OFSTRUCT record{};
    const int first = LZOpenFile("c:\\win.ini", &record, OF_READ);
    ASSERT_GE(first, 0);
    EXPECT_EQ(record.cBytes, sizeof record);
    EXPECT_EQ(record.nErrCode, 0);
    EXPECT_EQ(record.fFixedDisk, 1);
    // The record holds the full path in capitals, although the name was given in small letters.
    EXPECT_STREQ(record.szPathName, "C:\\WIN.INI");
    const int second = LZOpenFile("C:\\COPY.INI", &record, OF_CREATE);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    LZClose(first);
    // The record is optional: a null pointer is accepted.
    const int third = LZOpenFile("c:\\win.ini", nullptr, OF_READ);
    EXPECT_EQ(third, first);  // the freed handle is used again
    EXPECT_EQ(lz::OpenHandleCount(), 2u);
    LZClose(third);
    LZClose(second);
    LZClose(second);  // closing twice is harmless
    EXPECT_EQ(lz::OpenHandleCount(), 0u);

    EXPECT_LT(LZOpenFile("C:\\MISSING.INI", &record, OF_READ), 0);
    // 2 is the DOS error for a file not found.
    EXPECT_EQ(record.nErrCode, 2);
    EXPECT_LT(LZOpenFile("C:\\NODIR\\NEW.INI", &record, OF_CREATE), 0);
    EXPECT_LT(LZOpenFile("Q:\\NEW.INI", &record, OF_CREATE), 0);
    EXPECT_LT(LZOpenFile("C:\\BAD|NAME", &record, OF_READ), 0);
    EXPECT_LT(LZOpenFile(nullptr, &record, OF_READ), 0);
    fs::create_directory(machine.C("FOLDER"));
    EXPECT_LT(LZOpenFile("C:\\FOLDER", &record, OF_CREATE), 0);
    WriteHostFile(machine.C("LOCKED.INI"), "keep");
    fs::permissions(machine.C("LOCKED.INI"), fs::perms::owner_read);
    // The open has to fail before it empties the file, otherwise the text checked next would be
    // gone.
    EXPECT_LT(LZOpenFile("C:\\LOCKED.INI", &record, OF_CREATE), 0);
    EXPECT_EQ(ReadHostFile(machine.C("LOCKED.INI")), "keep");

    // The copy fails with the failed open's handle, as the installer relies on.
    EXPECT_EQ(Copy("C:\\MISSING.INI", "C:\\COPY.INI"), LZERROR_BADINHANDLE);
    // The source opens this time, so the error names the output side.
    EXPECT_EQ(Copy("C:\\WIN.INI", "C:\\NODIR\\COPY.INI"), LZERROR_BADOUTHANDLE);
    const int source = LZOpenFile("C:\\WIN.INI", nullptr, OF_READ);
    // A valid handle, but opened for reading, so it must be refused as a destination.
    const int notForWriting = LZOpenFile("C:\\WIN.INI", nullptr, OF_READ);
    EXPECT_EQ(LZCopy(source, notForWriting), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(LZCopy(source, 999), LZERROR_BADOUTHANDLE);
    // Both arguments are unusable here, as source is open for reading only; the error shows that
    // the input handle is reported first.
    EXPECT_EQ(LZCopy(-1, source), LZERROR_BADINHANDLE);
    LZClose(source);
    LZClose(notForWriting);
    EXPECT_EQ(lz::OpenHandleCount(), 0u);
}

TEST_F(LzTest, BareNamesAreFoundInTheCurrentDirectory)
{
    WriteHostFile(machine.disk("VARNOCK.INI"), "C:\\VARNOCK\r\n");
    ASSERT_EQ(dos::mkdir("C:\\VARNOCK"), 0);
    unsigned count = 0;
    // Drives are numbered from 1 here, so this makes A: current, and the bare name below is looked
    // for there. The file is 12 bytes long, the count the copy returns.
    dos::_dos_setdrive(1, &count);
    EXPECT_EQ(Copy("varnock.ini", "C:\\VARNOCK\\varnock.ini"), 12);
    EXPECT_EQ(ReadHostFile(machine.C("VARNOCK/VARNOCK.INI")), "C:\\VARNOCK\r\n");
}

TEST_F(LzTest, InjectedFailures)
{
    // These are 11 bytes, the count expected from the copy that goes through at the end of each
    // round.
    WriteHostFile(machine.C("AUTOEXEC.BAT"), "@ECHO OFF\r\n");
    struct Case {
        dos::FileOperation operation;
        const char* path;
        LONG error;
    };
    // A Copy failure is told apart by its path: on the source it counts as a read error, on the
    // destination as a write error.
    const Case cases[] = {
        {dos::FileOperation::Copy, "C:\\AUTOEXEC.BAT", LZERROR_READ},
        {dos::FileOperation::Copy, "C:\\AUTOEXEC.VRB", LZERROR_WRITE},
        {dos::FileOperation::Write, "C:\\AUTOEXEC.VRB", LZERROR_WRITE},
        {dos::FileOperation::OpenRead, "C:\\AUTOEXEC.BAT", LZERROR_BADINHANDLE},
        {dos::FileOperation::OpenWrite, "C:\\AUTOEXEC.VRB", LZERROR_BADOUTHANDLE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        // Written anew each round, because the round before ends with a successful copy over it.
        WriteHostFile(machine.C("AUTOEXEC.VRB"), "old copy");
        dos::InjectFailure(test.operation, test.path);
        EXPECT_EQ(Copy("C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.VRB"), test.error);
        // When the destination cannot be opened, nothing has emptied it. In the other cases
        // OF_CREATE already has, even where the source failed to open, because Copy opens the
        // destination regardless.
        if (test.operation != dos::FileOperation::OpenWrite) {
            EXPECT_EQ(ReadHostFile(machine.C("AUTOEXEC.VRB")), "");
        }
        // Used up: the next copy goes through.
        EXPECT_EQ(Copy("C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.VRB"), 11);
    }
}

}  // namespace
