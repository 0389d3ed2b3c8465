#pragma once
// What the adapters share inside platform/: how a folder and a name are put together, what a
// failed call means, a folder's entries, a whole file, and the system's words for an error.
#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "core/platform.h"
#include "platform/handles.h"

namespace zorvanta::win32 {

// A folder is written without a closing backslash, as the shell names one; a name is put in it
// with one backslash, also where it was given with one (a drive's root, "C:\").
template <typename Char>
std::basic_string<Char> InFolder(const std::basic_string<Char>& folder, const std::basic_string<Char>& name) {
    if (!folder.empty() && folder.back() == Char('\\')) return folder + name;
    return folder + Char('\\') + name;
}
template <typename Char>
std::basic_string<Char> InFolder(const std::basic_string<Char>& folder, const Char* name) {
    return InFolder(folder, std::basic_string<Char>(name));
}

// The folder of a full path's last part.
std::wstring ParentFolder(const std::wstring& path);

// What a failed Windows call means for the pilot.
FileStatus FileStatusOf(DWORD error);
// For a call that reported failure: Windows does not always set the last error.
FileStatus FailureOf(DWORD error);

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

inline bool IsFolder(const WIN32_FIND_DATAW& found) { return found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }

// ReadFile's shape. A test's may refuse as Windows does where Wine never does: Wine (8.0) reads
// through another program's byte-range lock.
using ReadCall = BOOL(WINAPI*)(HANDLE file, void* buffer, DWORD size, DWORD* got, OVERLAPPED* at);

// The whole file, unread when over `maxBytes`. `missing` are the errors that count as no file.
LoadedFile ReadWhole(const std::string& path, DWORD share, std::size_t maxBytes, std::initializer_list<DWORD> missing,
                     ReadCall read = ReadFile);

// The system's own words for an error, in its language, without the closing full stop.
std::string SystemText(DWORD error);

}  // namespace zorvanta::win32
