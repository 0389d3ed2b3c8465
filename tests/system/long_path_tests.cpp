// The form every file call takes a path in (platform/long_path.*); the file operations on such
// paths are tested with the adapter in platform_tests.cpp.
#include <gtest/gtest.h>

#include <string>

#include "platform/long_path.h"

namespace {

TEST(LongPaths, EveryFullPathTakesThePrefixThatLiftsTheLimit) {
    using zorvanta::win32::LongPathForm;
    using zorvanta::win32::ShownPathForm;
    // A drive path of exactly `length` characters.
    const auto ofLength = [](std::size_t length) { return L"C:\\" + std::wstring(length - 3, L'a'); };
    struct Case {
        const char* name;
        std::wstring path;
        std::wstring longForm;
    };
    const Case cases[] = {
        {"drive", L"C:\\Flight\\Zorvanta\\config.ini", L"\\\\?\\C:\\Flight\\Zorvanta\\config.ini"},
        {"drive root", L"D:\\", L"\\\\?\\D:\\"},
        {"lower-case drive", L"c:\\x", L"\\\\?\\c:\\x"},
        {"UNC", L"\\\\server\\share\\Zorvanta\\", L"\\\\?\\UNC\\server\\share\\Zorvanta\\"},
        {"already prefixed", L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
        {"already prefixed UNC", L"\\\\?\\UNC\\s\\x", L"\\\\?\\UNC\\s\\x"},
        {"device", L"\\\\.\\COM1", L"\\\\.\\COM1"},
        {"letters beyond the code page",
         L"C:\\\x141\xF3"
         L"d\x17A\\\x6771",
         L"\\\\?\\C:\\\x141\xF3"
         L"d\x17A\\\x6771"},
        {"259 characters", ofLength(259), L"\\\\?\\" + ofLength(259)},
        {"260 characters", ofLength(260), L"\\\\?\\" + ofLength(260)},
        {"300 characters", ofLength(300), L"\\\\?\\" + ofLength(300)},
        {"relative: not a full path", L"Scenery\\x", L"Scenery\\x"},
        {"drive-relative: not a full path", L"C:x", L"C:x"},
        {"empty", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongPathForm(c.path), c.longForm) << c.name;
        // What a pilot sees never shows the prefix.
        if (c.path.rfind(L"\\\\?\\", 0) != 0) {
            EXPECT_EQ(ShownPathForm(c.longForm), c.path) << c.name;
        }
    }
}

TEST(LongPaths, FilePathsAreNormalisedBeforeThePrefix) {
    using zorvanta::win32::FilePath;
    struct Case {
        const char* path;
        std::wstring expected;
    };
    const Case cases[] = {
        {"C:\\a\\b\\..\\c", L"\\\\?\\C:\\a\\c"},
        {"C:/a/b", L"\\\\?\\C:\\a\\b"},
        {"C:\\a\\\\b\\.\\c", L"\\\\?\\C:\\a\\b\\c"},
        {"\\\\server\\share\\a\\..\\b", L"\\\\?\\UNC\\server\\share\\b"},
        {"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},  // prefixed: taken as it is
        {"C:\\\xC5\x81\xC3\xB3"
         "d\xC5\xBA\\x",
         L"\\\\?\\C:\\\x141\xF3"
         L"d\x17A\\x"},
        {"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePath(c.path), c.expected) << c.path;
}

}  // namespace
