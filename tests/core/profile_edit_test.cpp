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
        {"first of two sections", "[TERRAIN]\nA=1\n[TERRAIN]\nLOD_RADIUS=4.5\n",
         "[TERRAIN]\nA=1\nLOD_RADIUS=8.500000\n[TERRAIN]\nLOD_RADIUS=4.5\n"},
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

TEST(ProfileEdit, RefusesUtf16Files) {
    EXPECT_FALSE(SetProfileValue(std::string("\xFF\xFE[\0T\0", 6), "TERRAIN", "LOD_RADIUS", "8.500000"));
}
