#include "library.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "errors.h"
#include "ini.h"
#include "paths.h"
#include "text_util.h"
#include "utf.h"

namespace zorvanta {
namespace {

// Where each edition keeps its library. Only the boxed FSX names its folder in a registry key
// whose name is documented; for the others a relative area path is matched by its last names.
struct EditionLibrary {
    SimEdition edition;
    const char* dataFolder;      // under the common and the roaming application data
    const char* packagesFolder;  // under Documents, for editions that load add-on packages
    const char* rootKey;         // HKLM, 32-bit view, value SetupPath
};
constexpr EditionLibrary kLibraries[] = {
    {SimEdition::Fsx, "Microsoft\\FSX", nullptr, "\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0"},
    {SimEdition::FsxSteam, "Microsoft\\FSX-SE", nullptr, nullptr},
    {SimEdition::Prepar3dV2, "Lockheed Martin\\Prepar3D v2", nullptr, nullptr},
    {SimEdition::Prepar3dV3, "Lockheed Martin\\Prepar3D v3", "Prepar3D v3 Files\\add-ons", nullptr},
    {SimEdition::Prepar3dV4, "Lockheed Martin\\Prepar3D v4", "Prepar3D v4 Add-ons", nullptr},
};

// What the places read so far say about the add-on's folder.
struct Tally {
    bool active = false;
    std::optional<std::pair<std::string, bool>> off;  // the first switched-off entry: title, package
    std::string unsure;                               // the first reason to say nothing
    std::vector<std::string> looked;                  // library files
    std::size_t packagesRead = 0;                     // add-on.xml files

    void Unsure(const std::string& why) {
        if (unsure.empty()) unsure = why;
    }
    void Found(PathMatch match, const std::optional<std::string_view>& state, const std::string& title, bool package,
               const std::string& where) {
        if (match == PathMatch::Different) return;
        if (match == PathMatch::Unsure) return Unsure(where + ": a path that may name the folder");
        if (!state) return Unsure(where + ": no switch");
        if (EqualsNoCase(*state, std::string_view("TRUE")))
            active = true;
        else if (EqualsNoCase(*state, std::string_view("FALSE"))) {
            if (!off) off = std::make_pair(title, package);
        } else
            Unsure(where + ": a switch that is neither TRUE nor FALSE");
    }
};

struct Text {
    std::string utf8;
    bool eightBit = false;  // no mark: the code page's, so letters outside ASCII cannot be told
};

std::optional<Text> Decode(std::string_view bytes) {
    if (const Utf16Mark* mark = Utf16MarkOf(bytes)) {
        std::optional<std::string> utf8 = Utf8FromUtf16Bytes(bytes.substr(mark->bytes.size()), mark->order);
        if (!utf8 || utf8->find('\0') != std::string::npos) return std::nullopt;
        return Text{std::move(*utf8), false};
    }
    const bool utf8 = bytes.starts_with(kUtf8Mark);
    if (utf8) bytes.remove_prefix(kUtf8Mark.size());
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;  // UTF-16 without a mark, or zeroed
    return Text{std::string(bytes), !utf8};
}

// A path as the file gives it, compared with the folder; a code-page path outside ASCII is unsure.
PathMatch Match(const std::string& folder, const Text& text, std::string_view path,
                const std::optional<std::string>& base) {
    if (text.eightBit && !IsAscii(path)) return PathMatch::Unsure;
    return MatchFolder(folder, path, base ? std::optional<std::string_view>(*base) : std::nullopt);
}

bool HasPrefix(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && EqualsNoCase(name.substr(0, prefix.size()), prefix);
}

// The sections of an INI-shaped text whose names start with `prefix`, each key's first value;
// a key given twice with different values, or a section given twice, makes the section doubtful.
// Names and values point into the text, which a library of a thousand areas makes worth it.
using KeyValue = std::pair<std::string_view, std::string_view>;
struct Section {
    std::string_view name;
    std::span<const KeyValue> keys;
    bool doubtful = false;

