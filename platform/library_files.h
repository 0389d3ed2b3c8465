#pragma once
// The simulator's scenery library files behind core's LibraryFiles.
// Reads only, shared with every other use: the simulator may hold its files open.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace zorvanta::win32 {

class Win32LibraryFiles final : public LibraryFiles {
public:
    // Loads a DLL of the system folder. The shell's DLL, which names the folders, is loaded only
    // when first asked, so that it and what it brings along stay out of the program's start.
    using SystemDllLoader = HMODULE (*)(const char* name);
    explicit Win32LibraryFiles(SystemDllLoader loader) : loader_(loader) {}

    LoadedFile ReadShared(const std::string& path, std::size_t maxBytes) override;
    std::optional<std::vector<std::string>> ListFolders(const std::string& folder) override;
    std::optional<std::string> FolderOf(KnownFolder folder) override;
    std::u16string FromCodePage(std::string_view bytes) override;
    bool OnLocalDrive(const std::string& path) override;
    FileId IdentityOf(const std::string& path, bool withVolume) override;

private:
    std::optional<std::string> AskShell(KnownFolder folder);

    SystemDllLoader loader_;
    // By KnownFolder: asked once; the shell's answer costs about a millisecond each time.
    std::optional<std::optional<std::string>> folders_[3];
};

}  // namespace zorvanta::win32
