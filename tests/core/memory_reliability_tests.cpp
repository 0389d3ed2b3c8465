// The reliability suite's FSX.cfg shapes through core on an in-memory file system, its own
// checks against outputs broken on purpose, a short seeded soak of faulty applies, and the
// soak's faults one at a time with what they must leave written out.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <set>

#include "common/box_texts.h"
#include "common/doubles.h"
#include "common/net_effect_table.h"
#include "common/reliability.h"
#include "common/scenery.h"
#include "core/report.h"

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
    if (shape.setup == CfgSetup::HeldOpen)
        fs.documents[path] = {LoadStatus::Failed, shape.content, FileStatus::InUse};
    else
        fs.documents[path] = {LoadStatus::Loaded, shape.content};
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

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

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
        // UTF-16 with a mark, by code units: "[TERRAIN]\nLOD_RADIUS=1\nM=1\n".
        {"UTF-16 LE value replaced",
         Bytes("\xFF\xFE[\0T\0E\0R\0R\0A\0I\0N\0]\0\n\0L\0O\0D\0_\0R\0A\0D\0I\0U\0S\0=\0"
               "1\0\n\0M\0=\0"
               "1\0\n\0"),
         Bytes("\xFF\xFE[\0T\0E\0R\0R\0A\0I\0N\0]\0\n\0L\0O\0D\0_\0R\0A\0D\0I\0U\0S\0=\0"
               "8\0\n\0M\0=\0"
               "1\0\n\0"),
         0},
        {"UTF-16 LE written back big-endian",
         Bytes("\xFF\xFE[\0T\0E\0R\0R\0A\0I\0N\0]\0\n\0L\0O\0D\0_\0R\0A\0D\0I\0U\0S\0=\0"
               "1\0\n\0M\0=\0"
               "1\0\n\0"),
         Bytes("\xFE\xFF\0[\0T\0E\0R\0R\0A\0I\0N\0]\0\n\0L\0O\0D\0_\0R\0A\0D\0I\0U\0S\0=\0"
               "8\0\n\0M\0=\0"
               "1\0\n"),
         2},
        {"UTF-16 BE line ending converted",
         Bytes("\xFE\xFF\0[\0T\0E\0R\0R\0A\0I\0N\0]\0\n\0M\0=\0"
               "1\0\n"),
         Bytes("\xFE\xFF\0[\0T\0E\0R\0R\0A\0I\0N\0]\0\r\0\n\0M\0=\0"
               "1\0\n"),
         1},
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

namespace {

// Every file ".off", none faulty.
SceneryDraw AllOff() {
    SceneryDraw draw;
    for (const std::string_view base : TableBaseNames()) {
        SceneryPlanEntry e;
        e.base = std::string(base);
        e.files = {{e.base + ".off", ContentOf(base)}};
        draw.entries.push_back(e);
    }
    return draw;
}

// One file of an all-".off" draw made faulty as the soak's draws make them.
void Spoil(SceneryDraw& draw, std::string_view base, Fault fault) {
    for (SceneryPlanEntry& e : draw.entries) {
        if (e.base != base) continue;
        e.fault = fault;
        if (fault == Fault::Missing) e.files.clear();
        if (fault == Fault::Doubled) e.files.push_back({e.base + ".bgl", ContentOf(base) + " copy"});
        if (fault == Fault::Held) e.held = e.base + ".off";
        if (fault == Fault::Shadowed) e.folder = e.base + ".bgl";
        draw.excused.insert(e.base);
        ++draw.faults;
    }
}

const CfgShape kPlainCfg{"plain", "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n", "[TERRAIN]\r\nLOD_RADIUS={V}\r\n"};

}  // namespace