    std::optional<std::string_view> Get(std::string_view key) const {
        for (const auto& [k, v] : keys)
            if (EqualsNoCase(k, key)) return v;
        return std::nullopt;
    }
};
struct Sections {
    std::vector<Section> list;
    std::vector<KeyValue> keys;  // of all sections, in order
};

// Any order that puts names equal but for letter case together; the length first is quick.
bool OrderNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

Sections SectionsOf(std::string_view text, std::string_view prefix) {
    Sections sections;
    std::vector<std::size_t> firstKeys;  // by section, into keys
    bool inside = false;
    while (!text.empty()) {
        const ini::Parsed<char> line = ini::Parse(ini::NextLine(text).text);
        if (line.kind == ini::LineKind::Section) {
            inside = HasPrefix(line.name, prefix);
            if (!inside) continue;
            sections.list.push_back({line.name, {}, false});
            firstKeys.push_back(sections.keys.size());
            continue;
        }
        if (!inside || line.kind != ini::LineKind::Key || !line.value) continue;
        const std::string_view value = ini::Unquoted(*line.value);
        const auto own = sections.keys.begin() + static_cast<std::ptrdiff_t>(firstKeys.back());
        const auto earlier = std::find_if(own, sections.keys.end(),
                                          [&](const KeyValue& kv) { return EqualsNoCase(kv.first, line.name); });
        if (earlier == sections.keys.end())
            sections.keys.emplace_back(line.name, value);
        else if (earlier->second != value)
            sections.list.back().doubtful = true;
    }
    for (std::size_t i = 0; i < sections.list.size(); ++i) {
        const std::size_t end = i + 1 < firstKeys.size() ? firstKeys[i + 1] : sections.keys.size();
        sections.list[i].keys = std::span<const KeyValue>(sections.keys).subspan(firstKeys[i], end - firstKeys[i]);
    }
    // The same name twice, in any letter case: every section of that name is doubtful.
    std::vector<Section*> byName;
    for (Section& s : sections.list) byName.push_back(&s);
    std::sort(byName.begin(), byName.end(), [](const Section* a, const Section* b) { return OrderNoCase(a->name, b->name); });
    for (std::size_t i = 1; i < byName.size(); ++i)
        if (EqualsNoCase(byName[i - 1]->name, byName[i]->name)) byName[i - 1]->doubtful = byName[i]->doubtful = true;
    return sections;
}

// A library file read whole, or the reason it could not be; Missing files are nothing to read.
struct Read {
    LoadStatus status = LoadStatus::Failed;
    Text text;
};

Read ReadLibraryFile(LibraryFiles& files, const std::string& path, Tally& tally) {
    const LoadedFile file = files.ReadShared(path, kMaxLibraryBytes);
    if (file.status == LoadStatus::Missing) return {LoadStatus::Missing, {}};
    if (file.status != LoadStatus::Loaded) {
        tally.Unsure(path + (file.cause == FileStatus::TooLarge ? ": too large" : ": unreadable"));
        return {};
    }
    const std::optional<Text> text = Decode(file.bytes);
    if (!text) {
        tally.Unsure(path + ": damaged");
        return {};
    }
    return {LoadStatus::Loaded, *text};
}

void ScanSceneryCfg(const Text& text, const std::string& path, const std::string& folder,
                    const std::optional<std::string>& root, Tally& tally) {
    const Sections areas = SectionsOf(text.utf8, "Area.");
    if (areas.list.empty()) return tally.Unsure(path + ": no areas");
    for (const Section& area : areas.list) {
        const auto local = area.Get("Local");
        if (!local) continue;
        PathMatch match = Match(folder, text, *local, root);
        // Most areas are other scenery: no title or place text is built for them.
        if (match == PathMatch::Different) continue;
        if (match == PathMatch::Same && area.doubtful) match = PathMatch::Unsure;
        const auto title = area.Get("Title");
        tally.Found(match, area.Get("Active"), std::string(title && !title->empty() ? *title : *local), false,
                    path + " [" + std::string(area.name) + "]");
    }
}

// The text of the first <name> element in `xml`, entities resolved; nothing when absent or when
// it holds markup or an entity this reading does not know.
std::optional<std::string> ElementText(std::string_view xml, std::string_view name, bool& bad) {
    const std::string open = "<" + std::string(name) + ">", close = "</" + std::string(name) + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = xml.find(close, start);
    if (end == std::string_view::npos) return bad = true, std::nullopt;
    const std::string_view raw = ini::Trim(xml.substr(start + open.size(), end - start - open.size()));
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '<') return bad = true, std::nullopt;
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const auto known = std::find_if(std::begin(kEntities), std::end(kEntities),
                                        [&](const auto& e) { return raw.substr(i).starts_with(e.first); });
        if (known == std::end(kEntities)) return bad = true, std::nullopt;
        text += known->second;
        i += known->first.size() - 1;
    }
    return text;
}

