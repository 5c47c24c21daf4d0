// GNU mtools run on a disk image, as child processes: every byte of a FAT file system that the
// session reads or writes goes through them, so the session carries no FAT code of its own.
#pragma once

#include "outcome.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dos::outside {

struct MtoolsResult {
    bool ran = false;  // the program could be started and ended by itself
    int status = -1;   // its exit status
    std::string out;
    std::string err;

    bool Ok() const { return ran && status == 0; }
    // What mtools said on its error stream, on one line, for a message.
    std::string Said() const;
};

// One image (or one partition of it) as mtools' drive Z:. The configuration file that names it
// is written into `configFolder`, since mtools takes a partition only from a configuration.
class MtoolsImage {
public:
    MtoolsImage(std::filesystem::path image, int partition,
                const std::filesystem::path& configFolder);

    const std::filesystem::path& Image() const { return m_image; }
    int Partition() const { return m_partition; }  // 0: the whole image

    // Runs PROGRAM ARGS... ("mcopy", "-o", ...); "z:" in an argument names the image.
    MtoolsResult Run(const std::vector<std::string>& command) const;
    // Writes the configuration; the error says why it cannot be written.
    outcome::Result<> WriteConfig() const;

private:
    std::filesystem::path m_image;
    int m_partition = 0;
    std::filesystem::path m_config;
};

// "Z:/WINDOWS/SYSTEM.INI" for the relative path WINDOWS/SYSTEM.INI, as mtools names it.
std::string ImagePath(const std::string& relative);

}  // namespace dos::outside
