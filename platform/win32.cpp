#include "platform/win32.h"

#include <shlobj.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include <new>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/paths.h"
#include "core/product.h"
#include "core/profile_read.h"
#include "core/utf.h"
#include "platform/long_path.h"

namespace zorvanta::win32 {
namespace {

// Both builds address the registry view that the 32-bit program sees. Only the rights an
// occasion needs: the installer's key under HKLM is read-only to a standard user.
REGSAM AccessMask(KeyAccess access) {
    const REGSAM rights = access == KeyAccess::Read ? KEY_READ : KEY_QUERY_VALUE | KEY_SET_VALUE;
    return rights | KEY_WOW64_32KEY;
}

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

// The folder part of a full path from FilePath, its last backslash included.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// A process that still runs, or one this user may not even look at (which may run).
bool ProcessMayRun(DWORD id) {
    const OwnedHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// Each entry that `pattern` finds; the first find's error when it finds none.
template <typename Each>
DWORD ForEachFound(const std::wstring& pattern, Each&& each) {
    WIN32_FIND_DATAW found;
    const OwnedFind h(FindFirstFileW(pattern.c_str(), &found));
    if (!h) return GetLastError();
    do each(found);
    while (FindNextFileW(h.get(), &found));
    return ERROR_SUCCESS;
}

bool IsFolder(const WIN32_FIND_DATAW& found) { return found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }

// Temporary files of ours that a crash or power loss left beside `target`. One that a running
// instance writes is left alone: its process lives, or its open handle refuses the delete.
void RemoveLeftovers(const std::wstring& target) {
    const std::wstring folder = FolderOf(target);
    const std::string name = Utf8(target.substr(folder.size()));
    ForEachFound(target + Wide(kTempMarker) + L"*" + Wide(kTempExtension), [&](const WIN32_FIND_DATAW& found) {
        if (IsFolder(found)) return;
        const auto owner = TempOwnerOf(Utf8(found.cFileName), name);
        if (!owner || *owner == GetCurrentProcessId() || ProcessMayRun(*owner)) return;
        DeleteFileW((folder + found.cFileName).c_str());
    });
}

}  // namespace

void Win32Registry::SetRoot(RootKey root) {
    open_.reset();
    root_ = root == RootKey::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

KeyOpen Win32Registry::OpenKey(const std::string& path) {
    std::string sub = path;
    const bool fromRoot = !sub.empty() && sub.front() == '\\';
    if (fromRoot) sub.erase(0, 1);
    if (!sub.empty() && sub.back() == '\\') sub.pop_back();  // a closing backslash names no key
    const HKEY base = (fromRoot || !open_) ? root_ : open_.get();
    OwnedKey key;
    const LONG error = RegOpenKeyExW(base, Wide(sub).c_str(), 0, AccessMask(access_), key.put());
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {KeyOpenStatus::Missing};
    if (error == ERROR_ACCESS_DENIED) return {KeyOpenStatus::Denied};
    if (error != ERROR_SUCCESS) return {KeyOpenStatus::Failed};
    open_ = std::move(key);
    return {KeyOpenStatus::Opened};
}

bool Win32Registry::HasValue(const std::string& name) {
    return open_ && RegQueryValueExW(open_.get(), Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string Win32Registry::ReadString(const std::string& name) {
    if (!open_) return {};
    const std::wstring wideName = Wide(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(open_.get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError(texts::InvalidDataType(name));
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
    if (RegQueryValueExW(open_.get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        throw AppError(texts::CannotGetData(name));
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError(texts::InvalidDataType(name));
    // The stored data need not end in NUL: read by the returned size.
    std::wstring text(data.data(), std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
    const auto nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return Utf8(text);
}

void Win32Registry::WriteString(const std::string& name, const std::string& text) {
    const std::wstring data = Wide(text);
    if (!open_ || RegSetValueExW(open_.get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw AppError(texts::CannotSetData(name));
}

std::unique_ptr<Registry> Win32RegistryFactory::Create(KeyAccess access) {
    return std::make_unique<Win32Registry>(access);
}

std::string Win32ProfileReader::ReadString(const std::string& path, const std::string& section,
                                           const std::string& key, const std::string& def) {
    Win32FileSystem files;
    const LoadedFile file = files.Load(path);
    if (file.status != LoadStatus::Loaded) return def;
    const auto value = ProfileValue(ProfileText(file.bytes, AnsiToUtf16), Utf16FromUtf8(section), Utf16FromUtf8(key));
    return value ? Utf8FromUtf16(*value) : def;
}

FileStatus FileStatusOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS: return FileStatus::Ok;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return FileStatus::NotFound;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS: return FileStatus::Exists;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return FileStatus::AccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return FileStatus::InUse;
        default: return FileStatus::Other;
    }
}

namespace {
// For a call that reported failure: Windows does not always set the last error.
FileStatus FailureOf(DWORD error) {
    const FileStatus status = FileStatusOf(error);
    return status == FileStatus::Ok ? FileStatus::Other : status;
}
}  // namespace

FileResult Win32FileSystem::Rename(const std::string& from, const std::string& to) {
    if (MoveFileW(FilePath(from).c_str(), FilePath(to).c_str())) return {FileStatus::Ok};
    return {FailureOf(GetLastError())};
}

namespace {
// The system's own words for an error, in its language, without the closing full stop.
std::string SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", buffer ? n : 0);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    return Utf8(text);
}
}  // namespace

FolderListing Win32FileSystem::ListFiles(const std::string& folder) {
    FolderListing listing;
    const DWORD error = ForEachFound(FilePath(folder + "*"), [&](const WIN32_FIND_DATAW& found) {
        if (!IsFolder(found)) listing.names.push_back(Utf8(found.cFileName));
    });
    // Only a missing path means there is no such folder; a refused one is said as refused.
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND) listing.status = ListStatus::Listed;
    else if (error == ERROR_PATH_NOT_FOUND) listing.status = ListStatus::FolderMissing;
    else {
        listing.status = error == ERROR_ACCESS_DENIED ? ListStatus::Denied : ListStatus::Failed;
        listing.systemError = error;
        listing.systemText = SystemText(error);
    }
    return listing;
}

namespace {

// The whole file, unread when over `maxBytes`. `missing` are the errors that count as no file.
LoadedFile ReadWhole(const std::string& path, DWORD share, std::size_t maxBytes, std::initializer_list<DWORD> missing) {
    LoadedFile file;
    const OwnedFile h(CreateFileW(FilePath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) {
        const DWORD error = GetLastError();
        file.status = std::find(missing.begin(), missing.end(), error) != missing.end() ? LoadStatus::Missing
                                                                                         : LoadStatus::Failed;
        file.cause = FailureOf(error);
        return file;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h.get(), &size)) return file;
    file.cause = FileStatus::TooLarge;
    if (size.QuadPart > static_cast<LONGLONG>(maxBytes)) return file;
    try {
        file.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        return file;
    }
    file.cause = FileStatus::Ok;
    std::size_t done = 0;
    while (done < file.bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(file.bytes.size() - done, 1u << 20));
        if (!ReadFile(h.get(), file.bytes.data() + done, want, &got, nullptr) || got == 0) return file;
        done += got;
    }
    file.status = LoadStatus::Loaded;
    return file;
}

}  // namespace

LoadedFile Win32FileSystem::Load(const std::string& path) {
    return ReadWhole(path, FILE_SHARE_READ | FILE_SHARE_WRITE, kMaxLoadBytes, {ERROR_FILE_NOT_FOUND});
}

// A library file or its folder may be absent alike: either way there is nothing to read.
LoadedFile Win32LibraryFiles::ReadShared(const std::string& path, std::size_t maxBytes) {
    return ReadWhole(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, maxBytes,
                     {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND});
}

std::optional<std::vector<std::string>> Win32LibraryFiles::ListFolders(const std::string& folder) {
    std::vector<std::string> names;
    const DWORD error = ForEachFound(FilePath(folder + "\\*"), [&](const WIN32_FIND_DATAW& found) {
        const std::wstring_view name = found.cFileName;
        if (IsFolder(found) && name != L"." && name != L"..") names.push_back(Utf8(name));
    });
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return names;
    return std::nullopt;
}

std::optional<std::string> Win32LibraryFiles::FolderOf(KnownFolder folder) {
    auto& known = folders_[static_cast<int>(folder)];
    if (!known) known = AskShell(folder);
    return *known;
}

std::optional<std::string> Win32LibraryFiles::AskShell(KnownFolder folder) {
    const int id = folder == KnownFolder::CommonAppData    ? CSIDL_COMMON_APPDATA
                   : folder == KnownFolder::RoamingAppData ? CSIDL_APPDATA
                                                           : CSIDL_PERSONAL;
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

namespace {

// The file a replace writes: for a symbolic link its final target, so that the link stays a
// link; the name as it is stored, so that the letter case of the path renames nothing.
// `attributes` are those of `path` itself.
FileStatus ReplacedFileOf(const std::wstring& path, DWORD attributes, std::wstring& target) {
    // Attributes only: no share mode of another program's handle can refuse this open.
    const OwnedFile h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return FailureOf(GetLastError());
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD n = 0;
    while ((n = GetFinalPathNameByHandleW(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) >= buffer.size())
        buffer.resize(n);
    if (n > 0) {
        target.assign(buffer.data(), n);
        return FileStatus::Ok;
    }
    // Wine (8.0) cannot give a final path past MAX_PATH, and a share may give none. A path that
    // is no link names the file itself; under Wine a Unix link is never one, so there a link
    // that deep is replaced by a file.
    const DWORD error = GetLastError();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FailureOf(error);
    WIN32_FIND_DATAW found;
    const OwnedFind f(FindFirstFileW(path.c_str(), &found));
    if (!f) return FailureOf(GetLastError());
    target = FolderOf(path) + found.cFileName;
    return FileStatus::Ok;
}

bool IsThere(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Puts `temp` in the place of the existing `target` and keeps what the old file had.
// Windows' replace keeps the old file's security descriptor, attributes, encryption and
// alternate streams; no merge error is ignored, so a file whose own settings cannot be carried
// over stays as it was. Wine's (8.0) keeps none of these: it moves the old file aside, deletes
// it and renames the new one into its place, so there the attributes copied onto the new file
// before are what survives, and the Unix mode is the new file's (Wine has no streams or
// encryption to lose). It also leaves an empty "rf*.tmp" beside the file when the old one
// cannot be moved aside, which the probe in Store spares it.
DWORD ReplaceKeepingWhatItHad(const std::wstring& target, const std::wstring& temp) {
    if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr, 0, nullptr, nullptr)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    bool rename = false;
    switch (error) {
        // A file system or share that cannot replace: a rename is all it offers.
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED: rename = true; break;
        // Wine's replace cannot address a path past MAX_PATH and calls a file missing although
        // both are there; a rename is all its replace would have done.
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: rename = IsThere(target) && IsThere(temp); break;
        // Without a backup name this can leave the old file gone and the new one beside it:
        // it takes the free place.
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
            if (IsThere(target) || GetLastError() != ERROR_FILE_NOT_FOUND) return error;
            return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS : error;
        default: break;
    }
    if (!rename) return error;
    // With the attributes copied before.
    return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING)
               ? ERROR_SUCCESS
               : GetLastError();
}

}  // namespace

FileResult Win32FileSystem::Store(const std::string& path, const std::string& bytes,
                                  const std::optional<std::string>& expected) {
    const std::wstring full = FilePath(path);
    const DWORD pathAttributes = GetFileAttributesW(full.c_str());
    const bool exists = pathAttributes != INVALID_FILE_ATTRIBUTES;
    std::wstring target = full;
    if (exists) {
        if (const FileStatus resolved = ReplacedFileOf(full, pathAttributes, target); resolved != FileStatus::Ok)
            return {resolved};
    }
    const DWORD attributes = exists ? GetFileAttributesW(target.c_str()) : INVALID_FILE_ATTRIBUTES;
    if (exists && attributes == INVALID_FILE_ATTRIBUTES) return {FailureOf(GetLastError())};
    // Checked here because a process with administrator rights (or Wine as root) would not be refused.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return {FileStatus::ReadOnly};
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {FileStatus::Other};

    // Beside the file it replaces, on its volume: beside a link it would not be.
    const std::wstring tempPath = Wide(TempPathFor(Utf8(target), GetCurrentProcessId()));
    if (tempPath.size() >= kMaxLongPath) return {FileStatus::Other};
    const wchar_t* temp = tempPath.c_str();
    // Only beside an existing file: a leftover may be the only copy of one that is gone.
    if (exists) RemoveLeftovers(target);
    FileStatus status = FileStatus::Ok;
    {
        // Not TRUNCATE_EXISTING: in a folder the user may not write, Wine gives a name without
        // making the file, and the open would then say "not found" instead of "access denied".
        const OwnedFile h(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) status = FailureOf(GetLastError());
        else if (!WriteAll(h.get(), bytes)) status = FailureOf(GetLastError());
    }
    // The replace keeps them too on Windows; a rename (Wine, the fallback) keeps only these.
    constexpr DWORD kKept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (status == FileStatus::Ok && exists &&
        !SetFileAttributesW(temp, (attributes & kKept) ? attributes & kKept : FILE_ATTRIBUTE_NORMAL))
        status = FailureOf(GetLastError());
    // A program that holds the file without sharing its deletion makes the replace fail, and
    // Wine's replace then leaves an empty file of its own beside it: asked first.
    if (status == FileStatus::Ok && exists) {
        const OwnedFile probe(CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe) status = FailureOf(GetLastError());
    }
    // As late as possible: another program's write since our read must not be overwritten
    // with stale bytes. This narrows the window; only the replace itself is one step.
    if (status == FileStatus::Ok) {
        const LoadedFile now = Load(path);
        const bool same = expected ? now.status == LoadStatus::Loaded && now.bytes == *expected
                                   : now.status == LoadStatus::Missing;
        if (!same) status = now.status == LoadStatus::Failed && now.cause != FileStatus::Ok ? now.cause
                                                                                             : FileStatus::Changed;
    }
    if (status == FileStatus::Ok) {
        DWORD error = ERROR_SUCCESS;
        if (exists) error = ReplaceKeepingWhatItHad(target, tempPath);
        else if (!MoveFileExW(temp, target.c_str(), MOVEFILE_WRITE_THROUGH)) error = GetLastError();
        if (error != ERROR_SUCCESS) status = FailureOf(error);
    }
    if (status != FileStatus::Ok) {
        if (status == FileStatus::Exists) status = FileStatus::Changed;  // created meanwhile
        // A replace that failed half way may have taken the old file away: then the new content
        // is the only copy left, and stays.
        if (!exists || IsThere(target)) DeleteFileW(temp);
    }
    return {status};
}

// Owned by the window once it shows. Before that (an error at start-up) an owned box would
// have no taskbar button and could open behind other programs' windows: it stands alone then,
// in front of all windows, and keeps the hidden window disabled until it is closed.
int Win32Messages::Box(const std::string& text, UINT flags) {
    const HWND owner = owner_ && IsWindowVisible(owner_) ? owner_ : nullptr;
    flags |= MB_SETFOREGROUND;
    if (!owner) flags |= MB_TASKMODAL | MB_TOPMOST;
    return MessageBoxW(owner, Wide(text).c_str(), Wide(kApplicationTitle).c_str(), flags);
}

void Win32Messages::Show(const std::string& text, MessageKind kind) {
    UINT flags = MB_OK;
    if (kind == MessageKind::Information) flags |= MB_ICONINFORMATION;
    if (kind == MessageKind::Warning) flags |= MB_ICONWARNING;
    if (kind == MessageKind::Error) flags |= MB_ICONSTOP;
    Box(text, flags);
}

bool Win32Messages::AskRetry(const std::string& text) { return Box(text, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY; }

std::vector<std::string> Win32SystemState::RunningProgramNames() {
    // The whole list in one call, without opening any process. Under Wine the tool-help
    // snapshot took about 3 ms of every apply, this call half a millisecond.
    using Query = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    std::vector<std::string> names;
    if (!query) return names;
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    using Word = std::uint64_t;  // the records' alignment
    std::vector<Word> buffer(64 * 1024 / sizeof(Word));
    LONG status;
    ULONG needed = 0;
    while ((status = query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size() * sizeof(Word)),
                           &needed)) == kLengthMismatch &&
           buffer.size() < (std::size_t{64} << 20) / sizeof(Word))
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed / sizeof(Word) + 1024));
    if (status < 0) return names;
    const auto* at = reinterpret_cast<const BYTE*>(buffer.data());
    for (;;) {
        const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(at);
        if (process->ImageName.Buffer)
            names.push_back(Utf8(std::wstring(process->ImageName.Buffer, process->ImageName.Length / sizeof(wchar_t))));
        if (!process->NextEntryOffset) break;
        at += process->NextEntryOffset;
    }
    return names;
}

namespace {

// The user of a process's token; empty when it cannot be read.
std::vector<BYTE> TokenUserOf(HANDLE process) {
    OwnedHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, token.put())) return {};
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, data.data(), size, &size)) data.clear();
    return data;
}

PSID SidOf(std::vector<BYTE>& tokenUser) { return reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid; }

}  // namespace

std::optional<std::string> Win32SystemState::OtherUserName() {
    // The signed-in user runs the shell; "Run as administrator" with another account's
    // password runs this program as that account, with that account's APPDATA.
    DWORD shellPid = 0;
    if (const HWND shell = GetShellWindow()) GetWindowThreadProcessId(shell, &shellPid);
    if (!shellPid) return std::nullopt;
    OwnedHandle shellProcess(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellPid));
    if (!shellProcess) return std::nullopt;
    std::vector<BYTE> shellUser = TokenUserOf(shellProcess.get());
    shellProcess.reset();
    std::vector<BYTE> ownUser = TokenUserOf(GetCurrentProcess());
    if (shellUser.empty() || ownUser.empty() || EqualSid(SidOf(shellUser), SidOf(ownUser))) return std::nullopt;
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, SidOf(ownUser), name, &nameSize, domain, &domainSize, &use))
        return std::string("another user");
    return Utf8(name);
}

std::string ModuleFileName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) return Utf8(ShownPathForm(std::wstring(buffer.data(), n)));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace zorvanta::win32
