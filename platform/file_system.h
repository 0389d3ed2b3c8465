#pragma once
// Files behind core's FileSystem: renames, listings, whole reads and the safe replace.
#include <optional>
#include <string>

#include "core/platform.h"

namespace zorvanta::win32 {

class Win32FileSystem final : public FileSystem {
public:
    FileResult Rename(const std::string& from, const std::string& to) override;
    FolderListing ListFiles(const std::string& folder) override;
    LoadedFile Load(const std::string& path) override;
    FileResult Store(const std::string& path, const std::string& bytes,
                     const std::optional<std::string>& expected) override;
};

}  // namespace zorvanta::win32
