#pragma once
// The Win32 side of core's platform interfaces.
#include <windows.h>

#include <string>

#include "core/platform.h"
#include "platform/handles.h"
#include "platform/wide.h"

namespace zorvanta::win32 {

class Win32Registry final : public Registry {
public:
    explicit Win32Registry(KeyAccess access) : access_(access) {}
    Win32Registry(const Win32Registry&) = delete;
    Win32Registry& operator=(const Win32Registry&) = delete;

    void SetRoot(RootKey root) override;
    KeyOpen OpenKey(const std::string& path) override;
    bool HasValue(const std::string& name) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& text) override;

private:
    KeyAccess access_;
    HKEY root_ = HKEY_CURRENT_USER;
    OwnedKey open_;
};

class Win32RegistryFactory final : public RegistryFactory {
public:
    std::unique_ptr<Registry> Create(KeyAccess access) override;
};

class Win32ProfileReader final : public ProfileReader {
public:
    std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                           const std::string& def) override;
};

class Win32FileSystem final : public FileSystem {
public:
    FileResult Rename(const std::string& from, const std::string& to) override;
    FolderListing ListFiles(const std::string& folder) override;
    LoadedFile Load(const std::string& path) override;
    FileResult Store(const std::string& path, const std::string& bytes,
                     const std::optional<std::string>& expected) override;
};

// Reads only, shared with every other use: the simulator may hold its files open.
class Win32LibraryFiles final : public LibraryFiles {
public:
    // Loads a DLL of the system folder. The shell's DLL, which names the folders, is loaded only
    // when first asked, so that it and what it brings along stay out of the program's start.
    using SystemDllLoader = HMODULE (*)(const char* name);
    explicit Win32LibraryFiles(SystemDllLoader loader) : loader_(loader) {}

    LoadedFile ReadShared(const std::string& path, std::size_t maxBytes) override;
    std::optional<std::vector<std::string>> ListFolders(const std::string& folder) override;
    std::optional<std::string> FolderOf(KnownFolder folder) override;

private:
    std::optional<std::string> AskShell(KnownFolder folder);

    SystemDllLoader loader_;
    // By KnownFolder: asked once; the shell's answer costs about a millisecond each time.
    std::optional<std::optional<std::string>> folders_[3];
};

// Message boxes captioned with the application title, owned by the main window once it shows.
class Win32Messages final : public Messages {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    void Show(const std::string& text, MessageKind kind) override;
    bool AskRetry(const std::string& text) override;

private:
    int Box(const std::string& text, UINT flags);
    HWND owner_ = nullptr;
};

class Win32SystemState final : public SystemState {
public:
    std::vector<std::string> RunningProgramNames() override;
    std::optional<std::string> OtherUserName() override;
};

// What a failed Windows call means for the pilot.
FileStatus FileStatusOf(DWORD error);

// Full path of the running program, as a pilot would see it.
std::string ModuleFileName();

}  // namespace zorvanta::win32