struct Package {
    std::string name;
    std::vector<std::string> sceneryPaths;
};

// The scenery components of an add-on.xml; nothing for a shape this reading does not know.
std::optional<Package> ParseAddOnXml(std::string xml) {
    for (std::size_t at; (at = xml.find("<!--")) != std::string::npos;) {
        const std::size_t end = xml.find("-->", at + 4);
        if (end == std::string::npos) return std::nullopt;
        xml.erase(at, end + 3 - at);
    }
    if (xml.find("<![CDATA[") != std::string::npos || xml.find("<SimBase.Document") == std::string::npos)
        return std::nullopt;
    Package package;
    bool bad = false;
    package.name = ElementText(xml, "AddOn.Name", bad).value_or("");
    const std::string open = "<AddOn.Component>", close = "</AddOn.Component>";
    for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos;) {
        const std::size_t end = xml.find(close, at);
        if (end == std::string::npos) return std::nullopt;
        const std::string_view component = std::string_view(xml).substr(at, end - at);
        const auto category = ElementText(component, "Category", bad);
        const auto path = ElementText(component, "Path", bad);
        if (category && path && EqualsNoCase(std::string_view(*category), std::string_view("Scenery")))
            package.sceneryPaths.push_back(*path);
        at = end;
    }
    if (bad || xml.find("<AddOn.Component ") != std::string::npos) return std::nullopt;
    return package;
}

// One package's scenery components against the folder. `state` is its switch in add-ons.cfg;
// nothing for a package only discovered in Documents, whose state the simulator asks the pilot.
void ScanPackage(LibraryFiles& files, const std::string& packageFolder, const std::optional<std::string_view>& state,
                 const std::string& listedTitle, const std::string& folder, Tally& tally) {
    const std::string xmlPath = packageFolder + "\\add-on.xml";
    const Read read = ReadLibraryFile(files, xmlPath, tally);
    if (read.status != LoadStatus::Loaded) return;  // a package without add-on.xml loads nothing
    ++tally.packagesRead;
    const std::optional<Package> package = ParseAddOnXml(read.text.utf8);
    if (!package) return tally.Unsure(xmlPath + ": not read");
    for (const std::string& path : package->sceneryPaths) {
        const PathMatch match = Match(folder, read.text, path, packageFolder);
        if (match != PathMatch::Different && !state) return tally.Unsure(xmlPath + ": discovered, not listed");
        tally.Found(match, state, listedTitle.empty() ? package->name : listedTitle, true, xmlPath);
    }
}

struct ListedPackage {
    std::string path;
    std::optional<std::string> state;
    std::string title;
};

