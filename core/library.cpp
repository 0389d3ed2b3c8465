#include "library.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "errors.h"
#include "ini_sections.h"
#include "core/library/add_on_xml.h"
#include "core/library/folder_compare.h"
#include "text_util.h"
#include "utf.h"

namespace zorvanta {
namespace {

// What the places read so far say about the add-on's folder.
struct Tally {
    bool active = false;
    std::optional<std::pair<std::string, bool>> off;  // the first switched-off entry: title, package
    std::string unsure;                               // the first reason to say nothing
    std::vector<std::string> looked;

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
    const MarkedBytes marked = ByMark(bytes);
    if (marked.encoding == Encoding::Utf16) {
        std::optional<std::string> utf8 = Utf8FromUtf16Bytes(marked.text, marked.order);
        if (!utf8 || utf8->find('\0') != std::string::npos) return std::nullopt;
        return Text{std::move(*utf8), false};
    }
    if (marked.text.find('\0') != std::string_view::npos) return std::nullopt;  // UTF-16 without a mark, or zeroed
    return Text{std::string(marked.text), marked.encoding == Encoding::CodePage};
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
    ini::WalkSections(
        text,
        [&](std::string_view name) {
            if (!HasPrefix(name, prefix)) return ini::SectionStep::Skip;
            sections.list.push_back({name, {}, false});
            firstKeys.push_back(sections.keys.size());
            return ini::SectionStep::Enter;
        },
        [&](const ini::Parsed<char>& line) {
            if (!line.value) return true;
            const std::string_view value = ini::Unquoted(*line.value);
            const auto own = sections.keys.begin() + static_cast<std::ptrdiff_t>(firstKeys.back());
            const auto earlier = std::find_if(own, sections.keys.end(),
                                              [&](const KeyValue& kv) { return EqualsNoCase(kv.first, line.name); });
            if (earlier == sections.keys.end())
                sections.keys.emplace_back(line.name, value);
            else if (earlier->second != value)
                sections.list.back().doubtful = true;
            return true;
        });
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
    tally.looked.push_back(path);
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

// One package's scenery components against the folder. `state` is its switch in add-ons.cfg;
// nothing for a package only discovered in Documents, whose state the simulator asks the pilot.
void ScanPackage(LibraryFiles& files, const std::string& packageFolder, const std::optional<std::string_view>& state,
                 const std::string& listedTitle, const std::string& folder, Tally& tally) {
    const std::string xmlPath = packageFolder + "\\add-on.xml";
    const Read read = ReadLibraryFile(files, xmlPath, tally);
    if (read.status != LoadStatus::Loaded) return;  // a package without add-on.xml loads nothing
    const std::optional<AddOnPackage> package = ParseAddOnXml(read.text.utf8);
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

void ScanPackages(LibraryFiles& files, const Edition& library, const std::string& commonData,
                  const std::string& folder, Tally& tally) {
    std::vector<std::string> configs{commonData + "\\" + library.dataFolder + "\\add-ons.cfg"};
    const auto roaming = files.FolderOf(KnownFolder::RoamingAppData);
    if (!roaming) return tally.Unsure("no roaming application-data folder");
    configs.push_back(*roaming + "\\" + library.dataFolder + "\\add-ons.cfg");

    std::vector<ListedPackage> listed;
    for (const std::string& config : configs) {
        const Read read = ReadLibraryFile(files, config, tally);
        if (read.status != LoadStatus::Loaded) continue;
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
    if (!names->empty()) tally.looked.push_back(discovered);
    for (const std::string& name : *names) {
        const std::string packageFolder = discovered + "\\" + name;
        const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const ListedPackage& p) {
            return MatchFolder(packageFolder, p.path) != PathMatch::Different;
        });
        if (!isListed) ScanPackage(files, packageFolder, std::nullopt, "", folder, tally);
    }
}

std::optional<std::string> SimulatorRoot(const Edition& edition, RegistryFactory& registries) {
    if (edition.rootKeys.empty()) return std::nullopt;
    auto reg = registries.Create(KeyAccess::Read);
    for (const SimulatorRootKey& key : edition.rootKeys) {
        reg->SetRoot(key.root);
        if (!reg->OpenKey(key.path) || !reg->HasValue(key.value)) continue;
        try {
            const std::string root = reg->ReadString(key.value);
            if (IsAbsolutePath(root)) return root;
        } catch (const AppError&) {
        }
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
    const Edition* library = &EditionOf(ctx.simEdition);
    if (!library->dataFolder) return Silent("edition not recognised");
    if (!IsAbsolutePath(ctx.installFolder)) return Silent("add-on folder not absolute");
    const auto commonData = files.FolderOf(KnownFolder::CommonAppData);
    if (!commonData) return Silent("no common application-data folder");

    Tally tally;
    const std::string sceneryCfg = *commonData + "\\" + library->dataFolder + "\\scenery.cfg";
    const Read read = ReadLibraryFile(files, sceneryCfg, tally);
    if (read.status == LoadStatus::Missing) return Silent(sceneryCfg + ": missing");
    if (read.status == LoadStatus::Loaded)
        ScanSceneryCfg(read.text, sceneryCfg, ctx.installFolder, SimulatorRoot(*library, registries), tally);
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
    }
    return finding;
}

}  // namespace zorvanta
