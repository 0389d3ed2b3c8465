// Core's text is UTF-8; the wide calls take UTF-16. And the profile read of config.ini.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/profile_read.h"
#include "core/utf.h"

using namespace zorvanta;

TEST(Utf, ConvertsBothWaysAndKeepsEveryFileName) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"ASCII", "C:\\Flight\\", u"C:\\Flight\\"},
        {"u umlaut, e acute", "f\xC3\xBCr \xC3\xA9t\xC3\xA9", u"f\u00FCr \u00E9t\u00E9"},
        {"L stroke, o double acute", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x91", u"\u0141\u00F3d\u017A \u0151"},
        {"CJK", "\xE6\x9D\xB1\xE4\xBA\xAC", u"\u6771\u4EAC"},
        {"beyond the basic plane: a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        // Windows allows such names; they must name the same file after the round trip.
        {"unpaired high surrogate", "a\xED\xA0\xBD" "b", std::u16string{u'a', char16_t(0xD83D), u'b'}},
        {"unpaired low surrogate", "\xED\xBB\x80", std::u16string{char16_t(0xDEC0)}},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.name;
    }
}

TEST(Utf, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"a code-page byte", "f\xFCr", u"f\uFFFDr"},
        {"cut short at the end", "ab\xC3", u"ab\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"continuation without a lead", "\x80" "a", u"\uFFFDa"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16FromUtf8(c.bytes), c.utf16) << c.name;
}

namespace {

// Code page 1252's bytes 0x00-0xFF read as Latin-1: enough for the cases here.
std::u16string Latin1(std::string_view bytes) {
    std::u16string text;
    for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return text;
}

std::optional<std::string> Version(const std::string& bytes) {
    const auto value = ProfileValue(ProfileText(bytes, Latin1), u"General", u"Version");
    if (!value) return std::nullopt;
    return Utf8FromUtf16(*value);
}

}  // namespace

// The rules the tests under Wine compare with the system's own profile read.
TEST(ProfileRead, FindsVersionByTheProfileReadsRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"plain", "[General]\r\nVersion=FSX\r\n", "FSX"},
        {"names in other letter case", "[gENERAL]\r\nVERSION=FSX\r\n", "FSX"},
        {"blanks around name and value", "[General]\r\n  Version \t=  PREPAR3D V4.x \t\r\n", "PREPAR3D V4.x"},
        {"blanks inside the section brackets", "[ General ]\r\nVersion=FSX\r\n", "FSX"},
        {"LF line ends", "[General]\nVersion=FSX", "FSX"},
        {"CR line ends", "[General]\rVersion=FSX\r", "FSX"},
        {"first key of two", "[General]\r\nVersion=FSX\r\nVersion=PREPAR3D V2.x\r\n", "FSX"},
        {"only the first section of the name", "[General]\r\nName=x\r\n[General]\r\nVersion=FSX\r\n", std::nullopt},
        {"key in another section", "[Other]\r\nVersion=FSX\r\n[General]\r\nName=x\r\n", std::nullopt},
        {"key before any section", "Version=FSX\r\n[General]\r\n", std::nullopt},
        {"no section", "", std::nullopt},
        {"no key", "[General]\r\n", std::nullopt},
        {"empty value", "[General]\r\nVersion=\r\n", ""},
        {"quotes taken off", "[General]\r\nVersion=\"FSX\"\r\n", "FSX"},
        {"single quotes too", "[General]\r\nVersion='FSX'\r\n", "FSX"},
        {"unmatched quotes kept", "[General]\r\nVersion=\"FSX'\r\n", "\"FSX'"},
        {"equals sign in the value", "[General]\r\nVersion=a=b\r\n", "a=b"},
        {"a comment line is no key", "[General]\r\n;Version=FSX\r\nVersion=PREPAR3D V3.x\r\n", "PREPAR3D V3.x"},
        {"8-bit text of the code page", "[General]\r\nVersion=FSX \xE9\xFC\r\n", "FSX \xC3\xA9\xC3\xBC"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[General]\r\nVersion=\xC5\x81\r\n", "\xC5\x81"},
        {"UTF-16LE with its mark", std::string("\xFF\xFE[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0V\0e\0r\0s\0i\0o\0n\0=\0A\x01", 40),
         "\xC5\x81"},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0V\0e\0r\0s\0i\0o\0n\0=\x01" "A", 40),
         "\xC5\x81"},
    };
    for (const Case& c : cases) EXPECT_EQ(Version(c.bytes), c.value) << c.name;
}

TEST(ProfileRead, AValueIsCutToWhatTheReadsBufferHolds) {
    const std::string value = Version("[General]\r\nVersion=" + std::string(3000, 'V') + "\r\n").value_or("");
    EXPECT_EQ(value, std::string(2047, 'V'));
}
