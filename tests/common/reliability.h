#pragma once
// What the reliability suite and the soak share, with no Windows in it: FSX.cfg shapes with
// the exact bytes expected after an apply, random scenery faults, random choices, faults drawn
// for each apply with what it must leave, and the checks of one apply summed up as figures.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/doubles.h"
#include "core/apply.h"
#include "core/choices.h"

namespace testenv {

// How a shape's file is set up beyond its bytes.
enum class CfgSetup { Plain, ReadOnly, HiddenReadOnly, HeldOpen };

// When the write is refused: never, always (the file cannot be read or edited), or only
// when the new value would change its bytes (an unchanged file is not written at all).
enum class Refusal { Never, Always, IfChanged };

struct CfgShape {
    std::string name;
    std::string content;
    // The bytes after an apply with "{V}" standing for the written value; written out by hand,
    // not by the program's line edit. For refused shapes: what a write would have stored.
    std::string expected;
    CfgSetup setup = CfgSetup::Plain;
    Refusal refusal = Refusal::Never;
    std::optional<zorvanta::Cause> cause = std::nullopt;  // what the report says about a refused write
};

const std::vector<CfgShape>& CfgShapes();

// The two values the program writes, each a column of the shape table.
struct RadiusValue {
    const char* name;  // as a test name may spell it
    bool lod85;        // the LOD button that writes it
    const char* text;
};
inline constexpr RadiusValue kRadiusValues[] = {{"8_5", true, "8.500000"}, {"4_5", false, "4.500000"}};

// googletest shows a row by its name (the bytes may be a megabyte).
void PrintTo(const CfgShape& shape, std::ostream* os);
void PrintTo(const RadiusValue& value, std::ostream* os);
// The shape's name as a test name may spell it.
std::string TestNameOf(const CfgShape& shape);

// A row of the shape table in one value column, and its test name.
using ShapeAndValue = std::tuple<CfgShape, RadiusValue>;
std::string TestNameOf(const ShapeAndValue& row);

// Where two byte strings part, with a little escaped context of each; empty when equal.
// googletest's own diff of two 2 MiB files takes too long to be of use.
std::string Difference(const std::string& actual, const std::string& expected);

// The text the program writes for LOD_RADIUS under these choices; nothing when no LOD button.
std::optional<std::string> RadiusText(const zorvanta::OptionChoices& choices);

// The shape's expected bytes with the value in place.
std::string ExpectedCfg(const CfgShape& shape, const std::string& value);

// Whether an apply writing this value must fail.
bool RefusesWrite(const CfgShape& shape, const std::string& value);

// Bytes that differ between two versions of an INI file once LOD_RADIUS lines of TERRAIN
// sections are set aside (and, in a file without a TERRAIN section, the header added with the
// key, and a line ending added to a last line that had none): the span from the first to the
// last differing byte of the longer one. CR, LF and CRLF end lines. A file with a UTF-16
// byte-order mark is compared by code units, and a changed mark counts too.
std::size_t BytesChangedOutsideRadius(const std::string& before, const std::string& after);

// Draws the four choices one after the other, so the same seed gives the same choices with any
// compiler. Only the raw output of mt19937 is used: the standard fixes it, unlike distributions.
zorvanta::OptionChoices DrawChoices(std::mt19937& random);

// All 16 combinations in a random order, then again in another: a fixed run of 16 * n applies
// takes each n times.
class ChoiceDeck {
public:
    zorvanta::OptionChoices Next(std::mt19937& random);

private:
    std::vector<unsigned> left_;
};

// A random scenery folder: what to create on disk, and which base names are faulty.
enum class Fault { None, Missing, Doubled, Held, Shadowed };

struct SceneryPlanEntry {
    std::string base;
    Fault fault = Fault::None;
    std::vector<std::pair<std::string, std::string>> files;  // name -> content
    std::string held;                                        // the name held open without delete sharing
    std::string folder;                                      // the name of a folder that shadows the file's other name
};

struct SceneryDraw {
    std::vector<SceneryPlanEntry> entries;
    std::set<std::string> excused;  // base names a fault may keep from their chosen state
    int faults = 0;
};

// Names in any letter case; each file is missing, doubled, held open or shadowed with a chance of
// 1 in 20 each.
SceneryDraw DrawScenery(std::mt19937& random);

// Faults drawn for one apply of a soak round, beside those of its scenery folder and FSX.cfg
// shape: the product key gone or one value's write refused, and another program's write to
// FSX.cfg once right after our read, once when our replace is asked for, or after every read
// (the apply then gives up).
enum class RegistryFault { None, KeyMissing, Season, Static, Lights, Lod85 };
enum class Race { None, AfterLoad, AtStore, Endless };

struct ApplyFaults {
    RegistryFault registry = RegistryFault::None;
    Race race = Race::None;
    int Count() const { return (registry != RegistryFault::None) + (race != Race::None); }
};

// `cfgWritten`: this apply's FSX.cfg write would change the file and is not refused, so a race
// has something to race with. No race where a registry fault stops the apply before FSX.cfg.
ApplyFaults DrawApplyFaults(std::mt19937& random, bool cfgWritten);

// The value whose write the fault refuses; empty for none (the key's absence is no refusal).
std::string RefusedValue(RegistryFault fault);

// FSX.cfg as another program (the simulator saving its settings) writes it the n-th time.
CfgShape OtherProgramsCfg(int n);

// What the other program wrote during one apply.
struct OtherProgram {
    int writes = 0;
    CfgShape last;  // its last write
};

// Arms `files` for the race; `write` puts bytes into FSX.cfg as the other program does.
std::shared_ptr<const OtherProgram> StartRace(Race race, RacingFileSystem& files,
                                              std::function<void(const std::string& bytes)> write);

// Where an apply stops, in the order it meets the writes: the key's open, each value's write,
// FSX.cfg.
enum class Stop { None, KeyMissing, Season, Static, Lights, Config, Lod85 };
Stop StopOf(RegistryFault registry, bool cfgFails);

// Why a shape's write is refused; nothing when it never is.
std::optional<zorvanta::Cause> RefusalCause(const CfgShape& shape);

// The four stored values by name; one never written is absent.
using StoredTexts = std::map<std::string, std::string>;

// The values after an apply, from those before and the writes in a FakeRegistry log.
StoredTexts StoredAfter(const StoredTexts& before, const std::vector<std::string>& log);

// What the scenery folder must look like afterwards: as the table and the files' own faults say,
// exactly as before (nothing renamed), or not known (a stop between two phases).
enum class FilesAfter { AsChosen, Untouched, Unknown };

struct ApplyExpectation {
    zorvanta::ApplyResult result;
    StoredTexts stored;
    FilesAfter files = FilesAfter::AsChosen;
};

// What an apply of the FSX edition must leave, written down from the net-effect table, the
// scenery faults drawn and where it stops; `cfgCause` is why FSX.cfg was not written (Stop::Config).
// Each group of the choices has a checked button, as in every soak.
ApplyExpectation ExpectApply(const zorvanta::OptionChoices& choices, const SceneryDraw& draw, Stop stop,
                             std::optional<zorvanta::Cause> cfgCause, const std::string& cfgPath,
                             const StoredTexts& storedBefore);

// The fields in which two results differ, readable; empty when they are the same.
std::string ResultDifference(const zorvanta::ApplyResult& actual, const zorvanta::ApplyResult& expected);

// Figures over many applies; each must-be-zero counter keeps a note of its first cases.
struct Tally {
    long long applies = 0;
    long long faults = 0;
    long long lost = 0;           // file contents lost, overwritten or made up
    long long reportWrong = 0;    // report entries naming a healthy file, or missing an unhealthy one
    long long leftWrong = 0;      // files not as chosen without a fault to excuse them
    long long cfgOutside = 0;     // FSX.cfg bytes changed outside LOD_RADIUS lines of TERRAIN
    long long cfgUnexpected = 0;  // FSX.cfg not byte for byte as the shape expects
    long long errorsWrong = 0;    // an error where none was due, or none where one was
    long long storedWrong = 0;    // stored values not as chosen, or changed where the apply stopped before them
    long long resultWrong = 0;    // structured results not as expected
    std::vector<std::string> notes;

