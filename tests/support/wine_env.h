#pragma once
// Helpers for tests that run against the real Windows functions under Wine: temporary
// folders and files, registry keys in the 32-bit view. The recording doubles for the
// window and message boxes come with it.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/doubles.h"
#include "platform/handles.h"

namespace testenv {

// A fresh, empty folder under the Windows temp folder, ending in a backslash; removed with its content.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// The same without throwing: false, or nothing, when the file cannot be written or read.
bool TryWriteBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> TryReadBytes(const std::string& path);
bool Exists(const std::string& path);
// Opened for reading as a running simulator holds a file: others may only share what `share` allows.
zorvanta::win32::OwnedFile HoldOpen(const std::string& path, DWORD share);
// A Unix symbolic link at `link` to the file `target` (both Windows paths), made by the host's
// ln: Wine's CreateSymbolicLinkW makes nothing. Wine shows such a link as the file it names.
bool MakeUnixSymlink(const std::string& link, const std::string& target);
// The file's immutable attribute set or cleared by the host's chattr (the tests run as root):
// then not even root may rename, replace or delete it.
bool SetImmutable(const std::string& path, bool immutable);
// Removes such a link (also one to a folder, which Wine would enter), never what it names.
bool RemoveUnixSymlink(const std::string& link);
// The Unix path Wine gives a Windows path; empty outside Wine.
std::string UnixPathOf(const std::string& path);
// Plain file names in a folder, sorted; each name as stored, letter case included.
std::vector<std::string> FileNames(const std::string& folder);
void RemoveTree(const std::string& path);

// Paths beyond the code page and past 260 characters, for the wide calls (made and moved
// through the long-path form).
std::wstring WideOf(const std::string& ascii);  // a path the ANSI helpers gave, ASCII only
// Folders nested below `base` (made when missing; ends in a backslash) until the path has at
// least `length` characters, at most two more; ends in a backslash.
std::wstring DeepFolder(std::wstring base, std::size_t length);
// A folder moved to another full path for a while and back at the end, so that the helpers
// that name it in ASCII can check and remove it afterwards. Neither path ends in a backslash.
class MovedFolder {
public:
    MovedFolder(const std::wstring& from, const std::wstring& to);
    ~MovedFolder() { Back(); }
    MovedFolder(const MovedFolder&) = delete;
    MovedFolder& operator=(const MovedFolder&) = delete;
    bool moved() const { return moved_; }
    void Back();

private:
    std::wstring from_, to_;
    bool moved_ = false;
};

// Windows of other code found by enumeration: the top-level windows of a process, and the
// descendant of a window with a control ID (null when there is none).
std::vector<HWND> TopLevelWindows(DWORD pid);
HWND DescendantById(HWND parent, int id);
// The started process's handle, owned; its first thread's handle is closed at once, as nothing
// here waits on the thread.
zorvanta::win32::OwnedHandle OwnProcess(const PROCESS_INFORMATION& started);

// A registry key created for a test in the 32-bit view and deleted with everything in it.
class TestKey {
public:
    TestKey(HKEY root, const std::string& path);
    ~TestKey();
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    void SetRaw(const std::string& name, DWORD type, const std::string& data);
    void SetString(const std::string& name, const std::string& text, DWORD type = REG_SZ);  // NUL included
    void SetDword(const std::string& name, DWORD value);
    void Delete(const std::string& name);
    // Type and raw data, or nothing when the value is absent.
    std::optional<std::pair<DWORD, std::string>> Get(const std::string& name) const;
    void Keep() { keep_ = true; }  // leaves the key in the registry

private:
    HKEY root_;
    std::string path_;
    zorvanta::win32::OwnedKey key_;
    bool keep_ = false;
};

bool KeyExists(HKEY root, const std::string& path);
// Type and raw data of a value in the 32-bit view, or nothing when the key or the value is absent.
std::optional<std::pair<DWORD, std::string>> ReadValue(HKEY root, const std::string& path, const std::string& name);
void DeleteKeyTree(HKEY root, const std::string& path);

// The product key of an edition text, below HKEY_LOCAL_MACHINE.
std::string ProductKey(const std::string& editionText);

// Sets a text value below HKEY_CURRENT_USER (or removes it) for one test, and puts back what
// was there.
class UserValueOverride {
public:
    UserValueOverride(std::string key, std::string name, const std::optional<std::string>& text);
    ~UserValueOverride();
    UserValueOverride(const UserValueOverride&) = delete;
    UserValueOverride& operator=(const UserValueOverride&) = delete;

private:
    std::string key_, name_;
    std::optional<std::pair<DWORD, std::string>> saved_;
};

// Points HKCU\Volatile Environment\APPDATA at a folder (or removes it) for one test.
class AppDataOverride : public UserValueOverride {
public:
    explicit AppDataOverride(const std::optional<std::string>& folder)
        : UserValueOverride("Volatile Environment", "APPDATA", folder) {}
};

}  // namespace testenv
