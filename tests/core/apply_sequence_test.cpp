// The order of the apply sequence: renames, registry writes and the FSX.cfg edit as one log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/doubles.h"
#include "core/apply.h"
#include "core/errors.h"
#include "core/install_context.h"
#include "core/plan.h"

using namespace zorvanta;
using testenv::Choose;
using testenv::FakeRegistries;

namespace {

// Runs of renames collapsed to one line, so that sequences read like the algorithm.
std::vector<std::string> Collapse(const std::vector<std::string>& log) {
    // Only neighbouring renames are joined, so the split between phases stays visible: rename,
    // rename, write, rename gives "1 renames" after the write and "2 renames" before it.
    std::vector<std::string> out;
    int renames = 0;
    for (const std::string& line : log) {
        if (line.rfind("rename ", 0) == 0) {
            ++renames;
            continue;
        }
        // The count goes out before the line that ended the run, which keeps the order of the log.
        if (renames) out.push_back(std::to_string(renames) + " renames");
        renames = 0;
        out.push_back(line);
    }
    // A run at the very end has no later line to flush it.
    if (renames) out.push_back(std::to_string(renames) + " renames");
    return out;
}

// Registry and file-system doubles logging into one sequence.
struct ApplyRig {
    // Must stay declared before `registries`, whose initialiser uses it, as members are
    // initialised in declaration order. The file system gets a pointer to the same log, so a
    // copied rig would still log into the first one.
    std::vector<std::string> log;
    FakeRegistries registries{log};
    testenv::MemoryFileSystem fs;
    testenv::RecordingMessages messages;
    InstallContext ctx;

    explicit ApplyRig(const std::string& edition = "FSX") {
        fs.log = &log;
        ctx.installFolder = "C:\\Z\\";
        ctx.editionText = edition;
        ctx.productKeyName = "Zorvanta - " + edition;
        const EditionInfo e = EditionFromText(edition);
        ctx.terrainRadiusOffered = e.terrainRadiusOffered;
        ctx.terrainRadiusWritten = e.terrainRadiusWritten;
        // An edition that does not write the radius gets no path, as its context has no use for
        // one.
        if (e.terrainRadiusWritten) ctx.simConfigPath = "C:\\AppData\\FSX.cfg";
        fs.folder = "C:\\Z\\Scenery\\";
        // Every file starts active, so the rename counts below are those of an apply to a folder
        // that is all .bgl.
        for (const SceneryFile& f : SceneryFiles()) fs.files[std::string(f.baseName) + ".bgl"] = "x";
        // The open succeeds only while this key is in the set; a test clears the set to make it
        // fail.
        registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\" + ctx.productKeyName + "\\");
    }
    // The collapsed sequence, ending with the raised error if any.
    std::vector<std::string> Run(const OptionChoices& choices) {
        // A second Run on the same rig then shows its own steps only, though files and stored
        // values carry over.
        log.clear();
        try {
            RunApply(choices, ctx, registries, fs, messages);
        } catch (const AppError& e) {
            // The stack is unwound before the handler runs, so "free" is already in the log and
            // the error comes last. Any exception other than AppError escapes and fails the test.
            log.push_back(std::string("error ") + e.what());
        }
        return Collapse(log);
    }
};

const char kOpenFsx[] = "open HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\";

}  // namespace

TEST(ApplySequence, WritesEachChoiceRightAfterItsPhase) {
    ApplyRig rig;
    EXPECT_EQ(
        rig.Run(Choose(true, true, false, true)),
        (std::vector<std::string>{"create", "root HKLM", kOpenFsx, "36 renames", "write Season=early", "12 renames",
                                  "write Static=true", "3 renames", "write Lights=false", "load C:\\AppData\\FSX.cfg",
                                  "store C:\\AppData\\FSX.cfg", "write LOD85=true", "free"}));
    // The rig puts no FSX.cfg into the file system, so the section header and the key both come
    // from this apply.
    EXPECT_EQ(rig.fs.documents["C:\\AppData\\FSX.cfg"].bytes, "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n");
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, "Change settings successful!");
    EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Plain);
}

