#include "support/wine_env.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/wide.h"

namespace testenv {

using zorvanta::win32::OwnedFile;
using zorvanta::win32::OwnedFind;
using zorvanta::win32::OwnedHandle;
using zorvanta::win32::OwnedKey;

namespace {

constexpr REGSAM kView = KEY_WOW64_32KEY;

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

std::optional<std::pair<DWORD, std::string>> QueryValue(HKEY key, const std::string& name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string data(size, '\0');
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    data.resize(size);
    return std::make_pair(type, data);
}

}  // namespace

TempFolder::TempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // A folder an earlier run left, with a Unix link Wine can neither see nor delete once its
    // file is gone, takes the next number.
    for (int tries = 0;; ++tries) {
        path_ = std::string(temp) + "zvt-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(counter++) + "\\";
        RemoveTree(path_);
        if (CreateDirectoryA(path_.c_str(), nullptr)) return;
        Check(GetLastError() == ERROR_ALREADY_EXISTS && tries < 100, "CreateDirectory " + path_);
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

namespace {

// Wide and prefixed, so that names beyond the code page and deep folders go too.
void RemoveTreeW(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    // Closed before the folder's removal.
    if (const OwnedFind h(FindFirstFileW((path + L"\\*").c_str(), &found)); h) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") RemoveTreeW(path + L"\\" + name);
        } while (FindNextFileW(h.get(), &found));
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace

void RemoveTree(const std::string& path) {
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (folder.size() < 3 || folder[1] != ':') return;  // only full drive paths, as the tests make them
    const std::u16string wide = zorvanta::win32::AnsiToUtf16(folder);
    RemoveTreeW(L"\\\\?\\" + std::wstring(wide.begin(), wide.end()));
}

std::wstring WideOf(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring DeepFolder(std::wstring base, std::size_t length) {
    CreateDirectoryW((L"\\\\?\\" + base).c_str(), nullptr);
    while (base.size() < length) {
        base += std::wstring(std::min<std::size_t>(50, length - base.size() + 1), L'n') + L"\\";
        CreateDirectoryW((L"\\\\?\\" + base).c_str(), nullptr);
    }
    return base;
}

MovedFolder::MovedFolder(const std::wstring& from, const std::wstring& to)
    : from_(L"\\\\?\\" + from), to_(L"\\\\?\\" + to) {
    moved_ = MoveFileW(from_.c_str(), to_.c_str()) != 0;
}

void MovedFolder::Back() {
    if (moved_) MoveFileW(to_.c_str(), from_.c_str());
    moved_ = false;
}

bool TryWriteBytes(const std::string& path, const std::string& bytes) {
    const OwnedFile h(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return ok && written == bytes.size();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    Check(TryWriteBytes(path, bytes), "write " + path);
}

std::optional<std::string> TryReadBytes(const std::string& path) {
    const OwnedFile h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return std::nullopt;
    std::string bytes(GetFileSize(h.get(), nullptr), '\0');
    DWORD got = 0;
    const BOOL ok = bytes.empty() || ReadFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    if (!ok) return std::nullopt;
    return bytes;
}

std::string ReadBytes(const std::string& path) {
    auto bytes = TryReadBytes(path);
    Check(bytes.has_value(), "read " + path);
    return std::move(*bytes);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

OwnedFile HoldOpen(const std::string& path, DWORD share) {
    return OwnedFile(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string UnixPathOf(const std::string& path) {
    using UnixNameOf = char*(CDECL*)(const wchar_t*);
    const auto unixNameOf = reinterpret_cast<UnixNameOf>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixNameOf) return {};
    const std::u16string wide = zorvanta::win32::AnsiToUtf16(path);
    char* name = unixNameOf(std::wstring(wide.begin(), wide.end()).c_str());
    const std::string text = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

namespace {

// A host program given the Unix names of Windows paths; waited for.
bool RunOnHost(const wchar_t* program, std::wstring command, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::string unixName = UnixPathOf(path);
        if (unixName.empty()) return false;
        command += L" \"";
        for (char c : unixName) command += static_cast<wchar_t>(static_cast<unsigned char>(c));
        command += L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    const OwnedHandle process = OwnProcess(started);
    WaitForSingleObject(process.get(), 10000);
    return true;
}

}  // namespace

bool MakeUnixSymlink(const std::string& link, const std::string& target) {
    if (!RunOnHost(L"Z:\\bin\\ln", L"ln -s --", {target, link})) return false;
    // A host process's end may reach Wine before its work shows: looked for a while.
    for (int i = 0; i < 100 && !Exists(link); ++i) Sleep(20);
    return Exists(link);
}

bool SetImmutable(const std::string& path, bool immutable) {
    if (!RunOnHost(L"Z:\\usr\\bin\\chattr", immutable ? L"chattr +i --" : L"chattr -i --", {path})) return false;
    // Told by its effect, as the host's end may reach Wine before its work shows: whether even
    // an open for writing, which changes nothing, is refused.
    for (int i = 0; i < 100; ++i) {
        const bool writable =
            OwnedFile(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr))
                .get() != INVALID_HANDLE_VALUE;
        if (writable != immutable) return true;
        Sleep(20);
    }
    return false;
}

bool RemoveUnixSymlink(const std::string& link) {
    if (!RunOnHost(L"Z:\\bin\\rm", L"rm -f --", {link})) return false;
    for (int i = 0; i < 100 && Exists(link); ++i) Sleep(20);
    return !Exists(link);
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const OwnedFind h(FindFirstFileA((folder + "*").c_str(), &found));
    if (!h) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(h.get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

TestKey::TestKey(HKEY root, const std::string& path) : root_(root), path_(path) {
    DeleteKeyTree(root, path);
    const LONG rc =
        RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, key_.put(), nullptr);
    if (rc != ERROR_SUCCESS) throw std::runtime_error("RegCreateKeyEx " + path + ": " + std::to_string(rc));
}

TestKey::~TestKey() {
    key_.reset();
    if (!keep_) DeleteKeyTree(root_, path_);
}

void TestKey::SetRaw(const std::string& name, DWORD type, const std::string& data) {
    const LONG rc = RegSetValueExA(key_.get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                   static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS) throw std::runtime_error("RegSetValueEx " + name + ": " + std::to_string(rc));
}

void TestKey::SetString(const std::string& name, const std::string& text, DWORD type) {
    SetRaw(name, type, text + std::string(1, '\0'));
}

void TestKey::SetDword(const std::string& name, DWORD value) {
    SetRaw(name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

void TestKey::Delete(const std::string& name) { RegDeleteValueA(key_.get(), name.c_str()); }

std::optional<std::pair<DWORD, std::string>> TestKey::Get(const std::string& name) const {
    return QueryValue(key_.get(), name);
}

bool KeyExists(HKEY root, const std::string& path) {
    OwnedKey key;
    return RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | kView, key.put()) == ERROR_SUCCESS;
}

std::optional<std::pair<DWORD, std::string>> ReadValue(HKEY root, const std::string& path, const std::string& name) {
    OwnedKey key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | kView, key.put()) != ERROR_SUCCESS) return std::nullopt;
    return QueryValue(key.get(), name);
}

void DeleteKeyTree(HKEY root, const std::string& path) {
    OwnedKey key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS | kView, key.put()) != ERROR_SUCCESS) return;
    RegDeleteTreeA(key.get(), nullptr);
    key.reset();
    RegDeleteKeyExA(root, path.c_str(), kView, 0);
}

std::string ProductKey(const std::string& editionText) { return "SOFTWARE\\trevalix\\Zorvanta - " + editionText; }

UserValueOverride::UserValueOverride(std::string key, std::string name, const std::optional<std::string>& text)
    : key_(std::move(key)), name_(std::move(name)) {
    OwnedKey k;
    RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr);
    saved_ = QueryValue(k.get(), name_);
    if (text)
        RegSetValueExA(k.get(), name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                       static_cast<DWORD>(text->size() + 1));
    else
        RegDeleteValueA(k.get(), name_.c_str());
}

UserValueOverride::~UserValueOverride() {
    OwnedKey k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_ALL_ACCESS, k.put()) != ERROR_SUCCESS) return;
    if (saved_)
        RegSetValueExA(k.get(), name_.c_str(), 0, saved_->first, reinterpret_cast<const BYTE*>(saved_->second.data()),
                       static_cast<DWORD>(saved_->second.size()));
    else
        RegDeleteValueA(k.get(), name_.c_str());
}

namespace {

// Named CALLBACK functions, not lambdas: a lambda converts only to a pointer of the default
// calling convention, which in 32-bit code is not the one Windows calls back with.
struct WindowsOfProcess {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND h, LPARAM p) {
    auto* search = reinterpret_cast<WindowsOfProcess*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == search->pid) search->found.push_back(h);
    return TRUE;
}

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND h, LPARAM p) {
    auto* search = reinterpret_cast<ChildSearch*>(p);
    if (GetDlgCtrlID(h) != search->id) return TRUE;
    search->found = h;
    return FALSE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD pid) {
    WindowsOfProcess search{pid, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DescendantById(HWND parent, int id) {
    ChildSearch search{id, nullptr};
    EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

OwnedHandle OwnProcess(const PROCESS_INFORMATION& started) {
    const OwnedHandle thread(started.hThread);
    return OwnedHandle(started.hProcess);
}

}  // namespace testenv
