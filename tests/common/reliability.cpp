#include "common/reliability.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <utility>

#include "common/doubles.h"
#include "common/net_effect_table.h"
#include "common/utf16_text.h"
#include "core/ini.h"
#include "core/plan.h"
#include "core/text_util.h"
#include "core/utf.h"

namespace testenv {

using namespace zorvanta;

namespace {

std::string BigFile() {
    std::string big;
    for (int i = 0; big.size() < (1 << 20); ++i)
        big += "[S" + std::to_string(i) + "]\r\nKey=" + std::string(60, 'x') + "\r\n";
    return big;
}

std::vector<CfgShape> MakeShapes() {
    const std::string big = BigFile();
    const std::string utf16 = Utf16Le("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
    return {
        {"LF only", "[A]\nx=1\n\n[TERRAIN]\nLOD_RADIUS=4.500000\nMESH=1\n",
         "[A]\nx=1\n\n[TERRAIN]\nLOD_RADIUS={V}\nMESH=1\n"},
        {"CRLF, key added after the section's last non-blank line", "[TERRAIN]\r\nMESH=1\r\n\r\n[B]\r\ny = 2\r\n",
         "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS={V}\r\n\r\n[B]\r\ny = 2\r\n"},
        {"no trailing newline, section added at the end", "[A]\r\nx=1",
         "[A]\r\nx=1\r\n[TERRAIN]\r\nLOD_RADIUS={V}\r\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=4.5\r\n",
         "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS={V}\r\n"},
        {"1 MiB", big + "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n" + big, big + "[TERRAIN]\r\nLOD_RADIUS={V}\r\n" + big},
        {"key only in a second TERRAIN", "[TERRAIN]\nA=1\n[terrain]\nLOD_RADIUS=4.5\n",
         "[TERRAIN]\nA=1\nLOD_RADIUS={V}\n[terrain]\nLOD_RADIUS={V}\n"},
        {"other letter case and blanks", "[Terrain]\n  Lod_Radius =  4.5  \n", "[Terrain]\nLod_Radius={V}\n"},
        {"read-only", "[TERRAIN]\nLOD_RADIUS=4.500000\n", "[TERRAIN]\nLOD_RADIUS={V}\n", CfgSetup::ReadOnly,
         Refusal::IfChanged, Cause::ConfigReadOnly},
        {"CR-only line ends, key replaced", "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS=4.5\rMESH=1\r",
         "[A]\rx=1\r[TERRAIN]\rLOD_RADIUS={V}\rMESH=1\r"},
        {"CR-only line ends, key added", "[A]\rx=1\r[TERRAIN]\rMESH=1\r\r[B]\ry=2\r",
         "[A]\rx=1\r[TERRAIN]\rMESH=1\rLOD_RADIUS={V}\r\r[B]\ry=2\r"},
        // A replaced line keeps its own ending; an added line takes the file's first one.
        {"mixed line ends, key replaced on an LF line of a CRLF file", "[TERRAIN]\r\nLOD_RADIUS=4.500000\nMESH=1\r\n",
         "[TERRAIN]\r\nLOD_RADIUS={V}\nMESH=1\r\n"},
        {"mixed line ends, key replaced on a CRLF line of an LF file", "[TERRAIN]\nLOD_RADIUS=4.5\r\nMESH=1\n",
         "[TERRAIN]\nLOD_RADIUS={V}\r\nMESH=1\n"},
        {"mixed line ends, key added with the first line's CRLF", "[A]\r\nx=1\n[TERRAIN]\nMESH=1\n\n[B]\ny=2\n",
         "[A]\r\nx=1\n[TERRAIN]\nMESH=1\nLOD_RADIUS={V}\r\n\n[B]\ny=2\n"},
        {"mixed line ends, key added with the first line's LF", "[A]\nx=1\r\n[TERRAIN]\r\nMESH=1\r\n",
         "[A]\nx=1\r\n[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS={V}\n"},
        {"mixed line ends, key added after a last line without ending", "[A]\r\nx=1\n[TERRAIN]\nMESH=1",
         "[A]\r\nx=1\n[TERRAIN]\nMESH=1\r\nLOD_RADIUS={V}"},
        {"mixed line ends, section added with the first line's LF", "[A]\nx=1\r\n",
         "[A]\nx=1\r\n[TERRAIN]\nLOD_RADIUS={V}\n"},
        // UTF-16 with a mark keeps its encoding; "{V}" stands for the value in that encoding.
        {"UTF-16 LE with byte-order mark", "\xFF\xFE" + utf16, "\xFF\xFE" + Utf16Le("[TERRAIN]\r\nLOD_RADIUS={V}\r\n")},
        {"UTF-16 BE with byte-order mark, LF, key added", "\xFE\xFF" + Utf16Be("[A]\nx=1\n[TERRAIN]\nMESH=1\n\n[B]\n"),
         "\xFE\xFF" + Utf16Be("[A]\nx=1\n[TERRAIN]\nMESH=1\nLOD_RADIUS={V}\n\n[B]\n")},
        // "User=Łukasz 𝄞" (a surrogate pair) and a section appended after a line without ending.
        {"UTF-16 LE beyond ASCII, section added",
         "\xFF\xFE" + Utf16Le("[Main]\r\nUser=") + std::string("\x41\x01", 2) + Utf16Le("ukasz ") +
             std::string("\x34\xD8\x1E\xDD", 4),
         "\xFF\xFE" + Utf16Le("[Main]\r\nUser=") + std::string("\x41\x01", 2) + Utf16Le("ukasz ") +
             std::string("\x34\xD8\x1E\xDD", 4) + Utf16Le("\r\n[TERRAIN]\r\nLOD_RADIUS={V}\r\n")},
        {"UTF-16 without byte-order mark", utf16, utf16, CfgSetup::Plain, Refusal::Always, Cause::ConfigNotText},
        {"empty UTF-16 LE file", "\xFF\xFE", "\xFF\xFE" + Utf16Le("[TERRAIN]\r\nLOD_RADIUS={V}\r\n")},
        {"empty UTF-16 BE file", "\xFE\xFF", "\xFE\xFF" + Utf16Be("[TERRAIN]\r\nLOD_RADIUS={V}\r\n")},
        {"UTF-16 LE of odd length", "\xFF\xFE" + utf16 + "x", "\xFF\xFE" + utf16 + "x", CfgSetup::Plain,
         Refusal::Always, Cause::ConfigDamaged},
        {"8-bit text with a tail zeroed by a crash", "[TERRAIN]\r\nLOD_RADIUS=4.5\r\n" + std::string(12, '\0'),
         "[TERRAIN]\r\nLOD_RADIUS=4.5\r\n" + std::string(12, '\0'), CfgSetup::Plain, Refusal::Always,
         Cause::ConfigDamaged},
        {"LOD_RADIUS twice in TERRAIN", "[TERRAIN]\nLOD_RADIUS=4.5\nMESH=1\nlod_radius = 2\n",
         "[TERRAIN]\nLOD_RADIUS={V}\nMESH=1\nlod_radius={V}\n"},
        {"key in both TERRAIN sections", "[TERRAIN]\r\nLOD_RADIUS=4.5\r\n[X]\r\na=1\r\n[Terrain]\r\nLOD_RADIUS=3\r\n",
         "[TERRAIN]\r\nLOD_RADIUS={V}\r\n[X]\r\na=1\r\n[Terrain]\r\nLOD_RADIUS={V}\r\n"},
        {"key only in the first of two TERRAIN", "[TERRAIN]\nLOD_RADIUS=4.5\n\n[terrain]\nA=1\n",
         "[TERRAIN]\nLOD_RADIUS={V}\n\n[terrain]\nA=1\n"},
        {"empty file", "", "[TERRAIN]\r\nLOD_RADIUS={V}\r\n"},
        {"held open by another program", "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n", "[TERRAIN]\r\nLOD_RADIUS={V}\r\n",
         CfgSetup::HeldOpen, Refusal::Always, Cause::ConfigInUse},
        {"hidden and read-only", "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n", "[TERRAIN]\r\nLOD_RADIUS={V}\r\n",
         CfgSetup::HiddenReadOnly, Refusal::IfChanged, Cause::ConfigReadOnly},
    };
}

// The file without LOD_RADIUS lines of TERRAIN sections (and without TERRAIN headers when asked),
// lines as the profile read sees them.
std::string WithoutRadius(std::string_view s, bool dropTerrainHeaders, bool* hasTerrain) {
    std::string out;
    const std::size_t bom = s.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    out += s.substr(0, bom);
    bool inTerrain = false;
    for (std::string_view rest = s.substr(bom); !rest.empty();) {
        const ini::Line line = ini::NextLine(rest);
        const ini::Parsed parsed = ini::Parse(line.text);
        if (parsed.kind == ini::LineKind::Section) {
            inTerrain = EqualsNoCase(parsed.name, "TERRAIN");
            if (inTerrain && hasTerrain) *hasTerrain = true;
            if (inTerrain && dropTerrainHeaders) continue;
        } else if (inTerrain && parsed.kind == ini::LineKind::Key && EqualsNoCase(parsed.name, "LOD_RADIUS")) {
            continue;
        }
        out += line.text;
        out += line.ending;
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string RandomCase(std::string_view s, std::mt19937& random) {
    std::string out(s);
    for (char& c : out) {
        const bool flip = random() % 2;
        if (flip && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (flip && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

const std::vector<CfgShape>& CfgShapes() {
    static const std::vector<CfgShape> shapes = MakeShapes();
    return shapes;
}

void PrintTo(const CfgShape& shape, std::ostream* os) { *os << shape.name; }
void PrintTo(const RadiusValue& value, std::ostream* os) { *os << value.text; }

std::string TestNameOf(const CfgShape& shape) {
    std::string name;
    for (char c : shape.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::string TestNameOf(const ShapeAndValue& row) { return TestNameOf(std::get<0>(row)) + "_" + std::get<1>(row).name; }

std::string Difference(const std::string& actual, const std::string& expected) {
    if (actual == expected) return {};
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const auto excerpt = [at](const std::string& s) {
        std::string out;
        for (std::size_t i = at > 20 ? at - 20 : 0; i < s.size() && i < at + 40; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c < 0x7F && c != '\\') {
                out += static_cast<char>(c);
            } else {
                static const char kHex[] = "0123456789ABCDEF";
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        return out;
    };
    return "differ at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) + " (expected " +
           std::to_string(expected.size()) + ")\n  actual:   " + excerpt(actual) + "\n  expected: " + excerpt(expected);
}

std::optional<std::string> RadiusText(const OptionChoices& choices) {
    // Both checked (never by the window): the apply writes both, the second stays.
    std::optional<std::string> text;
    if (choices[Radio::Lod85]) text = "8.500000";
    if (choices[Radio::Lod45]) text = "4.500000";
    return text;
}

std::string ExpectedCfg(const CfgShape& shape, const std::string& value) {
    std::string out = shape.expected;
    std::string mark = "{V}", text = value;
    if (out.starts_with("\xFF\xFE")) mark = Utf16Le(mark), text = Utf16Le(value);
    if (out.starts_with("\xFE\xFF")) mark = Utf16Be(mark), text = Utf16Be(value);
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + text.size()))
        out.replace(at, mark.size(), text);
    return out;
}

bool RefusesWrite(const CfgShape& shape, const std::string& value) {
    switch (shape.refusal) {
        case Refusal::Never: return false;
        case Refusal::Always: return true;
        case Refusal::IfChanged: return ExpectedCfg(shape, value) != shape.content;
    }
    return false;
}

namespace {

// A file with a UTF-16 byte-order mark split into that mark and one byte per code unit (a unit
// beyond ASCII as three), so that the line rules see its lines; other files have no mark here.
std::pair<std::string, std::string> MarkAndUnits(const std::string& s) {
    const MarkedBytes marked = ByMark(s);
    if (marked.encoding != Encoding::Utf16) return {{}, s};
    const bool little = marked.order == ByteOrder::Little;
    std::string units;
    for (std::size_t at = 2; at + 1 < s.size(); at += 2) {
        const char low = little ? s[at] : s[at + 1], high = little ? s[at + 1] : s[at];
        if (high == '\0' && static_cast<unsigned char>(low) < 0x80) {
            units += low;
        } else {
            units += '\x7F';
            units += high;
            units += low;
        }
    }
    if (s.size() % 2 != 0) units += s.back();
    return {std::string(marked.mark), units};
}

std::size_t ChangedOutsideRadius(const std::string& before, const std::string& after) {
    bool hadTerrain = false;
    const std::string a = WithoutRadius(before, false, &hadTerrain);
    std::string b = WithoutRadius(after, !hadTerrain, nullptr);
    const bool lastOpen = !a.empty() && a.back() != '\n' && a.back() != '\r';
    if (lastOpen && b.size() > a.size() && b.compare(0, a.size(), a) == 0) {
        const std::string_view rest = std::string_view(b).substr(a.size());
        if (rest == "\r\n" || rest == "\n" || rest == "\r") b.resize(a.size());
    }
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    return std::max(a.size(), b.size()) - prefix - suffix;
}

}  // namespace

std::size_t BytesChangedOutsideRadius(const std::string& before, const std::string& after) {
    const auto [markBefore, unitsBefore] = MarkAndUnits(before);
    const auto [markAfter, unitsAfter] = MarkAndUnits(after);
    return (markBefore == markAfter ? 0 : std::max(markBefore.size(), markAfter.size())) +
           ChangedOutsideRadius(unitsBefore, unitsAfter);
}

OptionChoices DrawChoices(std::mt19937& random) {
    const bool early = random() % 2;
    const bool statics = random() % 2;
    const bool lights = random() % 2;
    const bool lod85 = random() % 2;
    return Choose(early, statics, lights, lod85);
}

OptionChoices ChoiceDeck::Next(std::mt19937& random) {
    if (left_.empty()) {
        for (unsigned i = 0; i < 16; ++i) left_.push_back(i);
        for (std::size_t i = left_.size() - 1; i > 0; --i) std::swap(left_[i], left_[random() % (i + 1)]);
    }
    const unsigned c = left_.back();
    left_.pop_back();
    return Choose(c & 1, c & 2, c & 4, c & 8);
}

SceneryDraw DrawScenery(std::mt19937& random) {
    SceneryDraw draw;
    int copy = 0;
    for (std::string_view tableBase : TableBaseNames()) {
        SceneryPlanEntry e;
        e.base = std::string(tableBase);
        const auto roll = random() % 20;
        const std::string base = RandomCase(e.base, random);
        const std::string on = base + RandomCase(".bgl", random);
        const std::string off = base + RandomCase(".off", random);
        const bool active = random() % 2;
        const std::string name = active ? on : off;
        switch (roll) {
            case 0: e.fault = Fault::Missing; break;
            case 1:
                e.fault = Fault::Doubled;
                e.files = {{on, ContentOf(e.base) + " copy " + std::to_string(copy++)}, {off, ContentOf(e.base)}};
                break;
            case 2:
                e.fault = Fault::Held;
                e.files = {{name, ContentOf(e.base)}};
                e.held = name;
                break;
            case 3:
                e.fault = Fault::Shadowed;
                e.files = {{name, ContentOf(e.base)}};
                e.folder = active ? off : on;
                break;
            default: e.files = {{name, ContentOf(e.base)}};
        }
        if (e.fault != Fault::None) {
            ++draw.faults;
            draw.excused.insert(e.base);
        }
        draw.entries.push_back(std::move(e));
    }
    return draw;
}

ApplyFaults DrawApplyFaults(std::mt19937& random, bool cfgWritten) {
    static constexpr RegistryFault kRegistry[] = {RegistryFault::KeyMissing, RegistryFault::Season,
                                                  RegistryFault::Static, RegistryFault::Lights, RegistryFault::Lod85};
    static constexpr Race kRaces[] = {Race::AfterLoad, Race::AtStore, Race::Endless};
    ApplyFaults faults;
    // Each 1 in 24: most applies still run through and check every file.
    const auto roll = random() % 24;
    if (roll < std::size(kRegistry)) faults.registry = kRegistry[roll];
    const bool reachesCfg = faults.registry == RegistryFault::None || faults.registry == RegistryFault::Lod85;
    if (cfgWritten && reachesCfg) {
        const auto race = random() % 8;
        if (race < std::size(kRaces)) faults.race = kRaces[race];
    }
    return faults;
}

std::string RefusedValue(RegistryFault fault) {
    switch (fault) {
        case RegistryFault::Season: return "Season";
        case RegistryFault::Static: return "Static";
        case RegistryFault::Lights: return "Lights";
        case RegistryFault::Lod85: return "LOD85";
        case RegistryFault::None:
        case RegistryFault::KeyMissing: break;
    }
    return {};
}

CfgShape OtherProgramsCfg(int n) {
    const std::string head =
        "[Main]\r\nUser Objects=Airport, Ship\r\nSaved=" + std::to_string(n) + "\r\n\r\n[TERRAIN]\r\n";
    return {"written by another program meanwhile", head + "LOD_RADIUS=6.500000\r\nMESH_COMPLEXITY=100\r\n",
            head + "LOD_RADIUS={V}\r\nMESH_COMPLEXITY=100\r\n"};
}

std::shared_ptr<const OtherProgram> StartRace(Race race, RacingFileSystem& files,
                                              std::function<void(const std::string& bytes)> write) {
    auto other = std::make_shared<OtherProgram>();
    const auto act = [other, write](const std::string&) {
        other->last = OtherProgramsCfg(++other->writes);
        write(other->last.content);
    };
    const auto once = [other, act](const std::string& path) {
        if (!other->writes) act(path);
    };
    if (race == Race::AfterLoad) files.afterLoad = once;
    if (race == Race::AtStore) files.atStore = once;
    if (race == Race::Endless) files.afterLoad = act;
    return other;
}

Stop StopOf(RegistryFault registry, bool cfgFails) {
    switch (registry) {
        case RegistryFault::KeyMissing: return Stop::KeyMissing;
        case RegistryFault::Season: return Stop::Season;
        case RegistryFault::Static: return Stop::Static;
        case RegistryFault::Lights: return Stop::Lights;
        case RegistryFault::Lod85:
        case RegistryFault::None: break;
    }
    if (cfgFails) return Stop::Config;
    return registry == RegistryFault::Lod85 ? Stop::Lod85 : Stop::None;
}

std::optional<Cause> RefusalCause(const CfgShape& shape) {
    if (shape.refusal == Refusal::Never) return std::nullopt;
    switch (shape.setup) {
        case CfgSetup::ReadOnly:
        case CfgSetup::HiddenReadOnly: return Cause::ConfigReadOnly;
        case CfgSetup::HeldOpen: return Cause::ConfigInUse;
        case CfgSetup::Plain: break;
    }
    return shape.cause;  // a plain shape refused for its bytes names its own cause
}

StoredTexts StoredAfter(const StoredTexts& before, const std::vector<std::string>& log) {
    StoredTexts stored = before;
    for (const std::string& line : log) {
        const auto eq = line.find('=');
        if (line.rfind("write ", 0) == 0 && eq != std::string::npos)
            stored[line.substr(6, eq - 6)] = line.substr(eq + 1);
    }
    return stored;
}

ApplyExpectation ExpectApply(const OptionChoices& choices, const SceneryDraw& draw, Stop stop,
                             std::optional<Cause> cfgCause, const std::string& cfgPath,
                             const StoredTexts& storedBefore) {
    ApplyExpectation e;
    ApplyResult& r = e.result;
    const std::pair<const char*, const char*> written[] = {
        {"Season", choices[Radio::SeasonEarly] ? "early" : "late"},
        {"Static", choices[Radio::StaticActivated] ? "true" : "false"},
        {"Lights", choices[Radio::LightsOn] ? "true" : "false"},
        {"LOD85", choices[Radio::Lod85] ? "true" : "false"},
    };
    // How many of the four writes happen before the stop, and what the stop says.
    std::size_t writes = 4;
    const std::string writeFailed = "nach " + cfgPath + " kann nicht geschrieben werden";
    switch (stop) {
        case Stop::None: break;
        case Stop::KeyMissing:
        case Stop::Season:
            writes = 0;
            r.error = "Konnte Daten f\xC3\xBCr 'Season' nicht setzen";
            break;
        case Stop::Static:
            writes = 1;
            r.error = "Konnte Daten f\xC3\xBCr 'Static' nicht setzen";
            break;
        case Stop::Lights:
            writes = 2;
            r.error = "Konnte Daten f\xC3\xBCr 'Lights' nicht setzen";
            break;
        case Stop::Config:
            writes = 3;
            r.error = writeFailed;
            break;
        case Stop::Lod85:
            writes = 3;
            r.error = "Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen";
            break;
    }
    e.stored = storedBefore;
    for (std::size_t i = 0; i < writes; ++i) e.stored[written[i].first] = written[i].second;

    // Every rename is done once the lights phase ran; the files are checked once Lights is stored.
    if (stop == Stop::KeyMissing) e.files = FilesAfter::Untouched;
    if (stop == Stop::Season || stop == Stop::Static) e.files = FilesAfter::Unknown;
    const bool checked = stop == Stop::None || stop == Stop::Config || stop == Stop::Lod85;
    r.sceneryChecked = checked;
    bool heldProblem = false;
    if (checked) {
        for (const std::string_view base : TableBaseNames()) {
            const auto entry = std::find_if(draw.entries.begin(), draw.entries.end(),
                                            [&](const SceneryPlanEntry& x) { return EqualsNoCase(x.base, base); });
            if (entry == draw.entries.end() || entry->fault == Fault::None) continue;
            const std::string name(base);
            if (entry->fault == Fault::Missing) r.scenery.problems.push_back({name, FileState::Missing});
            if (entry->fault == Fault::Doubled) r.scenery.problems.push_back({name, FileState::Both});
            if (entry->fault != Fault::Held && entry->fault != Fault::Shadowed) continue;
            // Never renamed: it keeps the name it was given.
            const std::string& given = entry->files.at(0).first;
            const bool active = EqualsNoCase(std::string_view(given).substr(given.rfind('.')), ".bgl");
            if (TableActiveAfter(base, choices) == active) continue;
            r.scenery.problems.push_back({name, active ? FileState::StillActive : FileState::StillInactive});
            heldProblem = heldProblem || entry->fault == Fault::Held;
        }
    }
    // In the order of the enumeration, as the result keeps them.
    if (stop == Stop::KeyMissing) r.causes.push_back(Cause::SettingsKeyMissing);
    if (stop == Stop::Season || stop == Stop::Static || stop == Stop::Lights || stop == Stop::Lod85)
        r.causes.push_back(Cause::SettingsWriteFailed);
    if (heldProblem) r.causes.push_back(Cause::SceneryInUse);
    if (stop == Stop::Config && cfgCause) r.causes.push_back(*cfgCause);
    if (checked) {
        r.terrain = stop == Stop::Config ? TerrainOutcome::Failed : TerrainOutcome::Written;
        r.configPath = cfgPath;
    }
    return e;
}

namespace {

const char* NameOf(FileState state) {
    switch (state) {
        case FileState::Missing: return "missing";
        case FileState::Both: return "both";
        case FileState::StillActive: return "still active";
        case FileState::StillInactive: return "still inactive";
    }
    return "?";
}

const char* NameOf(Cause cause) {
    switch (cause) {
        case Cause::SettingsKeyMissing: return "settings key missing";
        case Cause::SettingsKeyDenied: return "settings key denied";
        case Cause::SettingsKeyFailed: return "settings key failed";
        case Cause::SettingsWriteFailed: return "settings write failed";
        case Cause::SceneryDenied: return "scenery denied";
        case Cause::SceneryInUse: return "scenery in use";
        case Cause::ConfigReadOnly: return "FSX.cfg read-only";
        case Cause::ConfigDenied: return "FSX.cfg denied";
        case Cause::ConfigInUse: return "FSX.cfg in use";
        case Cause::ConfigNotText: return "FSX.cfg not text";
        case Cause::ConfigDamaged: return "FSX.cfg damaged";
        case Cause::ConfigTooLarge: return "FSX.cfg too large";
        case Cause::ConfigFolderMissing: return "FSX.cfg folder missing";
        case Cause::ConfigOtherAccount: return "FSX.cfg folder missing for another account";
        case Cause::ConfigDriveMissing: return "FSX.cfg drive missing";
        case Cause::ConfigInvalidName: return "FSX.cfg name invalid";
        case Cause::ConfigFailed: return "FSX.cfg failed";
        case Cause::AppDataMissing: return "APPDATA missing";
    }
    return "?";
}

const char* NameOf(TerrainOutcome outcome) {
    switch (outcome) {
        case TerrainOutcome::NotForThisEdition: return "not for this edition";
        case TerrainOutcome::NotChosen: return "not chosen";
        case TerrainOutcome::Written: return "written";
        case TerrainOutcome::Failed: return "failed";
        case TerrainOutcome::UnknownEdition: return "unknown edition";
    }
    return "?";
}

std::string Text(bool b) { return b ? "yes" : "no"; }
std::string Text(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "none"; }
std::string Text(const std::vector<SceneryProblem>& problems) {
    std::string out;
    for (const SceneryProblem& p : problems) out += (out.empty() ? "" : ", ") + p.baseName + " " + NameOf(p.state);
    return "{" + out + "}";
}
std::string Text(const std::vector<Cause>& causes) {
    std::string out;
    for (Cause c : causes) out += (out.empty() ? "" : ", ") + std::string(NameOf(c));
    return "{" + out + "}";
}
std::string Text(const StoredTexts& stored) {
    std::string out;
    for (const auto& [name, text] : stored) out += (out.empty() ? "" : ", ") + name + "=" + text;
    return "{" + out + "}";
}

}  // namespace

std::string ResultDifference(const ApplyResult& a, const ApplyResult& e) {
    std::string out;
    const auto field = [&out](const char* name, bool differs, const std::string& actual, const std::string& expected) {
        if (differs) out += std::string(out.empty() ? "" : "; ") + name + " " + actual + ", expected " + expected;
    };
    field("cancelled", a.cancelled != e.cancelled, Text(a.cancelled), Text(e.cancelled));
    field("error", a.error != e.error, Text(a.error), Text(e.error));
    field("scenery checked", a.sceneryChecked != e.sceneryChecked, Text(a.sceneryChecked), Text(e.sceneryChecked));
    field("listing", a.scenery.listing != e.scenery.listing, std::to_string(static_cast<int>(a.scenery.listing)),
          std::to_string(static_cast<int>(e.scenery.listing)));
    field("problems", a.scenery.problems != e.scenery.problems, Text(a.scenery.problems), Text(e.scenery.problems));
    field("causes", a.causes != e.causes, Text(a.causes), Text(e.causes));
    field("terrain", a.terrain != e.terrain, NameOf(a.terrain), NameOf(e.terrain));
    field("FSX.cfg path", a.configPath != e.configPath, a.configPath, e.configPath);
    field("other user", a.otherUser != e.otherUser, Text(a.otherUser), Text(e.otherUser));
    return out;
}

void Tally::Note(const std::string& text) {
    if (notes.size() < 20) notes.push_back(text);
}

void Tally::Add(const Tally& o) {
    applies += o.applies;
    faults += o.faults;
    lost += o.lost;
    reportWrong += o.reportWrong;
    leftWrong += o.leftWrong;
    cfgOutside += o.cfgOutside;
    cfgUnexpected += o.cfgUnexpected;
    errorsWrong += o.errorsWrong;
    storedWrong += o.storedWrong;
    resultWrong += o.resultWrong;
    for (const std::string& n : o.notes) Note(n);
}

void CheckApply(const ApplyObservation& o, Tally& tally) {
    ++tally.applies;
    // Nothing lost or overwritten: the same contents, each as often as before.
    std::multiset<std::string> gone, made;
    for (const auto& entry : o.before) gone.insert(entry.second);
    for (const auto& entry : o.after) {
        const auto it = gone.find(entry.second);
        if (it != gone.end())
            gone.erase(it);
        else
            made.insert(entry.second);
    }
    if (const auto n = static_cast<long long>(gone.size() + made.size())) {
        tally.lost += n;
        tally.Note(o.where + ": " + std::to_string(n) + " file contents lost or made up");
    }

    // Which files are not as chosen, by name; second copies carry their own content on purpose.
    // Only an apply that ran to its end has a state to compare with.
    std::set<std::string> wrong;
    if (o.expected.files == FilesAfter::AsChosen) {
        for (std::string_view base : TableBaseNames()) {
            int active = 0, inactive = 0;
            for (const auto& [name, content] : o.after) {
                const auto dot = name.rfind('.');
                if (dot == std::string::npos || !EqualsNoCase(std::string_view(name).substr(0, dot), base)) continue;
                (EqualsNoCase(std::string_view(name).substr(dot), ".bgl") ? active : inactive)++;
            }
            const auto expected = TableActiveAfter(base, o.choices);
            if (active + inactive != 1 || (expected && *expected != (active == 1))) wrong.insert(std::string(base));
        }
        for (const std::string& base : wrong)
            if (!o.excused.count(base)) {
                ++tally.leftWrong;
                tally.Note(o.where + ": " + base + " not as chosen without a fault");
            }
    }
    if (o.expected.files == FilesAfter::Untouched && o.after != o.before) {
        std::set<std::string> changed;
        for (const auto& [name, content] : o.before)
            if (!o.after.count(name) || o.after.at(name) != content) changed.insert(name);
        for (const auto& [name, content] : o.after)
            if (!o.before.count(name)) changed.insert(name);
        tally.leftWrong += static_cast<long long>(changed.size());
        tally.Note(o.where + ": " + *changed.begin() + " changed by an apply that was to rename nothing");
    }

    const std::string error = o.result.error.value_or("");
    if (error != o.expectedError.value_or("")) {
        ++tally.errorsWrong;
        tally.Note(o.where + ": error \"" + error + "\", expected \"" + o.expectedError.value_or("") + "\"");
    }
    // After an error too, once every rename was done.
    if (o.result.sceneryChecked && o.expected.files == FilesAfter::AsChosen) {
        std::set<std::string> named;
        for (const SceneryProblem& p : o.result.scenery.problems) named.insert(p.baseName);
        for (const std::string& base : named)
            if (!wrong.count(base)) {
                ++tally.reportWrong;
                tally.Note(o.where + ": report names healthy " + base);
            }
        for (const std::string& base : wrong)
            if (!named.count(base)) {
                ++tally.reportWrong;
                tally.Note(o.where + ": report misses " + base);
            }
    }

    if (o.cfgChecked) {
        if (const auto n = BytesChangedOutsideRadius(o.cfgInput, o.cfgAfter)) {
            tally.cfgOutside += static_cast<long long>(n);
            tally.Note(o.where + ": " + std::to_string(n) + " FSX.cfg bytes changed outside LOD_RADIUS");
        }
        if (o.cfgAfter != o.cfgExpected) {
            ++tally.cfgUnexpected;
            tally.Note(o.where + ": FSX.cfg not as expected");
        }
    }

    if (o.storedAfter != o.expected.stored) {
        std::set<std::string> names;
        for (const auto& entry : o.storedAfter) names.insert(entry.first);
        for (const auto& entry : o.expected.stored) names.insert(entry.first);
        for (const std::string& name : names) {
            const auto a = o.storedAfter.find(name), e = o.expected.stored.find(name);
            const bool absent = a == o.storedAfter.end(), due = e != o.expected.stored.end();
            tally.storedWrong += absent ? due : !due || a->second != e->second;
        }
        tally.Note(o.where + ": stored " + Text(o.storedAfter) + ", expected " + Text(o.expected.stored));
    }
    if (const std::string difference = ResultDifference(o.result, o.expected.result); !difference.empty()) {
        ++tally.resultWrong;
        tally.Note(o.where + ": result " + difference);
    }
}

std::string TallyFields(const Tally& t) {
    std::ostringstream out;
    out << t.applies << '\t' << t.faults << '\t' << t.lost << '\t' << t.reportWrong << '\t' << t.leftWrong << '\t'
        << t.cfgOutside << '\t' << t.cfgUnexpected << '\t' << t.errorsWrong << '\t' << t.storedWrong << '\t'
        << t.resultWrong;
    return out.str();
}

int SoakExit(const Tally& tally, double seconds) {
    for (const std::string& note : tally.notes) std::fprintf(stderr, "%s\n", note.c_str());
    std::printf("%s\t%.1f\n", TallyFields(tally).c_str(), seconds);
    if (tally.faults == 0)
        std::fprintf(stderr, "no fault was injected in %lld applies: the soak tried nothing\n", tally.applies);
    return tally.Clean() && tally.faults > 0 ? 0 : 1;
}

SoakRound::SoakRound(const SceneryDraw& draw, const CfgShape& shape, std::string cfgPath)
    : draw_(draw), cfg_(shape), cfgNow_(shape.content), cfgPath_(std::move(cfgPath)) {}

ApplyFaults SoakRound::Plan(std::mt19937& random, ApplyObservation& o) {
    value_ = *RadiusText(o.choices);
    refused_ = RefusesWrite(cfg_, value_);
    faults_ = DrawApplyFaults(random, !refused_ && ExpectedCfg(cfg_, value_) != cfgNow_);
    const Stop stop = StopOf(faults_.registry, refused_ || faults_.race == Race::Endless);
    o.expected =
        ExpectApply(o.choices, draw_, stop, refused_ ? RefusalCause(cfg_) : Cause::ConfigInUse, cfgPath_, stored_);
    o.expectedError = o.expected.result.error;
    o.excused = draw_.excused;
    return faults_;
}

void SoakRound::Finish(const OtherProgram& other, ApplyObservation& o, Tally& tally) {
    const bool reached = o.expected.result.terrain != TerrainOutcome::NotForThisEdition;
    // The other program's bytes win; ours go on top of them unless it never stopped writing.
    if (other.writes) cfg_ = other.last;
    if (reached && !refused_ && faults_.race != Race::Endless)
        cfgNow_ = ExpectedCfg(cfg_, value_);
    else if (other.writes)
        cfgNow_ = cfg_.content;
    o.cfgChecked = true;
    o.cfgInput = cfg_.content;
    o.cfgExpected = cfgNow_;
    CheckApply(o, tally);
    stored_ = o.storedAfter;
}

MemoryInstallation::MemoryInstallation(const SceneryDraw& draw, const CfgShape& shape)
    : ctx(ContextFor("C:\\Z\\", "FSX", "C:\\AppData\\Microsoft\\FSX\\FSX.cfg")) {
    fs.folder = SceneryFolderOf(ctx.installFolder);
    for (const SceneryPlanEntry& e : draw.entries) {
        for (const auto& [name, content] : e.files) fs.files[name] = content;
        if (!e.held.empty()) fs.locked.insert(Lower(e.held));
        if (!e.folder.empty()) fs.folders.insert(Lower(e.folder));
    }
    if (shape.setup == CfgSetup::HeldOpen)
        fs.documents[ctx.simConfigPath] = {LoadStatus::Failed, shape.content, FileStatus::InUse};
    else
        fs.documents[ctx.simConfigPath] = {LoadStatus::Loaded, shape.content};
    if (shape.setup == CfgSetup::ReadOnly || shape.setup == CfgSetup::HiddenReadOnly) {
        fs.storeFails = true;
        fs.storeFailure = FileStatus::ReadOnly;
    }
}

std::shared_ptr<const OtherProgram> MemoryInstallation::Apply(const ApplyFaults& faults, const StoredTexts& stored,
                                                              ApplyObservation& o) {
    std::vector<std::string> log;
    FakeRegistries registries(log);
    if (faults.registry == RegistryFault::KeyMissing) registries.keys.clear();
    if (const std::string refused = RefusedValue(faults.registry); !refused.empty()) registries.failing = {refused};
    RacingFileSystem racing(fs);
    const auto other = StartRace(faults.race, racing, [this](const std::string& bytes) {
        fs.documents[ctx.simConfigPath] = {LoadStatus::Loaded, bytes};
    });
    RecordingMessages messages;
    FakeSystem system;
    ApplyServices services{registries, racing, messages, system};
    o.before = fs.files;
    o.result = RunApply(o.choices, ctx, services);
    o.after = fs.files;
    o.cfgAfter = fs.documents[ctx.simConfigPath].bytes;
    o.storedAfter = StoredAfter(stored, log);
    fs.log->clear();
    return other;
}

Tally RunMemorySoak(std::uint32_t seed, long long applies) {
    std::vector<const CfgShape*> shapes;
    for (const CfgShape& s : CfgShapes())
        if (s.content.size() < 4096) shapes.push_back(&s);
    std::mt19937 random(seed);
    Tally tally;
    for (long long round = 0; tally.applies < applies; ++round) {
        const SceneryDraw draw = DrawScenery(random);
        const CfgShape& shape = *shapes[random() % shapes.size()];
        tally.faults += draw.faults + (shape.refusal != Refusal::Never);
        MemoryInstallation inst(draw, shape);
        SoakRound state(draw, shape, inst.ctx.simConfigPath);
        for (int a = 0; a < 4 && tally.applies < applies; ++a) {
            ApplyObservation o;
            o.choices = DrawChoices(random);
            const ApplyFaults faults = state.Plan(random, o);
            tally.faults += faults.Count();
            const auto other = inst.Apply(faults, state.stored(), o);
            o.where = "seed " + std::to_string(seed) + " round " + std::to_string(round) + " apply " +
                      std::to_string(a) + " (" + shape.name + ")";
            state.Finish(*other, o, tally);
        }
    }
    return tally;
}

}  // namespace testenv
