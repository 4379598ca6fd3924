/*
 * Holds the process-wide current file system, the real one at first; a ScopedFileSystem swaps in a
 * replacement and restores the previous one when destroyed.
 */
#include "platform/FileSystem.h"

namespace tkx::platform {
namespace {

FileSystem*& Current() {
    static FileSystem* current = &RealFileSystem();
    return current;
}

}  // namespace

FileSystem& CurrentFileSystem() { return *Current(); }

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(Current()) {
    Current() = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() { Current() = previous_; }

}  // namespace tkx::platform
