// The in-place edit of one INI line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/utf16_text.h"
#include "core/profile_edit.h"
#include "core/profile_read.h"
#include "core/utf.h"

using namespace zorvanta;
using testenv::Utf16Be;
using testenv::Utf16Le;

namespace {

struct ProfileCase {
    const char* name;
    std::string before;
    std::string after;
};

// What the profile read finds after an edit: the edit must have set the line the read sees.
std::optional<std::u16string> ReadRadius(const std::string& bytes) {
    return ProfileValue(ProfileText(bytes, testenv::Latin1), u"TERRAIN", u"LOD_RADIUS");
}

void ExpectEdits(const ProfileCase& c) {
    const auto result = SetProfileValue(c.before, "TERRAIN", "LOD_RADIUS", "8.500000");
    ASSERT_TRUE(result.has_value()) << c.name;
    EXPECT_EQ(*result, c.after) << c.name;
    EXPECT_EQ(ReadRadius(*result), u"8.500000") << c.name;
}

}  // namespace

TEST(ProfileEdit, SetsOneLineAndKeepsEveryOtherByte) {
    const ProfileCase cases[] = {
        {"value replaced in place (CRLF)", "[GRAPHICS]\r\nX=1\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH=1\r\n",
         "[GRAPHICS]\r\nX=1\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=1\r\n"},
        {"stored spelling kept, blanks around = only dropped on that line", "[terrain]\nlod_radius = 4.5\nMESH = 1\n",
         "[terrain]\nlod_radius=8.500000\nMESH = 1\n"},
        {"indented key and header", "; c\n\n  [TERRAIN]\n\tLOD_RADIUS\t=\t4.5\n",
         "; c\n\n  [TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"missing key after the section's last non-blank line", "[TERRAIN]\nMESH=1\n\n[SOUND]\nA=1\n",
         "[TERRAIN]\nMESH=1\nLOD_RADIUS=8.500000\n\n[SOUND]\nA=1\n"},
        {"missing key in an empty last section", "[A]\nx=1\n[TERRAIN]\n", "[A]\nx=1\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"missing section appended (LF)", "[A]\nx=1\n", "[A]\nx=1\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"missing section, no final newline", "[A]\r\nx=1", "[A]\r\nx=1\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"missing key, no final newline", "[TERRAIN]\nMESH=1", "[TERRAIN]\nMESH=1\nLOD_RADIUS=8.500000"},
        {"header as the only line", "[TERRAIN]", "[TERRAIN]\r\nLOD_RADIUS=8.500000"},
        {"new file", "", "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=4.5\r\n",
         "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"byte-order mark only", "\xEF\xBB\xBF", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"same key in another section untouched", "[MAIN]\nLOD_RADIUS=1\n[TERRAIN]\r\n",
         "[MAIN]\nLOD_RADIUS=1\n[TERRAIN]\r\nLOD_RADIUS=8.500000\n"},
        {"a key that only starts alike is another key", "[TERRAIN]\nLOD_RADIUS_X=1\n",
         "[TERRAIN]\nLOD_RADIUS_X=1\nLOD_RADIUS=8.500000\n"},
        {"unchanged value gives the same bytes", "[TERRAIN]\nLOD_RADIUS=8.500000\n",
         "[TERRAIN]\nLOD_RADIUS=8.500000\n"},
    };
    for (const ProfileCase& c : cases) ExpectEdits(c);
}

// Shapes a careless line edit gets wrong; the expected bytes are written out by hand.
TEST(ProfileEdit, LineEndingsAndRepeatedKeysOrSections) {
    const ProfileCase cases[] = {
        {"CR-only: value replaced, CRs kept", "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=4.5\rMESH=1\r",
         "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=8.500000\rMESH=1\r"},
        {"CR-only: added line ends in CR", "[TERRAIN]\rMESH=1\r\r[SOUND]\r",
         "[TERRAIN]\rMESH=1\rLOD_RADIUS=8.500000\r\r[SOUND]\r"},
        {"CR-only: section appended with CR", "[A]\rx=1", "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=8.500000\r"},
        {"CR-only, no final line ending", "[TERRAIN]\rLOD_RADIUS=4.5", "[TERRAIN]\rLOD_RADIUS=8.500000"},
        {"mixed endings: each line keeps its own, the added one takes the first", "[A]\r\nx=1\n[TERRAIN]\rMESH=1\n",
         "[A]\r\nx=1\n[TERRAIN]\rMESH=1\nLOD_RADIUS=8.500000\r\n"},
        {"key twice in one section: both set", "[TERRAIN]\r\nLOD_RADIUS=4.5\r\nMESH=1\r\nlod_radius = 2\r\n",
         "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=1\r\nlod_radius=8.500000\r\n"},
        {"second section with the key: both set", "[TERRAIN]\nLOD_RADIUS=4.5\n[A]\nx=1\n[Terrain]\nLOD_RADIUS=2\n",
         "[TERRAIN]\nLOD_RADIUS=8.500000\n[A]\nx=1\n[Terrain]\nLOD_RADIUS=8.500000\n"},
        {"only the second section has it: set there, added to the first", "[TERRAIN]\nA=1\n[TERRAIN]\nLOD_RADIUS=4.5\n",
         "[TERRAIN]\nA=1\nLOD_RADIUS=8.500000\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"first section empty and last in file without ending", "[TERRAIN]\r\n[X]\r\n[TERRAIN]\r\nLOD_RADIUS=1",
         "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n[X]\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000"},
        {"key in other sections between them untouched", "[TERRAIN]\nLOD_RADIUS=1\n[X]\nLOD_RADIUS=1\n",
         "[TERRAIN]\nLOD_RADIUS=8.500000\n[X]\nLOD_RADIUS=1\n"},
    };
    for (const ProfileCase& c : cases) ExpectEdits(c);
}

// The lines the read finds are the lines the edit sets (the grammar of core/ini.h): a key the
// read would see is replaced, never doubled; a line that is no header to the read is none to
// the edit.
TEST(ProfileEdit, FindsTheLinesTheReadFinds) {
    const ProfileCase cases[] = {
        {"\"[TERRAIN\" without ']' is no header: the section is added", "[A]\r\n[TERRAIN\r\nLOD_RADIUS=4.5\r\n",
         "[A]\r\n[TERRAIN\r\nLOD_RADIUS=4.5\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"a line without ']' does not end TERRAIN", "[TERRAIN]\r\n[X\r\nLOD_RADIUS=4.5\r\n",
         "[TERRAIN]\r\n[X\r\nLOD_RADIUS=8.500000\r\n"},
        {"']' twice: another section's name", "[TERRAIN]]\nLOD_RADIUS=4.5\n",
         "[TERRAIN]]\nLOD_RADIUS=4.5\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"text after the header's ']'", "[TERRAIN] ; radius\nLOD_RADIUS=4.5\n",
         "[TERRAIN] ; radius\nLOD_RADIUS=8.500000\n"},
        {"key indented with a vertical tab", "[TERRAIN]\r\n\vLOD_RADIUS=4.5\r\nMESH=1\r\n",
         "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=1\r\n"},
        {"form feeds around the key", "[TERRAIN]\n\fLOD_RADIUS\f=\f4.5\n", "[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"header indented with a vertical tab", "\v[TERRAIN]\nLOD_RADIUS=4.5\n", "\v[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"a last line of Ctrl-Z is blank: the key goes before it", "[TERRAIN]\r\nMESH=1\r\n\x1A",
         "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS=8.500000\r\n\x1A"},
        {"a no-break space is part of the name", "[TERRAIN]\n\xC2\xA0LOD_RADIUS=4.5\n",
         "[TERRAIN]\n\xC2\xA0LOD_RADIUS=4.5\nLOD_RADIUS=8.500000\n"},
        {"a comment line is kept, the key added", "[TERRAIN]\n;LOD_RADIUS=4.5\n",
         "[TERRAIN]\n;LOD_RADIUS=4.5\nLOD_RADIUS=8.500000\n"},
        {"key without '=': the read's first, so set", "[TERRAIN]\r\nLOD_RADIUS\r\nMESH=1\r\n",
         "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=1\r\n"},
        {"ending in a lone CR, value replaced", "[TERRAIN]\r\nLOD_RADIUS=4.5\r", "[TERRAIN]\r\nLOD_RADIUS=8.500000\r"},
        {"ending in a lone CR, key added with the first line's ending", "[TERRAIN]\r\nMESH=1\r",
         "[TERRAIN]\r\nMESH=1\rLOD_RADIUS=8.500000\r\n"},
        {"ending in a lone CR, section appended right after it", "[A]\r\nx=1\r",
         "[A]\r\nx=1\r[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"CR-only, ending in one, section appended right after it", "[A]\rx=1\r",
         "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=8.500000\r"},
    };
    for (const ProfileCase& c : cases) ExpectEdits(c);
}

TEST(ProfileEdit, RefusesUtf16AndNulBytes) {
    const std::string cases[] = {
        std::string("\xFF\xFE[\0T\0", 6),                        // UTF-16 LE with a byte-order mark
        std::string("\xFE\xFF\0[\0T", 6),                        // UTF-16 BE with a byte-order mark
        std::string("[\0T\0E\0R\0R\0A\0I\0N\0]\0\r\0\n\0", 22),  // UTF-16 LE without one
        std::string("\0[\0T\0E\0R\0R\0A\0I\0N\0]", 18),          // UTF-16 BE without one
        std::string("[TERRAIN]\r\nLOD_RADIUS=4.5\0\r\n", 28),    // a stray NUL
    };
    for (const std::string& c : cases)
        EXPECT_FALSE(SetProfileValue(c, "TERRAIN", "LOD_RADIUS", "8.500000")) << c.size();
}

namespace {

const std::string kLeMark = "\xFF\xFE";
const std::string kBeMark = "\xFE\xFF";

struct FileCase {
    const char* name;
    std::string before;
    std::string after8;  // with 8.500000
    std::string after4;  // with 4.500000
};

}  // namespace

// A file with a UTF-16 mark is edited in its own byte order by the 8-bit line rules; the mark
// and every code unit but the LOD_RADIUS lines' stay.
TEST(ProfileFile, Utf16WithAMarkIsEditedInItsOwnByteOrder) {
    // "Łukasz" and a clef from outside the basic plane (a surrogate pair), in each byte order.
    const std::string nameLe = std::string("\x41\x01", 2) + Utf16Le("ukasz ") + "\x34\xD8\x1E\xDD";
    const std::string nameBe = std::string("\x01\x41", 2) + Utf16Be("ukasz ") + "\xD8\x34\xDD\x1E";
    const FileCase cases[] = {
        {"LE, CRLF, value replaced between other sections",
         kLeMark + Utf16Le("[Main]\r\nUser=") + nameLe +
             Utf16Le("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH=100\r\n[X]\r\n"),
         kLeMark + Utf16Le("[Main]\r\nUser=") + nameLe +
             Utf16Le("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=100\r\n[X]\r\n"),
         kLeMark + Utf16Le("[Main]\r\nUser=") + nameLe +
             Utf16Le("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH=100\r\n[X]\r\n")},
        {"BE, CRLF, value replaced between other sections",
         kBeMark + Utf16Be("[Main]\r\nUser=") + nameBe +
             Utf16Be("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=6.5\r\nMESH=100\r\n[X]\r\n"),
         kBeMark + Utf16Be("[Main]\r\nUser=") + nameBe +
             Utf16Be("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=100\r\n[X]\r\n"),
         kBeMark + Utf16Be("[Main]\r\nUser=") + nameBe +
             Utf16Be("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH=100\r\n[X]\r\n")},
        {"LE, LF, key added to the first of two TERRAIN sections, set in the second",
         kLeMark + Utf16Le("[terrain]\nMESH=1\n\n[A]\nx=1\n[Terrain]\n lod_radius = 2\n"),
         kLeMark + Utf16Le("[terrain]\nMESH=1\nLOD_RADIUS=8.500000\n\n[A]\nx=1\n[Terrain]\nlod_radius=8.500000\n"),
         kLeMark + Utf16Le("[terrain]\nMESH=1\nLOD_RADIUS=4.500000\n\n[A]\nx=1\n[Terrain]\nlod_radius=4.500000\n")},
        {"BE, LF, section added after a last line without ending", kBeMark + Utf16Be("[A]\nx=1\n[B]\ny=") + nameBe,
         kBeMark + Utf16Be("[A]\nx=1\n[B]\ny=") + nameBe + Utf16Be("\n[TERRAIN]\nLOD_RADIUS=8.500000\n"),
         kBeMark + Utf16Be("[A]\nx=1\n[B]\ny=") + nameBe + Utf16Be("\n[TERRAIN]\nLOD_RADIUS=4.500000\n")},
        {"LE mark only", kLeMark, kLeMark + Utf16Le("[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"),
         kLeMark + Utf16Le("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n")},
        {"BE mark only", kBeMark, kBeMark + Utf16Be("[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"),
         kBeMark + Utf16Be("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n")},
        // The way through for 8-bit text: bytes above ASCII, a UTF-8 mark, no NUL.
        {"8-bit text as before", "\xEF\xBB\xBF[Main]\r\nUser=\xA3ukasz \xFF\xFE\r\n[TERRAIN]\r\nLOD_RADIUS=4.5\r\n",
         "\xEF\xBB\xBF[Main]\r\nUser=\xA3ukasz \xFF\xFE\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n",
         "\xEF\xBB\xBF[Main]\r\nUser=\xA3ukasz \xFF\xFE\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n"},
    };
    for (const FileCase& c : cases) {
        for (const auto& [value, after] : {std::pair{"8.500000", c.after8}, std::pair{"4.500000", c.after4}}) {
            const ProfileEdit edit = EditProfileFile(c.before, "TERRAIN", "LOD_RADIUS", value);
            ASSERT_EQ(edit.status, ProfileEditStatus::Edited) << c.name << " " << value;
            EXPECT_EQ(edit.bytes, after) << c.name << " " << value;
            EXPECT_EQ(ReadRadius(edit.bytes), Utf16FromUtf8(value)) << c.name << " " << value;
        }
    }
}

// What would be corrupted is refused, and the reason is told apart: UTF-16 without a mark (its
// NULs every other byte) from damage (NULs anywhere else, broken UTF-16).
TEST(ProfileFile, RefusesUtf16WithoutAMarkAndDamagedFiles) {
    struct Case {
        const char* name;
        std::string content;
        ProfileEditStatus status;
    };
    const Case cases[] = {
        {"UTF-16 LE without a mark", Utf16Le("[TERRAIN]\r\nLOD_RADIUS=4.5\r\n"), ProfileEditStatus::Utf16WithoutMark},
        {"UTF-16 BE without a mark", Utf16Be("[TERRAIN]\r\nLOD_RADIUS=4.5\r\n"), ProfileEditStatus::Utf16WithoutMark},
        {"UTF-16 LE without a mark, some letters beyond ASCII",
         Utf16Le("[Main]\r\nUser=") + std::string("\x41\x01\x42\x01\x43\x01", 6) + Utf16Le("\r\n"),
         ProfileEditStatus::Utf16WithoutMark},
        {"LE mark, odd length", kLeMark + Utf16Le("[TERRAIN]\r\n") + "L", ProfileEditStatus::Damaged},
        {"BE mark, odd length", kBeMark + Utf16Be("[TERRAIN]\r\n") + std::string(1, '\0'), ProfileEditStatus::Damaged},
        {"LE, high surrogate at the end", kLeMark + Utf16Le("[TERRAIN]\r\nA=") + "\x34\xD8",
         ProfileEditStatus::Damaged},
        {"LE, high surrogate before a letter", kLeMark + Utf16Le("A=") + "\x34\xD8" + Utf16Le("x\r\n"),
         ProfileEditStatus::Damaged},
        {"BE, low surrogate alone", kBeMark + Utf16Be("A=") + "\xDD\x1E" + Utf16Be("\r\n"), ProfileEditStatus::Damaged},
        {"BE, two high surrogates", kBeMark + Utf16Be("A=") + "\xD8\x34\xD8\x34" + Utf16Be("\r\n"),
         ProfileEditStatus::Damaged},
        {"UTF-16 LE with a NUL character", kLeMark + Utf16Le("[TERRAIN]\r\nA=1") + std::string(2, '\0'),
         ProfileEditStatus::Damaged},
        {"8-bit text, tail zeroed", "[TERRAIN]\r\nLOD_RADIUS=4.5\r\n" + std::string(64, '\0'),
         ProfileEditStatus::Damaged},
        {"8-bit text, one stray NUL", std::string("[TERRAIN]\r\nLOD_RADIUS=4.5\0\r\n", 28), ProfileEditStatus::Damaged},
        {"8-bit text, two stray NULs on the same side", std::string("[TERRAIN]\0\r\nLOD_RADIUS=4.50\0\r\n", 30),
         ProfileEditStatus::Damaged},
        {"only NULs", std::string(8, '\0'), ProfileEditStatus::Damaged},
    };
    for (const Case& c : cases) {
        const ProfileEdit edit = EditProfileFile(c.content, "TERRAIN", "LOD_RADIUS", "8.500000");
        EXPECT_EQ(static_cast<int>(edit.status), static_cast<int>(c.status)) << c.name;
        EXPECT_EQ(edit.bytes, "") << c.name;
    }
}
