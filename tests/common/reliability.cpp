#include "common/reliability.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>

#include "common/doubles.h"
#include "common/net_effect_table.h"
#include "core/plan.h"
#include "core/text_util.h"

namespace testenv {

using namespace zorvanta;

namespace {

std::string Utf16(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string BigFile() {
    std::string big;
    for (int i = 0; big.size() < (1 << 20); ++i) big += "[S" + std::to_string(i) + "]\r\nKey=" + std::string(60, 'x') + "\r\n";
    return big;
}

std::vector<CfgShape> MakeShapes() {
    const std::string big = BigFile();
    const std::string utf16 = Utf16("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
    return {
        {"LF only", "[A]\nx=1\n\n[TERRAIN]\nLOD_RADIUS=4.500000\nMESH=1\n",
         "[A]\nx=1\n\n[TERRAIN]\nLOD_RADIUS={V}\nMESH=1\n"},
        {"CRLF, key added after the section's last non-blank line", "[TERRAIN]\r\nMESH=1\r\n\r\n[B]\r\ny = 2\r\n",
         "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS={V}\r\n\r\n[B]\r\ny = 2\r\n"},
        {"no trailing newline, section added at the end", "[A]\r\nx=1", "[A]\r\nx=1\r\n[TERRAIN]\r\nLOD_RADIUS={V}\r\n"},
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
        {"UTF-16 with byte-order mark", "\xFF\xFE" + utf16, "\xFF\xFE" + utf16, CfgSetup::Plain, Refusal::Always,
         Cause::ConfigNotText},
        {"UTF-16 without byte-order mark", utf16, utf16, CfgSetup::Plain, Refusal::Always, Cause::ConfigNotText},
        // The mark alone holds no NUL byte: only the mark tells that it is no 8-bit text.
        {"empty UTF-16 LE file", "\xFF\xFE", "\xFF\xFE", CfgSetup::Plain, Refusal::Always, Cause::ConfigNotText},
        {"empty UTF-16 BE file", "\xFE\xFF", "\xFE\xFF", CfgSetup::Plain, Refusal::Always, Cause::ConfigNotText},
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

// A line's text and ending; CR, LF and CRLF each end a line.
struct TextLine {
    std::string_view text, ending;
};

std::vector<TextLine> SplitAnyEnding(std::string_view s) {
    std::vector<TextLine> lines;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t end = s.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back({s.substr(pos), {}});
            break;
        }
        const std::size_t len = s.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({s.substr(pos, end - pos), s.substr(end, len)});
        pos = end + len;
    }
    return lines;
}

std::optional<std::string_view> HeaderName(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty() || text.front() != '[') return std::nullopt;
    const auto close = text.find(']');
    return TrimBlanks(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The file without LOD_RADIUS lines of TERRAIN sections (and without TERRAIN headers when asked).
std::string WithoutRadius(std::string_view s, bool dropTerrainHeaders, bool* hasTerrain) {
    std::string out;
    std::size_t bom = s.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    out += s.substr(0, bom);
    bool inTerrain = false;
    for (const TextLine& line : SplitAnyEnding(s.substr(bom))) {
        if (const auto name = HeaderName(line.text)) {
            inTerrain = EqualsNoCase(*name, "TERRAIN");
            if (inTerrain && hasTerrain) *hasTerrain = true;
            if (inTerrain && dropTerrainHeaders) continue;
        } else if (inTerrain) {
            const auto eq = line.text.find('=');
            if (EqualsNoCase(TrimBlanks(line.text.substr(0, eq)), "LOD_RADIUS")) continue;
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
        if (flip && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (flip && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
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

std::string TestNameOf(const ShapeAndValue& row) {
    return TestNameOf(std::get<0>(row)) + "_" + std::get<1>(row).name;
}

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
    for (std::size_t at = out.find("{V}"); at != std::string::npos; at = out.find("{V}", at + value.size()))
        out.replace(at, 3, value);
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

std::size_t BytesChangedOutsideRadius(const std::string& before, const std::string& after) {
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
    for (const std::string& n : o.notes) Note(n);
}

void CheckApply(const ApplyObservation& o, Tally& tally) {
    ++tally.applies;
    // Nothing lost or overwritten: the same contents, each as often as before.
    std::multiset<std::string> gone, made;
    for (const auto& entry : o.before) gone.insert(entry.second);
    for (const auto& entry : o.after) {
        const auto it = gone.find(entry.second);
        if (it != gone.end()) gone.erase(it);
        else made.insert(entry.second);
    }
    if (const auto n = static_cast<long long>(gone.size() + made.size())) {
        tally.lost += n;
        tally.Note(o.where + ": " + std::to_string(n) + " file contents lost or made up");
    }

    // Which files are not as chosen, by name; second copies carry their own content on purpose.
    std::set<std::string> wrong;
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

    const std::string error = o.result.error.value_or("");
    if (error != o.expectedError.value_or("")) {
        ++tally.errorsWrong;
        tally.Note(o.where + ": error \"" + error + "\", expected \"" + o.expectedError.value_or("") + "\"");
    }
    if (!o.result.error) {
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
}

std::string TallyFields(const Tally& t) {
    std::ostringstream out;
    out << t.applies << '\t' << t.faults << '\t' << t.lost << '\t' << t.reportWrong << '\t' << t.leftWrong << '\t'
        << t.cfgOutside << '\t' << t.cfgUnexpected << '\t' << t.errorsWrong;
    return out.str();
}

Tally RunMemorySoak(std::uint32_t seed, long long applies) {
    std::vector<const CfgShape*> shapes;
    for (const CfgShape& s : CfgShapes())
        if (s.content.size() < 4096) shapes.push_back(&s);
    std::mt19937 random(seed);
    Tally tally;
    const std::string cfgPath = "C:\\AppData\\Microsoft\\FSX\\FSX.cfg";
    const InstallContext ctx = ContextFor("C:\\Z\\", "FSX", cfgPath);
    for (long long round = 0; tally.applies < applies; ++round) {
        MemoryFileSystem fs;
        fs.folder = SceneryFolderOf(ctx.installFolder);
        const SceneryDraw draw = DrawScenery(random);
        for (const SceneryPlanEntry& e : draw.entries) {
            for (const auto& [name, content] : e.files) fs.files[name] = content;
            if (!e.held.empty()) fs.locked.insert(Lower(e.held));
            if (!e.folder.empty()) fs.folders.insert(Lower(e.folder));
        }
        const CfgShape& shape = *shapes[random() % shapes.size()];
        const bool cfgFault = shape.refusal != Refusal::Never;
        tally.faults += draw.faults + cfgFault;
        if (shape.setup == CfgSetup::HeldOpen) fs.documents[cfgPath] = {LoadStatus::Failed, shape.content, FileStatus::InUse};
        else fs.documents[cfgPath] = {LoadStatus::Loaded, shape.content};
        if (shape.setup == CfgSetup::ReadOnly || shape.setup == CfgSetup::HiddenReadOnly) {
            fs.storeFails = true;
            fs.storeFailure = FileStatus::ReadOnly;
        }
        std::string cfgExpected = shape.content;
        for (int a = 0; a < 4 && tally.applies < applies; ++a) {
            std::vector<std::string> log;
            FakeRegistries registries(log);
            RecordingMessages messages;
            FakeSystem system;
            ApplyServices services{registries, fs, messages, system};
            ApplyObservation o;
            o.choices = DrawChoices(random);
            o.before = fs.files;
            o.excused = draw.excused;
            o.result = RunApply(o.choices, ctx, services);
            o.after = fs.files;
            const std::string value = *RadiusText(o.choices);
            if (RefusesWrite(shape, value)) o.expectedError = texts::CannotWriteFile(cfgPath);
            else cfgExpected = ExpectedCfg(shape, value);
            o.cfgChecked = true;
            o.cfgInput = shape.content;
            o.cfgExpected = cfgExpected;
            o.cfgAfter = fs.documents[cfgPath].bytes;
            o.where = "seed " + std::to_string(seed) + " round " + std::to_string(round) + " apply " +
                      std::to_string(a) + " (" + shape.name + ")";
            fs.log->clear();
            CheckApply(o, tally);
        }
    }
    return tally;
}

}  // namespace testenv
