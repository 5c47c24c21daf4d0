// The build's list of its modules: the hash it names a module by, and the lines it reads.
#include "kernel/module_manifest.h"

#include "dos_test_machine.h"

namespace {

namespace fs = std::filesystem;

TEST(ModuleManifest, HashesAsSha256sumDoes)
{
    EXPECT_EQ(plat::Sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(plat::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ModuleManifest, ReadsTheHashOfEachLineAndNothingElse)
{
    const fs::path temp = dos_test::MakeTempFolder();
    const std::string a = plat::Sha256Hex("a");
    const std::string b = plat::Sha256Hex("b");
    // The file gets this hash in capitals, yet the lookup below asks for it in small letters, so a
    // match must not depend on case.
    std::string upper = plat::Sha256Hex("c");
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Three of the six lines count: a hash with a name, a hash alone and a hash in capitals. The
    // others do not: plain words, 63 digits because substr(1) drops one, and 64 digits that run
    // straight into an x instead of ending at a space.
    dos_test::WriteHostFile(
        temp / "modules.sha256",
        a + "  VARNOCK.EXE\n" + b + "\n" + upper + "  BWCC.DLL\n" +
            "not a hash at all, but long enough to be taken for one by a careless reader\n" +
            plat::Sha256Hex("d").substr(1) + "  SHORT.EXE\n" + plat::Sha256Hex("e") +
            "x  JOINED.EXE\n");
    const auto manifest = plat::ModuleManifest::Read(temp / "modules.sha256");
    ASSERT_TRUE(manifest) << manifest.error().message;
    EXPECT_EQ(manifest->Size(), 3u);
    EXPECT_TRUE(manifest->Holds(a));
    EXPECT_TRUE(manifest->Holds(b));
    EXPECT_TRUE(manifest->Holds(plat::Sha256Hex("c")));
    EXPECT_FALSE(manifest->Holds(plat::Sha256Hex("e")));
    // A file that cannot be read is an error carrying its path, not an empty manifest that would
    // hold no module.
    const auto missing = plat::ModuleManifest::Read(temp / "missing.sha256");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "cannot read " + (temp / "missing.sha256").string());
    EXPECT_EQ(missing.error().path, temp / "missing.sha256");
    fs::remove_all(temp);
}

}  // namespace
