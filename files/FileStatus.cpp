/*
 * Maps each status to a fixed string literal, so the caller may keep the pointer and must not free
 * it.
 */
#include "files/FileStatus.h"

const char* FileStatusName(FileStatus status)
{
    // Without a default label a compiler can warn when a new status has no case; the return below
    // serves values outside the enumeration.
    switch (status) {
    case FileStatus::Ok: return "ok";
    case FileStatus::CannotOpen: return "cannot open";
    case FileStatus::CannotRead: return "cannot read";
    case FileStatus::TooLarge: return "too large";
    case FileStatus::CannotWrite: return "cannot write";
    case FileStatus::WrongMagic: return "wrong magic";
    case FileStatus::WrongSize: return "wrong size";
    case FileStatus::BadPosition: return "bad listening position";
    case FileStatus::NotJson: return "not JSON";
    case FileStatus::MissingItem: return "missing item";
    case FileStatus::WrongType: return "wrong type";
    case FileStatus::WrongIdentity: return "wrong identity";
    case FileStatus::WrongKind: return "wrong file kind";
    }
    return "unknown";
}
