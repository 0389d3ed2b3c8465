/*
 * Reads and writes string values in one registry key, which the object holds open between calls.
 * SetRoot and SetView close that key and choose where the next OpenKey looks; OpenKey replaces it
 * only when the new one opens. HasValue, ReadString and WriteString then work on the held key:
 * with none open, the first finds nothing, the second returns empty text and the third throws
 * AppError.
 */
#include "platform/registry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "platform/wide.h"

namespace zorvanta::win32 {
namespace {

// Both builds address the view asked for, the 32-bit program's unless told otherwise (32-bit
// Windows ignores the flags). Only the rights an occasion needs: the installer's key under HKLM
// is read-only to a standard user.
REGSAM AccessMask(KeyAccess access, RegistryView view) {
    // Write access includes the right to query, so HasValue and ReadString also work on a key
    // opened for writing.
    const REGSAM rights = access == KeyAccess::Read ? KEY_READ : KEY_QUERY_VALUE | KEY_SET_VALUE;
    return rights | (view == RegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}

}  // namespace

void Win32Registry::SetRoot(RootKey root) {
    open_.reset();
    root_ = root == RootKey::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void Win32Registry::SetView(RegistryView view) {
    // An open key would otherwise remain the base for relative paths after the view has changed.
    open_.reset();
    view_ = view;
}

KeyOpen Win32Registry::OpenKey(const std::string& path) {
    std::string sub = path;
    const bool fromRoot = !sub.empty() && sub.front() == '\\';
    if (fromRoot) sub.erase(0, 1);
    if (!sub.empty() && sub.back() == '\\') sub.pop_back();  // a closing backslash names no key
    // With "\Software\A" open, "B" means Software\A\B, while "\B" means B directly under the root.
    const HKEY base = (fromRoot || !open_) ? root_ : open_.get();
    // Opened into a local first: `base` may be the held key's own handle, which must stay open
    // during the call, and a failed open leaves the held key in place.
    OwnedKey key;
    const LONG error = RegOpenKeyExW(base, Wide(sub).c_str(), 0, AccessMask(access_, view_), key.put());
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {KeyOpenStatus::Missing};
    if (error == ERROR_ACCESS_DENIED) return {KeyOpenStatus::Denied};
    if (error != ERROR_SUCCESS) return {KeyOpenStatus::Failed};
    open_ = std::move(key);
    return {KeyOpenStatus::Opened};
}

bool Win32Registry::HasValue(const std::string& name) {
    return open_ &&
           RegQueryValueExW(open_.get(), Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string Win32Registry::ReadString(const std::string& name) {
    if (!open_) return {};
    const std::wstring wideName = Wide(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(open_.get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError(texts::InvalidDataType(name));
    // The extra element makes room for an odd byte count: 7 bytes give 7 / 2 + 1 = 4 elements, or
    // 8 bytes.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
    if (RegQueryValueExW(open_.get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        throw AppError(texts::CannotGetData(name));
    // Another program may have changed the value between the two calls, so the type is checked
    // again.
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError(texts::InvalidDataType(name));
    // The stored data need not end in NUL: read by the returned size.
    std::wstring text(data.data(), std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
    // Text ends at the first NUL: "ab" stored in 6 bytes comes back as 3 characters and is cut to
    // 2.
    const auto nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return Utf8(text);
}

void Win32Registry::WriteString(const std::string& name, const std::string& text) {
    const std::wstring data = Wide(text);
    // The size is in bytes and counts the closing NUL: "ab" is written as 6 bytes.
    if (!open_ ||
        RegSetValueExW(open_.get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw AppError(texts::CannotSetData(name));
}

std::unique_ptr<Registry> Win32RegistryFactory::Create(KeyAccess access) {
    return std::make_unique<Win32Registry>(access);
}

}  // namespace zorvanta::win32
