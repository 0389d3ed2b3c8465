#pragma once
// Files behind core's FileSystem: renames, listings, whole reads and the safe replace.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/platform.h"

namespace zorvanta::win32 {

// The calls through which a Store changes names, and the flush of the new file before them:
// Windows' own, or a test's that makes them fail as Windows may (each sets the last error when
// it fails).
struct NameCalls {
    // ReplaceFileW with a backup name, no flags.
    std::function<BOOL(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup)> replace;
    // MoveFileExW.
    std::function<BOOL(const wchar_t* from, const wchar_t* to, DWORD flags)> move;
    // FlushFileBuffers, which Wine's never refuses (a full disk or a lost network drive would).
    std::function<BOOL(HANDLE file)> flush = [](HANDLE file) { return FlushFileBuffers(file); };
};
NameCalls SystemNameCalls();

class Win32FileSystem final : public FileSystem {
public:
    Win32FileSystem() : Win32FileSystem(SystemNameCalls()) {}
    explicit Win32FileSystem(NameCalls calls) : calls_(std::move(calls)) {}

    FileResult Rename(const std::string& from, const std::string& to) override;
    FolderListing ListFiles(const std::string& folder) override;
    LoadedFile Load(const std::string& path) override;
    FileResult Store(const std::string& path, const std::string& bytes,
                     const std::optional<std::string>& expected) override;

private:
    DWORD ReplaceKeepingTheOld(const std::wstring& target, const std::wstring& temp, const std::wstring& backup);
    void PutBack(const std::wstring& target, const std::wstring& temp, const std::wstring& backup, FileResult& result);
    void SweepLeftovers(const std::wstring& target, bool exists, FileResult& result);

    NameCalls calls_;
};

}  // namespace zorvanta::win32
