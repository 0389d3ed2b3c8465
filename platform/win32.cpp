#include "platform/win32.h"

#include <vector>

#include "core/errors.h"
#include "core/install_context.h"
#include "core/product.h"

namespace zorvanta::win32 {
namespace {

// Both builds address the registry view that the 32-bit program sees.
constexpr REGSAM kAccess = KEY_ALL_ACCESS | KEY_WOW64_32KEY;

struct Handle {
    HANDLE h;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

bool WriteAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return FlushFileBuffers(h) != 0;
}

std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
}

}  // namespace

Win32Registry::~Win32Registry() { CloseKey(); }

void Win32Registry::CloseKey() {
    if (open_) RegCloseKey(open_);
    open_ = nullptr;
}

void Win32Registry::SetRoot(RootKey root) {
    CloseKey();
    root_ = root == RootKey::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool Win32Registry::OpenKey(const std::string& path) {
    std::string sub = path;
    const bool fromRoot = !sub.empty() && sub.front() == '\\';
    if (fromRoot) sub.erase(0, 1);
    if (!sub.empty() && sub.back() == '\\') sub.pop_back();  // a closing backslash names no key
    const HKEY base = (fromRoot || !open_) ? root_ : open_;
    HKEY key = nullptr;
    if (RegOpenKeyExA(base, sub.c_str(), 0, kAccess, &key) != ERROR_SUCCESS) return false;
    CloseKey();
    open_ = key;
    return true;
}

bool Win32Registry::HasValue(const std::string& name) {
    return open_ && RegQueryValueExA(open_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string Win32Registry::ReadString(const std::string& name) {
    if (!open_) return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(open_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError(texts::InvalidDataType(name));
    std::vector<char> data(size);
    if (RegQueryValueExA(open_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        throw AppError(texts::CannotGetData(name));
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError(texts::InvalidDataType(name));
    // The stored data need not end in NUL: read by the returned size.
    std::string text(data.data(), std::min<std::size_t>(size, data.size()));
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

void Win32Registry::WriteString(const std::string& name, const std::string& text) {
    if (!open_ || RegSetValueExA(open_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1)) != ERROR_SUCCESS)
        throw AppError(texts::CannotSetData(name));
}

std::unique_ptr<Registry> Win32RegistryFactory::Create() { return std::make_unique<Win32Registry>(); }

std::string Win32ProfileReader::ReadString(const std::string& path, const std::string& section,
                                           const std::string& key, const std::string& def) {
    char buffer[2048];
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer, sizeof buffer,
                                             path.c_str());
    return std::string(buffer, n);
}

bool Win32FileSystem::Rename(const std::string& from, const std::string& to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

std::optional<std::vector<std::string>> Win32FileSystem::ListFiles(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
        return std::nullopt;
    }
    std::vector<std::string> names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
}

LoadedFile Win32FileSystem::Load(const std::string& path) {
    LoadedFile file;
    Handle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.h == INVALID_HANDLE_VALUE) {
        file.status = GetLastError() == ERROR_FILE_NOT_FOUND ? LoadStatus::Missing : LoadStatus::Failed;
        return file;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h.h, &size) || size.QuadPart > (1LL << 30)) return file;
    file.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < file.bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(file.bytes.size() - done, 1u << 20));
        if (!ReadFile(h.h, file.bytes.data() + done, want, &got, nullptr) || got == 0) return file;
        done += got;
    }
    file.status = LoadStatus::Loaded;
    return file;
}

bool Win32FileSystem::Store(const std::string& path, const std::string& bytes) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Checked here because a process with administrator rights (or Wine as root) would not be refused.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    // Replace the file under the name it is stored with, not the letter case of the path.
    std::string target = path;
    if (exists) {
        WIN32_FIND_DATAA found;
        const HANDLE h = FindFirstFileA(path.c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return false;
        FindClose(h);
        target = path.substr(0, path.find_last_of("\\/") + 1) + found.cFileName;
    }

    char temp[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "zvt", 0, temp)) return false;
    bool ok;
    {
        Handle h(CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = h.h != INVALID_HANDLE_VALUE && WriteAll(h.h, bytes);
    }
    // The new content takes the old file's attributes and only appears once complete.
    // Not ReplaceFileA: under Wine it drops the attributes and leaves a temporary file
    // behind when the old file is held open.
    constexpr DWORD kKept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (ok && exists) ok = SetFileAttributesA(temp, (attributes & kKept) ? attributes & kKept : FILE_ATTRIBUTE_NORMAL);
    if (ok)
        ok = MoveFileExA(temp, target.c_str(), MOVEFILE_WRITE_THROUGH | (exists ? MOVEFILE_REPLACE_EXISTING : 0)) != 0;
    if (!ok) DeleteFileA(temp);
    return ok;
}

void Win32Messages::Show(const std::string& text, MessageKind kind) {
    UINT flags = MB_OK | MB_SETFOREGROUND;
    if (kind == MessageKind::Warning) flags |= MB_ICONWARNING;
    if (kind == MessageKind::Error) flags |= MB_ICONSTOP;
    if (!owner_) flags |= MB_TASKMODAL;
    MessageBoxA(owner_, text.c_str(), kApplicationTitle, flags);
}

std::string ModuleFileName() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace zorvanta::win32