// Another program writes FSX.cfg while the apply edits it: between our read and our replace, or
// as the replace is asked for. Its bytes stay and ours go on top; one that keeps writing is given
// up on, its last write kept, LOD85 not stored.
TEST(FsxCfgRaceInMemory, TheOtherProgramsBytesStayAndOursGoOnTop) {
    const std::string cfgError = "nach C:\\AppData\\Microsoft\\FSX\\FSX.cfg kann nicht geschrieben werden";
    const std::string ours =
        "[Main]\r\nUser Objects=Airport, "
        "Ship\r\nSaved=1\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH_COMPLEXITY=100\r\n";
    struct Case {
        Race race;
        const char* name;
        std::optional<std::string> error;
        std::vector<Cause> causes;
        std::optional<std::string> bytes;  // nothing: the other program's last write
        std::optional<std::string> lod85;
    };
    const Case cases[] = {
        {Race::AfterLoad, "after our read", std::nullopt, {}, ours, "true"},
        {Race::AtStore, "as our replace is asked for", std::nullopt, {}, ours, "true"},
        {Race::Endless, "after every read", cfgError, {Cause::ConfigInUse}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        MemoryInstallation inst(AllOff(), kPlainCfg);
        ApplyObservation o;
        o.choices = Choose(true, true, false, true);
        const auto other = inst.Apply({RegistryFault::None, c.race}, {}, o);
        EXPECT_EQ(o.result.error, c.error) << c.name;
        EXPECT_EQ(o.result.causes, c.causes) << c.name;
        EXPECT_GE(other->writes, 1) << c.name;
        const std::string expected = c.bytes.value_or(other->last.content);
        EXPECT_TRUE(o.cfgAfter == expected) << c.name << "\n" << Difference(o.cfgAfter, expected);
        EXPECT_EQ(o.storedAfter.count("LOD85") ? std::optional(o.storedAfter.at("LOD85")) : std::nullopt, c.lod85)
            << c.name;
    }
}

// The report of applies with the soak's faults, each text written out in full.
TEST(SoakFaultReports, FullText) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, Fault>> spoilt;
        ApplyFaults faults;
        MessageKind kind;
        std::string text;
    };
    const std::string inUse =
        "FSX.cfg is held open or being changed by another program, most likely the simulator: close it and apply "
        "again.";
    const std::string& writeFailed = testenv::box::kWriteFailed;
    const Row rows[] = {
        {"product key missing, nothing renamed",
         {{"AF2_NZWD", Fault::Held}},
         {RegistryFault::KeyMissing},
         MessageKind::Error,
         "Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\nThe add-on's settings key for this edition (\"Zorvanta - "
         "FSX\") "
         "is missing: reinstall the add-on."},
        {"Static refused before the lights' renames: no word on the files",
         {{"AF2_NZWD", Fault::Held}},
         {RegistryFault::Static},
         MessageKind::Error,
         "Konnte Daten f\xC3\xBCr 'Static' nicht setzen.\n" + writeFailed},
        {"FSX.cfg rewritten by another program after every read, a file held open, one missing",
         {{"AF2_NZWD", Fault::Held}, {"AF2_NZPG", Fault::Missing}},
         {RegistryFault::None, Race::Endless},
         MessageKind::Error,
         "nach C:\\AppData\\Microsoft\\FSX\\FSX.cfg kann nicht geschrieben werden.\nScenery files are held open by "
         "another program, most likely the simulator: close it and apply again.\n" +
             inUse +
             "\nSome scenery files could not be switched:\n1 file missing: AF2_NZPG\n1 file still inactive: AF2_NZWD"
             "\nMissing files mean the add-on's installation is damaged: reinstall the add-on and apply again."},
        {"LOD85 refused, a file under both names",
         {{"Halley_stat", Fault::Doubled}},
         {RegistryFault::Lod85},
         MessageKind::Error,
         "Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen.\n" + writeFailed +
             "\nSome scenery files could not be switched:\n1 file present as "
             "both .bgl and .off: Halley_stat\nDelete the .off copy of each file present as both .bgl and .off, then "
             "apply again."},
        {"FSX.cfg written by another program between our read and our replace, a folder in a file's way",
         {{"McMurdoWilliamsRunway", Fault::Shadowed}},
         {RegistryFault::None, Race::AfterLoad},
         MessageKind::Warning,
         "Some scenery files could not be switched:\n1 file still inactive: McMurdoWilliamsRunway"},
    };
    for (const Row& row : rows) {
        SceneryDraw draw = AllOff();
        for (const auto& [base, fault] : row.spoilt) Spoil(draw, base, fault);
        MemoryInstallation inst(draw, kPlainCfg);
        ApplyObservation o;
        o.choices = Choose(false, true, false, true);
        inst.Apply(row.faults, {}, o);
        const Report report = ReportFor(o.result, inst.ctx);
        EXPECT_EQ(report.text, row.text) << row.name;
        EXPECT_EQ(KindName(report.kind), KindName(row.kind)) << row.name;
    }
}

// The soak's new figures must count what a wrong stored value or a wrong result looks like.
TEST(ReliabilityChecks, CountStoredValuesAndResultsNotAsExpected) {
    struct Case {
        const char* name;
        std::function<void(ApplyObservation&)> spoil;
        long long storedWrong, resultWrong;
    };
    const Case cases[] = {
        {"as expected", [](ApplyObservation&) {}, 0, 0},
        {"a text in another letter case", [](ApplyObservation& o) { o.storedAfter["Lights"] = "False"; }, 1, 0},
        {"written after the stop", [](ApplyObservation& o) { o.storedAfter["LOD85"] = "true"; }, 1, 0},
        {"not written", [](ApplyObservation& o) { o.storedAfter.erase("Season"); }, 1, 0},
        {"a cause missing", [](ApplyObservation& o) { o.result.causes = {Cause::ConfigReadOnly}; }, 0, 1},
        {"files in another order",
         [](ApplyObservation& o) { std::swap(o.result.scenery.problems[0], o.result.scenery.problems[1]); }, 0, 1},
        {"terrain written", [](ApplyObservation& o) { o.result.terrain = TerrainOutcome::Written; }, 0, 1},
        {"no error", [](ApplyObservation& o) { o.result.error.reset(); }, 0, 1},
    };
    for (const Case& c : cases) {
        ApplyObservation o;
        o.expected.files = FilesAfter::Unknown;
        o.expected.stored = {{"Season", "late"}, {"Static", "true"}, {"Lights", "false"}};
        ApplyResult& r = o.expected.result;
        r.error = "nach C:\\FSX.cfg kann nicht geschrieben werden";
        r.scenery.problems = {{"AF2_NZWD", FileState::StillInactive}, {"AF2_NZPG", FileState::Missing}};
        r.causes = {Cause::SceneryInUse, Cause::ConfigReadOnly};
        r.terrain = TerrainOutcome::Failed;
        o.expectedError = r.error;
        o.result = r;
        o.storedAfter = o.expected.stored;
        c.spoil(o);
        Tally tally;
        CheckApply(o, tally);
        EXPECT_EQ(tally.storedWrong, c.storedWrong) << c.name;
        EXPECT_EQ(tally.resultWrong, c.resultWrong) << c.name;
    }
}
