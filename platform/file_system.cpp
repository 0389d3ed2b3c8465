#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "platform/handles.h"
#include "platform/internal.h"
#include "platform/long_path.h"
#include "platform/wide.h"

namespace zorvanta::win32 {
namespace {

bool WriteAll(HANDLE h, const std::string& bytes, const std::function<BOOL(HANDLE)>& flush) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return flush(h) != 0;
}

// A process that still runs, or one this user may not even look at (which may run).
bool ProcessMayRun(DWORD id) {
    const OwnedHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

bool IsThere(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::wstring& a, const std::wstring& b) {
    constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const LoadedFile first = ReadWhole(Utf8(a), kShared, kMaxLoadBytes, {});
    if (first.status != LoadStatus::Loaded) return false;
    const LoadedFile second = ReadWhole(Utf8(b), kShared, kMaxLoadBytes, {});
    return second.status == LoadStatus::Loaded && first.bytes == second.bytes;
}

// A link whose file is not there is no missing file or folder: what it names is on a drive
// that is not connected, or gone from it.
FileStatus ThroughLink(const std::wstring& path, FileStatus status) {
    if (status != FileStatus::NotFound) return status;
    const DWORD attributes = GetFileAttributesW(path.c_str());  // of the link itself
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    return link ? FileStatus::DriveMissing : status;
}

std::string Shown(const std::wstring& path) { return Utf8(ShownPathForm(path)); }

void Keep(FileResult& result, const std::wstring& path) {
    const std::string shown = Shown(path);
    if (std::find(result.kept.begin(), result.kept.end(), shown) == result.kept.end()) result.kept.push_back(shown);
}

}  // namespace

FileResult Win32FileSystem::Rename(const std::string& from, const std::string& to) {
    if (MoveFileW(FilePath(from).c_str(), FilePath(to).c_str())) return {FileStatus::Ok};
    return {FailureOf(GetLastError())};
}

FolderListing Win32FileSystem::ListFiles(const std::string& folder) {
    FolderListing listing;
    const DWORD error = ForEachFound(FilePath(InFolder(folder, "*")), [&](const WIN32_FIND_DATAW& found) {
        if (!IsFolder(found)) listing.names.push_back(Utf8(found.cFileName));
    });
    // Only a missing path means there is no such folder; a refused one is said as refused.
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND)
        listing.status = ListStatus::Listed;
    else if (error == ERROR_PATH_NOT_FOUND)
        listing.status = ListStatus::FolderMissing;
    else {
        listing.status = error == ERROR_ACCESS_DENIED ? ListStatus::Denied : ListStatus::Failed;
        listing.systemError = error;
        listing.systemText = SystemText(error);
    }
    return listing;
}

LoadedFile Win32FileSystem::Load(const std::string& path) {
    LoadedFile file = ReadWhole(path, FILE_SHARE_READ | FILE_SHARE_WRITE, kMaxLoadBytes, {ERROR_FILE_NOT_FOUND});
    if (file.status != LoadStatus::Loaded && file.cause == FileStatus::NotFound) {
        file.cause = ThroughLink(FilePath(path), file.cause);
        if (file.cause == FileStatus::DriveMissing) file.status = LoadStatus::Failed;
    }
    return file;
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
    if (!h) return ThroughLink(path, FailureOf(GetLastError()));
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
    target = InFolder(ParentFolder(path), found.cFileName);
    return FileStatus::Ok;
}

}  // namespace

NameCalls SystemNameCalls() {
    return {[](const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
                return ReplaceFileW(replaced, replacement, backup, 0, nullptr, nullptr);
            },
            [](const wchar_t* from, const wchar_t* to, DWORD flags) { return MoveFileExW(from, to, flags); }};
}

