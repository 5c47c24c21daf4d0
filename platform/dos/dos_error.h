// DOS error codes, as INT 21h reports them and the run-time library passes them on.
#pragma once

#include "dos/host_path.h"

namespace dos {

enum class DosError : unsigned {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidDrive = 15,
    NoMoreFiles = 18,
    FileExists = 80,
};

constexpr DosError ToDosError(PathError error)
{
    switch (error) {
        case PathError::None:
            return DosError::None;
        case PathError::NotFound:
            return DosError::FileNotFound;
        case PathError::DriveNotMapped:
            return DosError::InvalidDrive;
        case PathError::InvalidName:
        case PathError::TooLong:
        case PathError::PathNotFound:
            return DosError::PathNotFound;
    }
    return DosError::PathNotFound;
}

}  // namespace dos
