// The framework's German texts on a Windows whose code page for non-Unicode programs is not
// the Western one: on a Cyrillic or Central European Windows the code-page byte of "u" with
// umlaut is another letter. ctest runs this program under LC_ALL=ru_RU.UTF-8 and pl_PL.UTF-8,
// from which Wine takes code pages 1251 and 1250 (no generated locale needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/control_ids.h"
#include "common/box_texts.h"
#include "common/doubles.h"
#include "common/scenery.h"
#include "core/library/check.h"
#include "driver.h"
#include "platform/library_files.h"
#include "platform/system_dll.h"
#include "support/installation.h"

namespace {

using gui::App;
using gui::Installation;
using gui::ProductKey;

constexpr char kPrintCodePage[] = "--print-code-page";

// The code page a program started from here gets: this test program started again with
// kPrintCodePage tells it.
UINT ChildCodePage() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return 0;
    const zorvanta::win32::OwnedHandle reader(readEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    const std::string option = kPrintCodePage;
    std::wstring cmdline = L"\"" + std::wstring(self) + L"\" " + std::wstring(option.begin(), option.end());
    const BOOL started = CreateProcessW(self, cmdline.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    if (!started) return 0;
    const zorvanta::win32::OwnedHandle process = testenv::OwnProcess(pi);
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(reader.get(), buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    WaitForSingleObject(process.get(), 10000);
    const auto at = out.find("code page ");
    return at == std::string::npos ? 0 : static_cast<UINT>(std::strtoul(out.c_str() + at + 10, nullptr, 10));
}

TEST(StartUp, GermanTextsReadRightOnThisCodePage) {
    const char* locale = std::getenv("LC_ALL");
    const std::string name = locale ? locale : "";
    const UINT expected = name == "ru_RU.UTF-8" ? 1251 : name == "pl_PL.UTF-8" ? 1250 : 0;
    ASSERT_NE(expected, 0u) << "run with LC_ALL=ru_RU.UTF-8 or pl_PL.UTF-8, not " << name;
    ASSERT_EQ(GetACP(), expected);
    ASSERT_EQ(ChildCodePage(), expected) << "the program would start with another code page";

    gui::MouseMove(0, 0);
    Installation install("FSX");
    ProductKey key("FSX", {{"Season", REG_DWORD, std::string("\x01\0\0\0", 4)}});
    App app(install.Program());
    const HWND box = app.MessageBoxWindow();
    ASSERT_TRUE(box) << "no error report";
    gui::Screenshot("german-text-cp" + std::to_string(expected));
    EXPECT_EQ(gui::Hex(gui::ReadBox(box).text),
              gui::Hex(testenv::box::InvalidDataType("Season") + "\n" + testenv::box::kApplyOnce));
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
}

// The simulator's scenery.cfg without a mark is read in this code page: a title and a folder's
// name as written, and an area of another folder with such letters leaves our verdict standing.
TEST(Library, SceneryCfgInThisCodePage) {
    struct Row {
        UINT codePage;
        std::string letters;  // in that code page
        std::string utf8;     // the same letters
    };
    const Row rows[] = {
        {1251, "\xC0\xED\xF2\xE0\xF0\xEA\xF2\xE8\xE4\xE0",
         "\xD0\x90\xD0\xBD\xD1\x82\xD0\xB0\xD1\x80\xD0\xBA\xD1\x82\xD0\xB8\xD0\xB4\xD0\xB0"},
        {1250,
         "\xA3\xF3"
         "d\x9F",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},
    };
    const Row* row = nullptr;
    for (const Row& r : rows)
        if (r.codePage == GetACP()) row = &r;
    ASSERT_TRUE(row) << "run with LC_ALL=ru_RU.UTF-8 or pl_PL.UTF-8, not code page " << GetACP();
    const std::string cfg =
        "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nActive=TRUE\r\n"
        "[Area.002]\r\nTitle=" +
        row->letters + "\r\nLocal=Addon Scenery\\" + row->letters + "\r\nActive=TRUE\r\n[Area.003]\r\nTitle=Zorvanta " +
        row->letters + "\r\nLocal=C:\\Sim\\" + row->letters + "\\Zorvanta\r\nActive=FALSE\r\n";
    testenv::SimulatorFile file("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", cfg);
    zorvanta::win32::Win32LibraryFiles library(&zorvanta::win32::LoadSystemDll);
    std::vector<std::string> log;
    testenv::FakeRegistries registries(log);
    const zorvanta::LibraryFinding finding = zorvanta::CheckLibrary(
        testenv::ContextFor("C:\\Sim\\" + row->utf8 + "\\Zorvanta\\", "FSX", ""), library, registries);
    EXPECT_EQ(finding.verdict, zorvanta::LibraryVerdict::SwitchedOff) << finding.why;
    EXPECT_EQ(gui::Hex(finding.title), gui::Hex("Zorvanta " + row->utf8));
}

}  // namespace

// Started with kPrintCodePage, the program only tells its code page and runs no test.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == kPrintCodePage) {
        std::cout << "code page " << GetACP() << std::endl;
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
