#pragma once
// What the reliability suite and the soak share, with no Windows in it: FSX.cfg shapes with
// the exact bytes expected after an apply, random scenery faults, random choices, and the
// checks of one apply summed up as figures.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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
// last differing byte of the longer one. CR, LF and CRLF end lines.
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
    std::string held;    // the name held open without delete sharing
    std::string folder;  // the name of a folder that shadows the file's other name
};

struct SceneryDraw {
    std::vector<SceneryPlanEntry> entries;
    std::set<std::string> excused;  // base names a fault may keep from their chosen state
    int faults = 0;
};

// Names in any letter case; each file is missing, doubled, held open or shadowed with a chance of
// 1 in 20 each.
SceneryDraw DrawScenery(std::mt19937& random);

// Figures over many applies; each must-be-zero counter keeps a note of its first cases.
struct Tally {
    long long applies = 0;
    long long faults = 0;
    long long lost = 0;             // file contents lost, overwritten or made up
    long long reportWrong = 0;      // report entries naming a healthy file, or missing an unhealthy one
    long long leftWrong = 0;        // files not as chosen without a fault to excuse them
    long long cfgOutside = 0;       // FSX.cfg bytes changed outside LOD_RADIUS lines of TERRAIN
    long long cfgUnexpected = 0;    // FSX.cfg not byte for byte as the shape expects
    long long errorsWrong = 0;      // an error where none was due, or none where one was
    std::vector<std::string> notes;

    void Note(const std::string& text);
    bool Clean() const { return !lost && !reportWrong && !leftWrong && !cfgOutside && !cfgUnexpected && !errorsWrong; }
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
    std::string where;  // for notes: seed, round, apply
};

// Counts what is wrong with one apply into the tally.
void CheckApply(const ApplyObservation& o, Tally& tally);

// The tally as one line of tab-separated figures (for scripts), and as readable lines.
std::string TallyFields(const Tally& tally);

// Random applies on an in-memory folder through core, in rounds of four; the 1 MiB shape is
// left out (the Wine soak has it).
Tally RunMemorySoak(std::uint32_t seed, long long applies);

}  // namespace testenv
