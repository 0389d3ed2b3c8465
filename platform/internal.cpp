/*
 * Turns Windows error codes into the program's file statuses, and reads whole files up to a size
 * limit. FailureOf builds on the table in FileStatusOf, and ReadWhole passes it the last error of
 * a refused open, size query or read. ReadWhole reports a status and a cause separately, and sets
 * the status to Loaded only once the last byte is in, so every earlier return leaves a result that
 * is not Loaded.
 */
#include "platform/internal.h"

#include <algorithm>
#include <new>

#include "platform/long_path.h"
#include "platform/wide.h"

namespace zorvanta::win32 {

// "C:\a\b.txt" gives "C:\a" and "C:\a" gives "C:", without the backslash; a path with no backslash
// gives an empty string.
std::wstring ParentFolder(const std::wstring& path) {
    const auto last = path.find_last_of(L'\\');
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last);
}

FileStatus FileStatusOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS: return FileStatus::Ok;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY: return FileStatus::NotFound;
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
        case ERROR_BAD_NETPATH:
        case ERROR_NETNAME_DELETED:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_NET_NAME:
        case ERROR_NO_MEDIA_IN_DRIVE: return FileStatus::DriveMissing;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE: return FileStatus::InvalidName;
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

// A last error still at ERROR_SUCCESS becomes Other, so a failed call can't pass for Ok.
FileStatus FailureOf(DWORD error) {
    const FileStatus status = FileStatusOf(error);
    return status == FileStatus::Ok ? FileStatus::Other : status;
}

LoadedFile ReadWhole(const std::string& path, DWORD share, std::size_t maxBytes, std::initializer_list<DWORD> missing,
                     ReadCall read) {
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
    // A size or a read refused after the open (another program's byte-range lock, a network
    // drive gone) fails with the system's cause.
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h.get(), &size)) {
        file.cause = FailureOf(GetLastError());
        return file;
    }
    // Set ahead of both early returns below: a file over the limit and one that memory can't hold
    // end alike as TooLarge. A file of exactly maxBytes is still read.
    file.cause = FileStatus::TooLarge;
    if (size.QuadPart > static_cast<LONGLONG>(maxBytes)) return file;
    try {
        file.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        return file;
    }
    file.cause = FileStatus::Ok;
    std::size_t done = 0;
    // An empty file skips the loop and counts as Loaded.
    while (done < file.bytes.size()) {
        DWORD got = 0;
        // At most 1 MiB a call, which also fits the DWORD: 2,500,000 bytes take reads of
        // 1,048,576, 1,048,576 and 402,848 when each is filled. A shorter read just moves `done`
        // less far.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(file.bytes.size() - done, 1u << 20));
        if (!read(h.get(), file.bytes.data() + done, want, &got, nullptr)) {
            file.bytes.clear();
            file.cause = FailureOf(GetLastError());
            return file;
        }
        if (got == 0) return file;  // cut short meanwhile: no cause of its own
        done += got;
    }
    file.status = LoadStatus::Loaded;
    return file;
}

std::string SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, hence the pointer's address as argument and LocalFree once
    // the text is copied. Inserts such as %1 stay as they are, since no arguments are passed.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When no message is found the buffer stays null and the result is empty.
    std::wstring text(buffer ? buffer : L"", buffer ? n : 0);
    LocalFree(buffer);
    while (!text.empty() &&
           (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return Utf8(text);
}

}  // namespace zorvanta::win32
