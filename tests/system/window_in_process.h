#pragma once
// The main window created inside the test's own process, once for a whole suite, on the real
// Win32 services: what another process cannot read under Wine (fonts, bitmaps) can be read here.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/Unit1.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_state.h"
#include "support/wine_env.h"

class WindowInProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        form_ = new TForm1({registries_, profile_, files_, messages_, system_, zorvanta::win32::ModuleFileName()});
        ASSERT_TRUE(form_->Create(GetModuleHandleA(nullptr)));
    }
    static void TearDownTestSuite() { delete form_; }
    static HWND Find(int id) { return testenv::DescendantById(form_->Handle(), id); }
    static inline zorvanta::win32::Win32RegistryFactory registries_;
    static inline zorvanta::win32::Win32ProfileReader profile_;
    static inline zorvanta::win32::Win32FileSystem files_;
    static inline zorvanta::win32::Win32Messages messages_;
    static inline zorvanta::win32::Win32SystemState system_;
    static inline TForm1* form_ = nullptr;
};

// Whether a DLL is loaded, and from the system folder.
inline ::testing::AssertionResult LoadedFromSystemFolder(const char* dll) {
    const HMODULE module = GetModuleHandleA(dll);
    if (!module) return ::testing::AssertionFailure() << dll << " is not loaded";
    char path[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, -1, (std::string(system) + "\\" + dll).c_str(), -1) !=
        CSTR_EQUAL)
        return ::testing::AssertionFailure() << dll << " loaded from " << path;
    return ::testing::AssertionSuccess();
}