TEST(ApplySequence, OnlyFsxWritesTheTerrainRadius) {
    for (const char* edition : {"FSX STEAM Edition", "PREPAR3D V2.x", "false", "fsx"}) {
        ApplyRig rig(edition);
        // Lod85 is checked here, so a missing radius step is due to the edition and not to the
        // choices. The lower-case "fsx" shows that the edition text is matched with its letter
        // case.
        const auto seq = rig.Run(Choose(false, false, true, true));
        // With the Lights write directly before "free", there is no room for a load, a store or a
        // LOD85 write.
        EXPECT_EQ(seq.at(seq.size() - 2), "write Lights=true") << edition;
        EXPECT_EQ(seq.back(), "free") << edition;
    }
}

TEST(ApplySequence, AGroupWithNeitherButtonWritesNothing) {
    ApplyRig rig;
    OptionChoices choices = Choose(false, true, false);
    // Choose always checks one button a group, so the two groups are emptied by hand. Neither then
    // leaves a trace: no renames after the Static write, and FSX.cfg is not even loaded.
    choices.checked[static_cast<std::size_t>(Radio::LightsOff)] = false;
    choices.checked[static_cast<std::size_t>(Radio::Lod45)] = false;
    EXPECT_EQ(rig.Run(choices),
              (std::vector<std::string>{"create", "root HKLM", kOpenFsx, "35 renames", "write Season=late",
                                        "12 renames", "write Static=true", "free"}));
}

TEST(ApplySequence, AFailedWriteStopsThereAndKeepsWhatWasDone) {
    struct Case {
        const char* failing;
        std::vector<std::string> tail;  // after the open
    };
    // A phase renames its files before it writes its value, so the 12 renames stay done although
    // the Static write fails. In the second case FSX.cfg has already been stored when LOD85 fails.
    // \xFC is the single byte of the u umlaut in code page 1252; the escape ends there because r
    // is no hex digit.
    const Case cases[] = {
        {"Static",
         {"36 renames", "write Season=early", "12 renames", "write Static failed", "free",
          "error Konnte Daten f\xFCr 'Static' nicht setzen"}},
        {"LOD85",
         {"36 renames", "write Season=early", "12 renames", "write Static=true", "3 renames", "write Lights=false",
          "load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "write LOD85 failed", "free",
          "error Konnte Daten f\xFCr 'LOD85' nicht setzen"}},
    };
    for (const Case& c : cases) {
        ApplyRig rig;
        rig.registries.failing = {c.failing};
        std::vector<std::string> expected{"create", "root HKLM", kOpenFsx};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(rig.Run(Choose(true, true, false, true)), expected) << c.failing;
        // The success message belongs to a complete apply only.
        EXPECT_TRUE(rig.messages.shown.empty());
    }
}

TEST(ApplySequence, MissingProductKeyStopsBeforeAnyRename) {
    ApplyRig rig;
    rig.registries.keys.clear();
    // The error names Season, the first value due, although the log shows no attempt to write it:
    // the failed open already ends the apply.
    EXPECT_EQ(rig.Run(Choose(true, true, true)),
              (std::vector<std::string>{"create", "root HKLM", std::string(kOpenFsx) + " failed", "free",
                                        "error Konnte Daten f\xFCr 'Season' nicht setzen"}));
    EXPECT_EQ(rig.fs.renameCalls, 0);
}

TEST(ApplySequence, TerrainWriteFailureNamesThePathAndSkipsLod85) {
    ApplyRig rig;
    rig.fs.storeFails = true;
    const auto seq = rig.Run(Choose(true, true, true, false));
    // The last four lines are enough: a LOD85 write would have to stand between the store and
    // "free".
    EXPECT_EQ(std::vector<std::string>(seq.end() - 4, seq.end()),
              (std::vector<std::string>{"load C:\\AppData\\FSX.cfg", "store C:\\AppData\\FSX.cfg", "free",
                                        "error nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden"}));

    // Without a path the apply fails after the Lights write and before any load, so that write is
    // third from the end. The path's place in the message stays empty, hence its two spaces in a
    // row.
    ApplyRig noPath;
    noPath.ctx.simConfigPath.clear();
    const auto seq2 = noPath.Run(Choose(true, true, true, false));
    EXPECT_EQ(seq2.back(), "error nach  kann nicht geschrieben werden");
    EXPECT_EQ(seq2.at(seq2.size() - 3), "write Lights=true");
}
