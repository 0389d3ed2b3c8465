/*
 * Builds the fixtures that tests of an apply start from and compares the outcome with the
 * net-effect table. ContextFor runs start-up on doubles to get an install context, while Choose
 * and TableColumns make button states. StartNames turns a start into file names; NameMismatches
 * then judges the names after an apply, and NetEffectMismatches the names together with their
 * contents. Both checkers walk TableBaseNames and gather one text line per problem. The PrintTo
 * overloads let a failing assertion show a start or a set of choices in words.
 */
#include "common/scenery.h"

#include <ostream>

#include "common/doubles.h"
#include "core/product.h"
#include "core/text_util.h"

namespace testenv {

using namespace zorvanta;

InstallContext ContextFor(const std::string& installFolder, const std::string& editionText,
                          const std::string& simConfigPath) {
    // Start-up itself, on doubles: the context is the one the window hands to an apply.
    std::vector<std::string> log;
    FakeRegistries registries(log);
    registries.values = {{"HKCU\\Volatile Environment:APPDATA", "C:\\AppData"}};
    FakeProfile profile(log, editionText);
    RecordingMessages messages;
    RecordingWindow window;
    InstallContext ctx = RunShowStep(installFolder + kProgramFileName, profile, registries, messages, window);
    // The path is replaced, not added: where start-up derived none it stays empty, so a test still
    // sees an edition without an FSX.cfg path.
    if (!ctx.simConfigPath.empty()) ctx.simConfigPath = simConfigPath;
    return ctx;
}

OptionChoices Choose(bool early, bool statics, bool lights, bool lod85) {
    OptionChoices c;
    c.Check(early ? Radio::SeasonEarly : Radio::SeasonLate);
    c.Check(statics ? Radio::StaticActivated : Radio::StaticDeactivated);
    c.Check(lights ? Radio::LightsOn : Radio::LightsOff);
    c.Check(lod85 ? Radio::Lod85 : Radio::Lod45);
    return c;
}

const std::array<OptionChoices, 12>& TableColumns() {
    // The lambda runs once, on the first call, and the array then lasts until the program ends, so
    // callers may keep the reference.
    static const std::array<OptionChoices, 12> columns = [] {
        std::array<OptionChoices, 12> c{};
        std::size_t i = 0;
        for (bool early : {true, false})
            for (bool statics : {true, false})
                for (int lights = 0; lights < 3; ++lights) {
                    OptionChoices choices = Choose(early, statics, lights == 0);
                    // Choose checks one button in each group, so lights 1 and 2 both come back
                    // with LightsOff checked; clearing it for 2 gives the column with neither.
                    // Late, activated, neither lands at index 6 + 0 + 2 = 8.
                    if (lights == 2) choices.checked[static_cast<std::size_t>(Radio::LightsOff)] = false;
                    c[i++] = choices;
                }
        return c;
    }();
    return columns;
}

std::map<std::string, std::string> StartNames(Start start, const OptionChoices& choices) {
    std::map<std::string, std::string> names;
    for (std::string_view base : TableBaseNames()) {
        std::string& name = names[std::string(base)];
        switch (start) {
            case Start::AllOff: name = std::string(base) + ".off"; break;
            case Start::AllBGL: name = std::string(base) + ".BGL"; break;
            // The names that one apply of the opposite choices leaves behind when all files start
            // as .off.
            case Start::Opposite: name = TableNameAfter(Start::AllOff, base, OppositeOf(choices)); break;
        }
    }
    return names;
}

std::string ContentOf(std::string_view baseName) { return "scenery " + std::string(baseName); }

namespace {

// The last dot ends the base. Without a dot rfind gives npos, and the whole name is the base.
std::string_view BaseOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

}  // namespace

std::string NetEffectMismatches(const std::map<std::string, std::string>& state, const OptionChoices& choices) {
    std::string out;
    for (std::string_view base : TableBaseNames()) {
        int active = 0, inactive = 0;
        for (const auto& [name, content] : state) {
            if (!EqualsNoCase(BaseOf(name), base)) continue;
            // The content carries the base name, so a file renamed over another shows here even
            // when the count is right.
            if (content != ContentOf(base)) out += name + ": wrong content\n";
            (EqualsNoCase(std::string_view(name).substr(BaseOf(name).size()), ".bgl") ? active : inactive)++;
        }
        // Empty where the table leaves the file as it was; then the count of one is checked but
        // not the extension.
        const auto expected = TableActiveAfter(base, choices);
        if (active + inactive != 1)
            out += std::string(base) + ": present " + std::to_string(active + inactive) + " times\n";
        else if (expected && *expected != (active == 1))
            out += std::string(base) + (active ? ": active\n" : ": inactive\n");
    }
    return out;
}

std::string NameMismatches(const std::vector<std::string>& names, Start start, const OptionChoices& choices) {
    std::string out;
    std::vector<bool> claimed(names.size());
    for (std::string_view base : TableBaseNames()) {
        const std::string expected = TableNameAfter(start, base, choices);
        std::string found;
        bool exact = false;
        int count = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!EqualsNoCase(BaseOf(names[i]), base)) continue;
            claimed[i] = true;
            // Bases match without regard to case but the full name must match to the letter, so
            // X.bgl against the table's X.BGL is reported as found under a wrong name, not as
            // missing.
            exact = exact || names[i] == expected;
            found += (count++ ? " " : "") + names[i];
        }
        if (count != 1 || !exact)
            out += std::string(base) + ": " + (count ? found : "none") + ", table " + expected + "\n";
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!claimed[i]) out += names[i] + ": no scenery file of the add-on\n";
    return out;
}

void PrintTo(Start start, std::ostream* os) {
    switch (start) {
        case Start::AllOff: *os << "from every file .off"; return;
        case Start::AllBGL: *os << "from every file .BGL"; return;
        case Start::Opposite: *os << "from the opposite choices' names"; return;
    }
}

}  // namespace testenv

namespace zorvanta {

void PrintTo(const OptionChoices& choices, std::ostream* os) {
    // By Radio, two buttons a group.
    static constexpr const char* kNames[kRadioCount] = {"early", "late", "activated", "deactivated",
                                                        "on",    "off",  "8.5",       "4.5"};
    *os << '{';
    // Indexes first and first + 1 form one group: 0 and 1 are the season, 6 and 7 the LOD.
    for (std::size_t first = 0; first < kRadioCount; first += 2) {
        const bool a = choices.checked[first], b = choices.checked[first + 1];
        if (first) *os << ", ";
        if (!a && !b) *os << '-';
        if (a) *os << kNames[first];
        if (a && b) *os << '+';  // never set by Check; shown should a test build it by hand
        if (b) *os << kNames[first + 1];
    }
    *os << '}';
}

}  // namespace zorvanta