    void Note(const std::string& text);
    bool Clean() const {
        return !lost && !reportWrong && !leftWrong && !cfgOutside && !cfgUnexpected && !errorsWrong && !storedWrong &&
               !resultWrong;
    }
    void Add(const Tally& other);
};

struct ApplyObservation {
    std::map<std::string, std::string> before, after;  // scenery folder: name -> content
    zorvanta::OptionChoices choices;
    zorvanta::ApplyResult result;
    std::set<std::string> excused;
    std::optional<std::string> expectedError;
    std::string cfgInput, cfgExpected, cfgAfter;  // cfgExpected: the shape's bytes after this apply
    bool cfgChecked = false;
    ApplyExpectation expected;
    StoredTexts storedAfter;
    std::string where;  // for notes: seed, round, apply
};

// Counts what is wrong with one apply into the tally.
void CheckApply(const ApplyObservation& o, Tally& tally);

// The tally as one line of tab-separated figures (for scripts), and as readable lines.
std::string TallyFields(const Tally& tally);

// The end of a soak program: the first notes on stderr, the figures and the seconds taken as one
// tab-separated line on stdout; 1 on a fault, and when no fault was injected (then nothing was
// tried), else 0.
int SoakExit(const Tally& tally, double seconds);

// What a soak round carries from one apply to the next: the FSX.cfg shape the file follows
// (another program's write replaces it) and its bytes, and the stored values.
class SoakRound {
public:
    SoakRound(const SceneryDraw& draw, const CfgShape& shape, std::string cfgPath);
    // Draws the faults of an apply with o.choices and writes down what must come of it.
    ApplyFaults Plan(std::mt19937& random, ApplyObservation& o);
    // Once the apply ran and o holds what it left: what FSX.cfg must hold after the other
    // program's writes, the checks into the tally, and the state carried on.
    void Finish(const OtherProgram& other, ApplyObservation& o, Tally& tally);
    const StoredTexts& stored() const { return stored_; }

private:
    const SceneryDraw& draw_;
    CfgShape cfg_;
    std::string cfgNow_, cfgPath_, value_;
    StoredTexts stored_;
    bool refused_ = false;
    ApplyFaults faults_;
};

// An in-memory installation of the FSX edition for a soak round: the scenery folder as drawn and
// FSX.cfg of the shape.
struct MemoryInstallation {
    MemoryInstallation(const SceneryDraw& draw, const CfgShape& shape);
    // One apply of o.choices through core with these faults; o gets the result and what it left.
    std::shared_ptr<const OtherProgram> Apply(const ApplyFaults& faults, const StoredTexts& stored,
                                              ApplyObservation& o);
    MemoryFileSystem fs;
    zorvanta::InstallContext ctx;
};

// Random applies on an in-memory folder through core, in rounds of four; the 1 MiB shape is
// left out (the Wine soak has it).
Tally RunMemorySoak(std::uint32_t seed, long long applies);

}  // namespace testenv
