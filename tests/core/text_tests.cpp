// Core's text is UTF-8; the wide calls take UTF-16. And the profile read of config.ini.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/config_ini_table.h"
#include "common/utf16_text.h"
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
        {"L stroke, o double acute",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA \xC5\x91",
         u"\u0141\u00F3d\u017A \u0151"},
        {"CJK", "\xE6\x9D\xB1\xE4\xBA\xAC", u"\u6771\u4EAC"},
        {"beyond the basic plane: a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        // Each length of UTF-8 at both of its ends.
        {"U+007F, the last of one byte", "\x7F", std::u16string{char16_t(0x7F)}},
        {"U+0080, the first of two bytes", "\xC2\x80", std::u16string{char16_t(0x80)}},
        {"U+07FF, the last of two bytes", "\xDF\xBF", std::u16string{char16_t(0x7FF)}},
        {"U+0800, the first of three bytes", "\xE0\xA0\x80", std::u16string{char16_t(0x800)}},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", std::u16string{char16_t(0xD7FF)}},
        {"U+E000, just above them", "\xEE\x80\x80", std::u16string{char16_t(0xE000)}},
        {"U+FFFF, the last of three bytes", "\xEF\xBF\xBF", std::u16string{char16_t(0xFFFF)}},
        {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", std::u16string{char16_t(0xD800), char16_t(0xDC00)}},
        {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}},
        // Windows allows such names; they must name the same file after the round trip.
        {"unpaired high surrogate",
         "a\xED\xA0\xBD"
         "b",
         std::u16string{u'a', char16_t(0xD83D), u'b'}},
        {"unpaired low surrogate", "\xED\xBB\x80", std::u16string{char16_t(0xDEC0)}},
        {"high surrogate last", "a\xED\xA0\xBD", std::u16string{u'a', char16_t(0xD83D)}},
        {"low before high: two lone ones", "\xED\xB8\x80\xED\xA0\xBD",
         std::u16string{char16_t(0xDE00), char16_t(0xD83D)}},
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
        {"continuation without a lead",
         "\x80"
         "a",
         u"\uFFFDa"},
        // Text after a bad byte is kept, not taken as the rest of a sequence.
        {"not UTF-8, then ASCII",
         "\xFF"
         "abc",
         u"\uFFFDabc"},
        {"a lead byte, then ASCII",
         "\xC3"
         "a",
         u"\uFFFDa"},
        {"three bytes cut short, then ASCII",
         "\xE2\x82"
         "x",
         u"\uFFFD\uFFFDx"},
        {"four bytes cut short at the end", "\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},
        {"C1, a lead byte only overlong forms take", "\xC1\xBF", u"\uFFFD\uFFFD"},
        {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5, a lead byte beyond Unicode", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Read on its own terms; written back as the pair's one four-byte sequence.
        {"a surrogate pair as two three-byte sequences", "\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16FromUtf8(c.bytes), c.utf16) << c.name;
}

// A file's encoding by its mark, and UTF-16 bytes as code units in the order its mark names, and back.
TEST(Utf, EncodingByItsMarkAndUtf16BytesInEitherOrder) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::string mark;      // the bytes taken for the mark
        std::u16string units;  // UTF-16: after the mark
    };
    const Case cases[] = {
        {"little-endian",
         std::string("\xFF\xFE"
                     "A\0\x41\x01\x3D\xD8\x00\xDE",
                     10),
         Encoding::Utf16, "\xFF\xFE", u"A\u0141\xD83D\xDE00"},
        {"big-endian", std::string("\xFE\xFF\0A\x01\x41\xD8\x3D\xDE\x00", 10), Encoding::Utf16, "\xFE\xFF",
         u"A\u0141\xD83D\xDE00"},
        {"mark only", "\xFF\xFE", Encoding::Utf16, "\xFF\xFE", u""},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "A",
         Encoding::Utf8, "\xEF\xBB\xBF", u""},
        {"half a UTF-8 mark",
         "\xEF\xBB"
         "A",
         Encoding::CodePage, "", u""},
        {"no mark", std::string("A\0", 2), Encoding::CodePage, "", u""},
        {"nothing", "", Encoding::CodePage, "", u""},
    };
    for (const Case& c : cases) {
        const MarkedBytes marked = ByMark(c.bytes);
        EXPECT_EQ(marked.encoding, c.encoding) << c.name;
        EXPECT_EQ(marked.mark, c.mark) << c.name;
        EXPECT_EQ(marked.text, std::string_view(c.bytes).substr(c.mark.size())) << c.name;
        if (c.encoding != Encoding::Utf16) continue;
        const ByteOrder order = c.bytes[0] == '\xFF' ? ByteOrder::Little : ByteOrder::Big;
        EXPECT_EQ(marked.order, order) << c.name;
        EXPECT_EQ(Utf16Units(marked.text, order), c.units) << c.name;
        EXPECT_EQ(Utf16Bytes(c.units, order), marked.text) << c.name;
    }
    EXPECT_EQ(Utf16Units(std::string_view("A\0B", 3), ByteOrder::Little), u"A") << "an odd last byte is left out";
    EXPECT_EQ(Utf16Units(std::string_view("\0AB", 3), ByteOrder::Big), u"A") << "an odd last byte is left out";
}

TEST(Utf, SurrogatesPairedOnlyInPairs) {
    struct Case {
        std::u16string units;
        bool paired;
    };
    const Case cases[] = {
        {u"", true},
        {u"a\xD83D\xDE00"
         u"b",
         true},
        {u"\uD7FF\uE000", true},
        {std::u16string{u'a', char16_t(0xD83D)}, false},
        {std::u16string{char16_t(0xDE00), u'a'}, false},
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, false},
        {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, false},
        {std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}, true},
        {std::u16string{char16_t(0xDBFF), char16_t(0xE000)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SurrogatesPaired(c.units), c.paired) << "case " << &c - cases;
}

namespace {

std::optional<std::string> Version(const std::string& bytes) {
    const auto value = ProfileValue(ProfileText(bytes, testenv::Latin1), u"General", u"Version");
    // A missing value stays nullopt, so callers can tell it from a value that is present but
    // empty.
    if (!value) return std::nullopt;
    return Utf8FromUtf16(*value);
}

}  // namespace

// The shared table, whose values the tests under Wine check against the system's own read.
TEST(ProfileRead, FindsVersionByTheProfileReadsRules) {
    for (const testenv::ConfigIniRow& row : testenv::ConfigIniTable())
        EXPECT_EQ(Version(row.bytes), row.value) << row.name;
}

TEST(ProfileRead, AValueIsCutToWhatTheReadsBufferHolds) {
    const std::string value = Version("[General]\r\nVersion=" + std::string(3000, 'V') + "\r\n").value_or("");
    // The input exceeds the limit by 953 characters. All are the same letter, so this checks the
    // length kept, not which end was cut.
    EXPECT_EQ(value, std::string(2047, 'V'));
}
