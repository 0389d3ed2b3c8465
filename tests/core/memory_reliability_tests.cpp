// The reliability suite's FSX.cfg shapes through core on an in-memory file system, its own
// checks against outputs broken on purpose, and a short seeded soak of faulty applies.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "common/doubles.h"
#include "common/reliability.h"

using namespace zorvanta;
using namespace testenv;

namespace {

class CfgShapeInMemory : public testing::TestWithParam<ShapeAndValue> {};

std::string RowName(const testing::TestParamInfo<ShapeAndValue>& info) { return TestNameOf(info.param); }

}  // namespace

TEST_P(CfgShapeInMemory, ExactBytesOrRefusedUnchanged) {
    const auto& [shape, value] = GetParam();
    const std::string path = "C:\\AppData\\FSX.cfg";
    MemoryFileSystem fs;
    fs.folder = "C:\\Z\\Scenery\\";
    if (shape.setup == CfgSetup::HeldOpen) fs.documents[path] = {LoadStatus::Failed, shape.content, FileStatus::InUse};
    else fs.documents[path] = {LoadStatus::Loaded, shape.content};
    if (shape.setup == CfgSetup::ReadOnly || shape.setup == CfgSetup::HiddenReadOnly) {
        fs.storeFails = true;
        fs.storeFailure = FileStatus::ReadOnly;
    }
    const InstallContext ctx = ContextFor("C:\\Z\\", "FSX", path);
    std::vector<std::string> log;
    FakeRegistries registries(log);
    RecordingMessages messages;
    FakeSystem system;
    ApplyServices services{registries, fs, messages, system};
    const ApplyResult result = RunApply(Choose(true, true, true, value.lod85), ctx, services);
    const std::string after = fs.documents[path].bytes;
    const bool refused = RefusesWrite(shape, value.text);
    ASSERT_TRUE(!refused || shape.cause) << "a refused row names its cause";
    const std::string expected = refused ? shape.content : ExpectedCfg(shape, value.text);
    EXPECT_EQ(result.error.value_or(""), refused ? texts::CannotWriteFile(path) : "");
    EXPECT_EQ(result.causes, refused ? std::vector<Cause>{*shape.cause} : std::vector<Cause>{});
    EXPECT_TRUE(after == expected) << Difference(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, CfgShapeInMemory,
                         testing::Combine(testing::ValuesIn(CfgShapes()), testing::ValuesIn(kRadiusValues)), RowName);

// The FSX.cfg checks must see faults that a line edit could make.
TEST(ReliabilityChecks, CountBytesChangedOutsideRadiusLines) {
    struct Case {
        const char* name;
        std::string before, after;
        std::size_t changed;
    };
    const Case cases[] = {
        {"value replaced", "[TERRAIN]\nLOD_RADIUS=4.5\nMESH=1\n", "[TERRAIN]\nLOD_RADIUS=8.500000\nMESH=1\n", 0},
        {"key added in its section", "[TERRAIN]\r\nMESH=1\r\n", "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS=8.5\r\n", 0},
        {"section added after a last line without ending", "[A]\rx=1", "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=8.5\r", 0},
        {"same key in another section changed", "[MAIN]\nLOD_RADIUS=1\n[TERRAIN]\n",
         "[MAIN]\nLOD_RADIUS=8.5\n[TERRAIN]\nLOD_RADIUS=8.5\n", 3},
        {"line ending converted", "[TERRAIN]\nMESH=1\n", "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS=8.5\r\n", 9},
        {"byte-order mark dropped", "\xEF\xBB\xBF[TERRAIN]\nLOD_RADIUS=1\n", "[TERRAIN]\nLOD_RADIUS=8.5\n", 3},
        {"blank line lost", "[TERRAIN]\nLOD_RADIUS=1\n\n[B]\n", "[TERRAIN]\nLOD_RADIUS=8.5\n[B]\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(BytesChangedOutsideRadius(c.before, c.after), c.changed) << c.name;
}

// An edit that appends the line and leaves the old one in place changes nothing outside
// LOD_RADIUS lines: only the exact bytes of the shape catch it.
TEST(ReliabilityChecks, ExactBytesCatchALineAppendedAtTheEnd) {
    const CfgShape& lf = CfgShapes().front();
    const std::string appended = lf.content + "LOD_RADIUS=8.500000\n";
    EXPECT_EQ(BytesChangedOutsideRadius(lf.content, appended), 0u);
    EXPECT_NE(appended, ExpectedCfg(lf, "8.500000"));
}

TEST(ReliabilityChecks, ChoicesAreTheSameForTheSameSeed) {
    std::mt19937 a(7), b(7);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(DrawChoices(a).checked, DrawChoices(b).checked);
    std::mt19937 random(3);
    ChoiceDeck deck;
    std::set<std::array<bool, kRadioCount>> seen;
    for (int i = 0; i < 16; ++i) seen.insert(deck.Next(random).checked);
    EXPECT_EQ(seen.size(), 16u);
}

// A short run of the soak; scripts/soak runs the long one.
TEST(MemorySoak, FaultyAppliesLoseNothingAndReportTruly) {
    const Tally tally = RunMemorySoak(20260, 4000);
    EXPECT_EQ(tally.applies, 4000);
    EXPECT_GT(tally.faults, 4000 / 4);
    for (const std::string& note : tally.notes) ADD_FAILURE() << note;
    EXPECT_TRUE(tally.Clean()) << TallyFields(tally);
}
