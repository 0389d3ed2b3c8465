#include "platform/library_files.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/internal.h"
#include "platform/long_path.h"
#include "platform/system_dll.h"
#include "platform/wide.h"

namespace zorvanta::win32 {

// A library file or its folder may be absent alike: either way there is nothing to read.
LoadedFile Win32LibraryFiles::ReadShared(const std::string& path, std::size_t maxBytes) {
    return ReadWhole(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, maxBytes,
                     {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND});
}

std::optional<std::vector<std::string>> Win32LibraryFiles::ListFolders(const std::string& folder) {
    std::vector<std::string> names;
    const DWORD error = ForEachFound(FilePath(InFolder(folder, "*")), [&](const WIN32_FIND_DATAW& found) {
        const std::wstring_view name = found.cFileName;
        if (IsFolder(found) && name != L"." && name != L"..") names.push_back(Utf8(name));
    });
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return names;
    return std::nullopt;
}

bool Win32LibraryFiles::OnLocalDrive(const std::string& path) {
    // "\\?\C:\..." for a drive letter's path, "\\?\UNC\..." for a share's.
    const std::wstring full = FilePath(path);
    const std::wstring_view p = std::wstring_view(full).substr(std::min<std::size_t>(4, full.size()));
    if (p.size() < 3 || p[1] != L':' || p[2] != L'\\') return false;
    const wchar_t root[] = {p[0], L':', L'\\', L'\0'};
    const UINT type = GetDriveTypeW(root);
    return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

namespace {

// The file's index alone, which the system knows without asking the volume (what
// GetFileInformationByHandle gives too, with the volume's serial number, at many times the cost).
bool IndexOf(HANDLE h, std::uint64_t& index) {
    struct IoStatus {
        void* status;
        ULONG_PTR information;
    };
    using QueryInformationFile = LONG(NTAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
    constexpr int kFileInternalInformation = 6;
    // Always loaded in every process: nothing is searched for.
    static const auto query = Export<QueryInformationFile>(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile");
    IoStatus io{};
    LARGE_INTEGER number{};
    if (!query || query(h, &io, &number, sizeof number, kFileInternalInformation) < 0) return false;
    index = static_cast<std::uint64_t>(number.QuadPart);
    return true;
}

// No default: a KnownFolder without its shell folder does not compile (-Wswitch).
constexpr int ShellFolderId(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::CommonAppData: return CSIDL_COMMON_APPDATA;
        case KnownFolder::RoamingAppData: return CSIDL_APPDATA;
        case KnownFolder::Documents: return CSIDL_PERSONAL;
    }
    return -1;
}

}  // namespace

FileId Win32LibraryFiles::IdentityOf(const std::string& path, bool withVolume) {
    // Attributes only, sharing everything: a simulator using the folder is not disturbed. A
    // folder opens only with backup semantics.
    const OwnedFile h(CreateFileW(FilePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        const DWORD error = GetLastError();
        // A name Windows refuses names nothing.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return {FileIdStatus::Missing};
        return {error == ERROR_NOT_READY ? FileIdStatus::NotReady : FileIdStatus::Failed};
    }
    FileId id{FileIdStatus::Found};
    if (!withVolume && IndexOf(h.get(), id.file)) return id;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h.get(), &info)) return {FileIdStatus::Failed};
    return {FileIdStatus::Found, withVolume ? info.dwVolumeSerialNumber : 0,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Every folder has its place, and the last has the last place.
static_assert(ShellFolderId(static_cast<KnownFolder>(Win32LibraryFiles::kKnownFolders - 1)) != -1 &&
              ShellFolderId(static_cast<KnownFolder>(Win32LibraryFiles::kKnownFolders)) == -1);

std::optional<std::string> Win32LibraryFiles::FolderOf(KnownFolder folder) {
    auto& known = folders_[static_cast<int>(folder)];
    if (!known) known = AskShell(folder);
    return *known;
}

// As the config.ini read decodes its 8-bit text.
std::u16string Win32LibraryFiles::FromCodePage(std::string_view bytes) { return AnsiToUtf16(bytes); }

std::optional<std::string> Win32LibraryFiles::AskShell(KnownFolder folder) {
    const int id = ShellFolderId(folder);
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    const HMODULE shell = loader_("shell32.dll");
    const auto get =
        shell ? reinterpret_cast<GetFolderPath>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathW")))
              : nullptr;
    wchar_t path[MAX_PATH];
    if (!get || FAILED(get(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0]) return std::nullopt;
    std::string text = Utf8(path);
    if (text.size() > 3 && text.back() == '\\') text.pop_back();
    return text;
}

}  // namespace zorvanta::win32
