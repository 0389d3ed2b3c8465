// The manifest embedded in the built program, read back from the exe: the Windows versions it
// declares, the rights it asks for, and what it must leave out.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "platform/handles.h"

namespace {

std::string ProgramPath() {
    std::string p = ZV_PROGRAM;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// The RT_MANIFEST resource 1 of the exe, or nothing.
std::optional<std::string> EmbeddedManifest(const std::string& exe) {
    const zorvanta::win32::OwnedModule module(
        LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return std::nullopt;
    std::optional<std::string> text;
    if (HRSRC found = FindResourceA(module.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */)) {
        HGLOBAL loaded = LoadResource(module.get(), found);
        if (const void* data = loaded ? LockResource(loaded) : nullptr)
            text.emplace(static_cast<const char*>(data), SizeofResource(module.get(), found));
    }
    return text;
}

class EmbeddedManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto text = EmbeddedManifest(ProgramPath());
        ASSERT_TRUE(text) << "no manifest resource in " << ProgramPath();
        // Comments say what is left out and why; only the elements count.
        manifest_ = std::regex_replace(*text, std::regex("<!--[\\s\\S]*?-->"), "");
    }
    bool Has(const std::string& pattern) const {
        return std::regex_search(manifest_, std::regex(pattern, std::regex::icase));
    }
    std::string manifest_;
};

TEST_F(EmbeddedManifestTest, DeclaresWindows7To11AndNothingOlder) {
    // Windows 7, 8, 8.1 and 10/11, as Windows defines them.
    const std::set<std::string> expected = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
    std::set<std::string> declared;
    const std::regex supported(R"re(<supportedOS\s+Id\s*=\s*"([^"]*)"\s*/>)re");
    for (auto it = std::sregex_iterator(manifest_.begin(), manifest_.end(), supported); it != std::sregex_iterator();
         ++it) {
        std::string id = (*it)[1];
        for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(declared.insert(id).second) << "declared twice: " << id;
    }
    EXPECT_EQ(declared, expected);
    // Windows reads them only inside compatibility/application in its own namespace.
    EXPECT_TRUE(Has(R"(<compatibility\s+xmlns="urn:schemas-microsoft-com:compatibility\.v1"\s*>\s*)"
                    R"(<application>(\s|<supportedOS[^>]*/>)*</application>\s*</compatibility>)"))
        << manifest_;
}

TEST_F(EmbeddedManifestTest, RunsAsInvokerWithoutCommonControls6) {
    EXPECT_TRUE(Has(R"(<requestedExecutionLevel\s+level="asInvoker"\s+uiAccess="false"\s*/>)")) << manifest_;
    EXPECT_FALSE(Has("requireAdministrator|highestAvailable"));
    EXPECT_FALSE(Has("Microsoft\\.Windows\\.Common-Controls")) << "themed group boxes lose their caption colours";
}

// The window scales itself: per-monitor v2 where Windows knows it, the older per-monitor and
// system awareness as fallbacks. Each setting counts only in its own namespace, inside
// windowsSettings of an asm.v3 application element.
TEST_F(EmbeddedManifestTest, DeclaresPerMonitorAwarenessWithFallbacks) {
    const std::regex settings(R"re(<application\s+xmlns="urn:schemas-microsoft-com:asm\.v3"\s*>\s*)re"
                              R"re(<windowsSettings>([\s\S]*?)</windowsSettings>\s*</application>)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(manifest_, found, settings)) << manifest_;
    const std::string inside = found[1];
    const struct {
        const char* element;
        const char* ns;
        const char* value;
    } expected[] = {
        {"dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings", "true/pm"},
        {"dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings", "PerMonitorV2, PerMonitor"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.element);
        const std::regex element("<" + std::string(e.element) + R"re(\s+xmlns="([^"]*)"\s*>([^<]*)</)re" + e.element +
                                 ">");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(inside, m, element)) << inside;
        EXPECT_EQ(m[1].str(), e.ns);
        EXPECT_EQ(m[2].str(), e.value);
        EXPECT_EQ(std::distance(std::sregex_iterator(inside.begin(), inside.end(), element), std::sregex_iterator()), 1)
            << "declared twice";
    }
    // gdiScaling would have Windows stretch the drawing after all.
    EXPECT_FALSE(Has("gdiScaling")) << manifest_;
}

TEST_F(EmbeddedManifestTest, TheLoaderAcceptsIt) {
    // The same parse the loader does when the program starts.
    const std::string exe = ProgramPath();
    ACTCTXA context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exe.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    const HANDLE handle = CreateActCtxA(&context);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ReleaseActCtx(handle);
}

}  // namespace