void ScanPackages(LibraryFiles& files, const EditionLibrary& library, const std::string& commonData,
                  const std::string& folder, Tally& tally) {
    std::vector<std::string> configs{commonData + "\\" + library.dataFolder + "\\add-ons.cfg"};
    const auto roaming = files.FolderOf(KnownFolder::RoamingAppData);
    if (!roaming) return tally.Unsure("no roaming application-data folder");
    configs.push_back(*roaming + "\\" + library.dataFolder + "\\add-ons.cfg");

    std::vector<ListedPackage> listed;
    for (const std::string& config : configs) {
        const Read read = ReadLibraryFile(files, config, tally);
        if (read.status != LoadStatus::Loaded) continue;
        tally.looked.push_back(config);
        if (!SectionsOf(read.text.utf8, "DiscoveryPath.").list.empty()) tally.Unsure(config + ": discovery paths");
        const Sections packages = SectionsOf(read.text.utf8, "Package.");
        for (const Section& s : packages.list) {
            const auto path = s.Get("PATH");
            if (!path) continue;
            if (s.doubtful || !IsAbsolutePath(*path) || (read.text.eightBit && !IsAscii(*path))) {
                tally.Unsure(config + " [" + std::string(s.name) + "]: a package path this tool cannot follow");
                continue;
            }
            const auto state = s.Get("ACTIVE");
            listed.push_back({std::string(*path), state ? std::optional<std::string>(*state) : std::nullopt,
                              std::string(s.Get("TITLE").value_or(""))});
        }
    }
    for (const ListedPackage& p : listed) {
        // Without a switch the package is treated like a discovered one: its state is not known.
        const std::string_view unknown = "?";
        ScanPackage(files, p.path, p.state ? std::optional<std::string_view>(*p.state) : unknown, p.title, folder,
                    tally);
    }

    const auto documents = files.FolderOf(KnownFolder::Documents);
    if (!documents) return tally.Unsure("no Documents folder");
    const std::string discovered = *documents + "\\" + library.packagesFolder;
    const auto names = files.ListFolders(discovered);
    if (!names) return tally.Unsure(discovered + ": cannot be listed");
    for (const std::string& name : *names) {
        const std::string packageFolder = discovered + "\\" + name;
        const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const ListedPackage& p) {
            return MatchFolder(packageFolder, p.path) != PathMatch::Different;
        });
        if (!isListed) ScanPackage(files, packageFolder, std::nullopt, "", folder, tally);
    }
}

std::optional<std::string> SimulatorRoot(const EditionLibrary& library, RegistryFactory& registries) {
    if (!library.rootKey) return std::nullopt;
    auto reg = registries.Create(KeyAccess::Read);
    reg->SetRoot(RootKey::LocalMachine);
    if (!reg->OpenKey(library.rootKey) || !reg->HasValue("SetupPath")) return std::nullopt;
    try {
        const std::string root = reg->ReadString("SetupPath");
        if (IsAbsolutePath(root)) return root;
    } catch (const AppError&) {
    }
    return std::nullopt;
}

LibraryFinding Silent(const std::string& why) {
    LibraryFinding finding;
    finding.why = why;
    return finding;
}

}  // namespace

LibraryFinding CheckLibrary(const InstallContext& ctx, LibraryFiles& files, RegistryFactory& registries) {
    const auto library = std::find_if(std::begin(kLibraries), std::end(kLibraries),
                                      [&](const EditionLibrary& l) { return l.edition == ctx.simEdition; });
    if (library == std::end(kLibraries)) return Silent("edition not recognised");
    if (!IsAbsolutePath(ctx.installFolder)) return Silent("add-on folder not absolute");
    const auto commonData = files.FolderOf(KnownFolder::CommonAppData);
    if (!commonData) return Silent("no common application-data folder");

    Tally tally;
    const std::string sceneryCfg = *commonData + "\\" + library->dataFolder + "\\scenery.cfg";
    const Read read = ReadLibraryFile(files, sceneryCfg, tally);
    if (read.status == LoadStatus::Missing) return Silent(sceneryCfg + ": missing");
    if (read.status == LoadStatus::Loaded) {
        tally.looked.push_back(sceneryCfg);
        ScanSceneryCfg(read.text, sceneryCfg, ctx.installFolder, SimulatorRoot(*library, registries), tally);
    }
    if (library->packagesFolder && !tally.active) ScanPackages(files, *library, *commonData, ctx.installFolder, tally);

    LibraryFinding finding;
    if (tally.active)
        finding.verdict = LibraryVerdict::Active;
    else if (!tally.unsure.empty())
        return Silent(tally.unsure);
    else if (tally.off) {
        finding.verdict = LibraryVerdict::SwitchedOff;
        finding.title = tally.off->first;
        finding.package = tally.off->second;
    } else {
        finding.verdict = LibraryVerdict::Missing;
        finding.looked = tally.looked;
        finding.packagesRead = tally.packagesRead;
    }
    return finding;
}

}  // namespace zorvanta