// Leftovers of ours beside `target`. A temporary file that a crash or power loss left is
// deleted, but only beside an existing file (an older build's may be the only copy of one
// that is gone) and not while its writer may still run, or holds it open. A backup holds the
// pilot's own content: where the file is gone it goes back in its place, where the file
// holds its bytes again it is deleted, and otherwise it stays and is named.
void Win32FileSystem::SweepLeftovers(const std::wstring& target, bool exists, FileResult& result) {
    const std::wstring folder = ParentFolder(target);
    const std::string name = Utf8(target.substr(folder.size() + 1));
    ForEachFound(target + Wide(kTempMarker) + L"*", [&](const WIN32_FIND_DATAW& found) {
        if (IsFolder(found)) return;
        const std::string entry = Utf8(found.cFileName);
        const std::wstring path = InFolder(folder, found.cFileName);
        if (const auto owner = TempOwnerOf(entry, name, kBackupExtension)) {
            // Ours, too, is a leftover: a Store runs one at a time.
            if (*owner != GetCurrentProcessId() && ProcessMayRun(*owner)) return;
            if (!IsThere(target)) calls_.move(path.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
            if (!IsThere(path)) return;
            if (SameBytes(path, target))
                DeleteFileW(path.c_str());
            else
                Keep(result, path);
            return;
        }
        const auto owner = TempOwnerOf(entry, name);
        if (!exists || !owner || *owner == GetCurrentProcessId() || ProcessMayRun(*owner)) return;
        DeleteFileW(path.c_str());
    });
}

// Puts `temp` in the place of the existing `target` and keeps what the old file had, the old
// content under `backup` until the new one is in place.
// Windows' replace keeps the old file's security descriptor, attributes, encryption and
// alternate streams; no merge error is ignored, so a file whose own settings cannot be carried
// over stays as it was. Wine's (8.0) keeps none of these: it moves the old file to the backup
// name and renames the new one into its place, so there the attributes copied onto the new
// file before are what survives, and the Unix mode is the new file's (Wine has no streams or
// encryption to lose). Given no backup name, Wine's moves the old file to an "rf*.tmp" of its
// own, which it leaves behind, empty, when that move fails.
DWORD Win32FileSystem::ReplaceKeepingTheOld(const std::wstring& target, const std::wstring& temp,
                                            const std::wstring& backup) {
    // A copy the sweep kept under our name is not ours to overwrite: then a rename alone, which
    // also leaves the old file in place until the new one takes it.
    bool rename = IsThere(backup);
    if (!rename) {
        if (calls_.replace(target.c_str(), temp.c_str(), backup.c_str())) {
            DeleteFileW(backup.c_str());
            return ERROR_SUCCESS;
        }
        const DWORD error = GetLastError();
        // The old file gone without a backup: the new content is all there is of it, and
        // takes the free place.
        if (!IsThere(target) && !IsThere(backup))
            return calls_.move(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS : error;
        switch (error) {
            // A file system or share that cannot replace: a rename is all it offers.
            case ERROR_INVALID_FUNCTION:
            case ERROR_NOT_SUPPORTED:
            case ERROR_CALL_NOT_IMPLEMENTED: rename = true; break;
            // Wine's replace cannot address a path past MAX_PATH: it calls a file missing, or a
            // name invalid, although both are there; a rename is all its replace would have done.
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME: rename = IsThere(target) && IsThere(temp) && !IsThere(backup); break;
            default: break;
        }
        if (!rename) return error;
    }
    // With the attributes copied before.
    return calls_.move(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING)
               ? ERROR_SUCCESS
               : GetLastError();
}

// After a failed replace: the old content back in its place, and no file of ours left but one
// that holds the pilot's bytes where the file does not.
void Win32FileSystem::PutBack(const std::wstring& target, const std::wstring& temp, const std::wstring& backup,
                              FileResult& result) {
    if (!IsThere(target)) {
        if (IsThere(backup)) calls_.move(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        // Gone without a backup, and the new content could not take the free place: kept
        // under the name that no sweep deletes.
        else if (IsThere(temp))
            calls_.move(temp.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (IsThere(backup)) {
        if (SameBytes(backup, target))
            DeleteFileW(backup.c_str());
        else
            Keep(result, backup);
    }
    // The temporary file only ever holds what the tool made of bytes that the file or the
    // backup still holds.
    if (IsThere(target) || IsThere(backup))
        DeleteFileW(temp.c_str());
    else if (IsThere(temp))
        Keep(result, temp);
}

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
    const std::wstring backupPath = Wide(BackupPathFor(Utf8(target), GetCurrentProcessId()));
    FileResult result;
    SweepLeftovers(target, exists, result);
    FileStatus status = FileStatus::Ok;
    {
        // Not TRUNCATE_EXISTING: in a folder the user may not write, Wine gives a name without
        // making the file, and the open would then say "not found" instead of "access denied".
        const OwnedFile h(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h)
            status = FailureOf(GetLastError());
        else if (!WriteAll(h.get(), bytes, calls_.flush))
            status = FailureOf(GetLastError());
    }
    // The replace keeps them too on Windows; a rename (Wine, the fallback) keeps only these.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (status == FileStatus::Ok && exists &&
        !SetFileAttributesW(temp, (attributes & kKept) ? attributes & kKept : FILE_ATTRIBUTE_NORMAL))
        status = FailureOf(GetLastError());
    // A program that holds the file without sharing its deletion makes the replace fail: asked
    // first, so that such a replace moves nothing.
    if (status == FileStatus::Ok && exists) {
        const OwnedFile probe(CreateFileW(target.c_str(), DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
        if (!probe) status = FailureOf(GetLastError());
    }
    // As late as possible: another program's write since our read must not be overwritten
    // with stale bytes. This narrows the window; only the replace itself is one step.
    if (status == FileStatus::Ok) {
        const LoadedFile now = Load(path);
        const bool same =
            expected ? now.status == LoadStatus::Loaded && now.bytes == *expected : now.status == LoadStatus::Missing;
        if (!same)
            status = now.status == LoadStatus::Failed && now.cause != FileStatus::Ok ? now.cause : FileStatus::Changed;
    }
    if (status == FileStatus::Ok) {
        DWORD error = ERROR_SUCCESS;
        if (exists)
            error = ReplaceKeepingTheOld(target, tempPath, backupPath);
        else if (!calls_.move(temp, target.c_str(), MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
        if (error != ERROR_SUCCESS) status = FailureOf(error);
    }
    if (status != FileStatus::Ok) {
        if (status == FileStatus::Exists) status = FileStatus::Changed;  // created meanwhile
        if (exists)
            PutBack(target, tempPath, backupPath, result);
        else
            DeleteFileW(temp);
    }
    result.status = status;
    return result;
}

}  // namespace zorvanta::win32
