// The in-place edit of one INI line.
#include <gtest/gtest.h>

#include <string>

#include "core/profile_edit.h"

using namespace zorvanta;

namespace {

struct ProfileCase {
    const char* name;
    std::string before;
    std::string after;
};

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
    for (const ProfileCase& c : cases) {
        const auto result = SetProfileValue(c.before, "TERRAIN", "LOD_RADIUS", "8.500000");
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.after) << c.name;
    }
}

// Shapes a careless line edit gets wrong; the expected bytes are written out by hand.
TEST(ProfileEdit, LineEndingsAndRepeatedKeysOrSections) {
    const ProfileCase cases[] = {
        {"CR-only: value replaced, CRs kept", "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=4.5\rMESH=1\r",
         "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=8.500000\rMESH=1\r"},
        {"CR-only: added line ends in CR", "[TERRAIN]\rMESH=1\r\r[SOUND]\r",
         "[TERRAIN]\rMESH=1\rLOD_RADIUS=8.500000\r\r[SOUND]\r"},
        {"CR-only: section appended with CR", "[A]\rx=1", "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=8.500000\r"},
        {"CR-only, no final line ending", "[TERRAIN]\rLOD_RADIUS=4.5",
         "[TERRAIN]\rLOD_RADIUS=8.500000"},
        {"mixed endings: each line keeps its own, the added one takes the first",
         "[A]\r\nx=1\n[TERRAIN]\rMESH=1\n", "[A]\r\nx=1\n[TERRAIN]\rMESH=1\nLOD_RADIUS=8.500000\r\n"},
        {"key twice in one section: both set", "[TERRAIN]\r\nLOD_RADIUS=4.5\r\nMESH=1\r\nlod_radius = 2\r\n",
         "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH=1\r\nlod_radius=8.500000\r\n"},
        {"second section with the key: both set", "[TERRAIN]\nLOD_RADIUS=4.5\n[A]\nx=1\n[Terrain]\nLOD_RADIUS=2\n",
         "[TERRAIN]\nLOD_RADIUS=8.500000\n[A]\nx=1\n[Terrain]\nLOD_RADIUS=8.500000\n"},
        {"only the second section has it: set there, added to the first",
         "[TERRAIN]\nA=1\n[TERRAIN]\nLOD_RADIUS=4.5\n",
         "[TERRAIN]\nA=1\nLOD_RADIUS=8.500000\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
        {"first section empty and last in file without ending", "[TERRAIN]\r\n[X]\r\n[TERRAIN]\r\nLOD_RADIUS=1",
         "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n[X]\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000"},
        {"key in other sections between them untouched", "[TERRAIN]\nLOD_RADIUS=1\n[X]\nLOD_RADIUS=1\n",
         "[TERRAIN]\nLOD_RADIUS=8.500000\n[X]\nLOD_RADIUS=1\n"},
    };
    for (const ProfileCase& c : cases) {
        const auto result = SetProfileValue(c.before, "TERRAIN", "LOD_RADIUS", "8.500000");
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.after) << c.name;
    }
}

TEST(ProfileEdit, RefusesUtf16AndNulBytes) {
    const std::string cases[] = {
        std::string("\xFF\xFE[\0T\0", 6),                  // UTF-16 LE with a byte-order mark
        std::string("\xFE\xFF\0[\0T", 6),                  // UTF-16 BE with a byte-order mark
        std::string("[\0T\0E\0R\0R\0A\0I\0N\0]\0\r\0\n\0", 22),  // UTF-16 LE without one
        std::string("\0[\0T\0E\0R\0R\0A\0I\0N\0]", 18),      // UTF-16 BE without one
        std::string("[TERRAIN]\r\nLOD_RADIUS=4.5\0\r\n", 28),  // a stray NUL
    };
    for (const std::string& c : cases) EXPECT_FALSE(SetProfileValue(c, "TERRAIN", "LOD_RADIUS", "8.500000")) << c.size();
}
