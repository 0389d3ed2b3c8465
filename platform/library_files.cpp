#include "platform/library_files.h"

#include <shlobj.h>

#include "platform/internal.h"
#include "platform/long_path.h"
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

namespace {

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
