/*
 * Keeps a root and at most one open key per object: OpenKey picks the key and the value calls then
 * work on it, so it has to come before them.
 */
#pragma once
// The registry behind core's Registry.
#include <windows.h>

#include <memory>
#include <string>

#include "core/platform.h"
#include "platform/handles.h"

namespace zorvanta::win32 {

class Win32Registry final : public Registry {
public:
    explicit Win32Registry(KeyAccess access) : access_(access) {}
    Win32Registry(const Win32Registry&) = delete;
    Win32Registry& operator=(const Win32Registry&) = delete;

    void SetRoot(RootKey root) override;
    void SetView(RegistryView view) override;
    KeyOpen OpenKey(const std::string& path) override;
    bool HasValue(const std::string& name) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& text) override;

private:
    KeyAccess access_;
    RegistryView view_ = RegistryView::Bits32;
    HKEY root_ = HKEY_CURRENT_USER;
    // A failed OpenKey leaves the earlier key here, while SetRoot closes it. A path without a
    // leading backslash starts from this key.
    OwnedKey open_;
};

class Win32RegistryFactory final : public RegistryFactory {
public:
    std::unique_ptr<Registry> Create(KeyAccess access) override;
};

}  // namespace zorvanta::win32
