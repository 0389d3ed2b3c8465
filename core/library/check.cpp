#include "core/library/check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "core/errors.h"
#include "core/library/add_on_xml.h"
#include "core/library/add_ons_cfg.h"
#include "core/library/file_text.h"
#include "core/library/folder_compare.h"
#include "core/library/scenery_cfg.h"
#include "core/text_util.h"

namespace zorvanta {
namespace {

// An entry whose text names another folder, which may still be the add-on's by another path.
struct Other {
    std::string folder;  // the full path it names
    std::optional<std::string> state;
    std::string title;
    bool package = false;
    bool doubtful = false;
    std::string where;
};

// What the places read so far say about the add-on's folder.
struct Tally {
    bool active = false;
    std::optional<std::pair<std::string, bool>> off;  // the first switched-off entry: title, package
    std::string unsure;                               // the first reason to say nothing
    std::vector<std::string> looked;                  // library files
    std::size_t packagesRead = 0;                     // add-on.xml files
    std::vector<Other> others;                        // asked of the file system only where the verdict hangs on them
    // A relative path taken for the folder by its last names alone, which the simulator's folder,
    // had it been known, could contradict.
    bool tailMatched = false;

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

// A path as the file gives it, compared with the folder; letters outside ASCII that the file
// cannot say for sure make it unsure.
PathMatch Match(const std::string& folder, const LibraryText& text, std::string_view path,
                const std::optional<std::string>& base) {
    if (text.unsureLetters && !IsAscii(path)) return PathMatch::Unsure;
    return MatchFolder(folder, path, base ? std::optional<std::string_view>(*base) : std::nullopt);
}

// A library file read whole, or the reason it could not be; Missing files are nothing to read.
struct Read {
    LoadStatus status = LoadStatus::Failed;
    LibraryText text;
};

// scenery.cfg and add-ons.cfg are INI text, add-on.xml is XML: each has its own rule for bytes
// without a mark.
enum class FileKind { Ini, Xml };

Read ReadLibraryFile(LibraryFiles& files, const std::string& path, FileKind kind, Tally& tally) {
    const LoadedFile file = files.ReadShared(path, kMaxLibraryBytes);
    if (file.status == LoadStatus::Missing) return {LoadStatus::Missing, {}};
    if (file.status != LoadStatus::Loaded) {
        tally.Unsure(path + (file.cause == FileStatus::TooLarge ? ": too large" : ": unreadable"));
        return {};
    }
    const std::optional<LibraryText> text =
        kind == FileKind::Xml
            ? XmlTextOf(file.bytes)
            : IniTextOf(file.bytes, [&](std::string_view bytes) { return files.FromCodePage(bytes); });
    if (!text) {
        tally.Unsure(path + ": damaged");
        return {};
    }
    return {LoadStatus::Loaded, *text};
}

void ScanSceneryCfg(const LibraryText& text, const std::string& path, const std::string& folder,
                    const std::optional<std::string>& root, Tally& tally) {
    const auto areas = SceneryAreasOf(text.utf8);
    if (!areas) return tally.Unsure(path + ": no areas");
    for (const SceneryArea& area : *areas) {
        PathMatch match = Match(folder, text, area.local, root);
        if (!root && match != PathMatch::Different && !IsAbsolutePath(area.local)) tally.tailMatched = true;
        std::optional<std::string> other;
        if (match == PathMatch::Different) {
            other = FolderNamed(area.local, root ? std::optional<std::string_view>(*root) : std::nullopt);
            if (!other) continue;  // its last names differ: no folder to ask about
        }
        if (match == PathMatch::Same && area.doubtful) match = PathMatch::Unsure;
        const std::string_view title = area.title && !area.title->empty() ? *area.title : area.local;
        std::string where = path + " [" + std::string(area.section) + "]";
        if (other) {
            tally.others.push_back({std::move(*other),
                                    area.active ? std::optional<std::string>(*area.active) : std::nullopt,
                                    std::string(title), false, area.doubtful, std::move(where)});
            continue;
        }
        tally.Found(match, area.active, std::string(title), false, where);
    }
}

// One package's scenery components against the folder. `state` is its switch in add-ons.cfg;
// nothing for a package only discovered in Documents, whose state the simulator asks the pilot.
void ScanPackage(LibraryFiles& files, const std::string& packageFolder, const std::optional<std::string_view>& state,
                 const std::string& listedTitle, const std::string& folder, Tally& tally) {
    const std::string xmlPath = packageFolder + "\\add-on.xml";
    const Read read = ReadLibraryFile(files, xmlPath, FileKind::Xml, tally);
    if (read.status != LoadStatus::Loaded) return;  // a package without add-on.xml loads nothing
    ++tally.packagesRead;
    const std::optional<AddOnPackage> package = ParseAddOnXml(read.text.utf8);
    if (!package) return tally.Unsure(xmlPath + ": not read");
    // A name whose letters cannot be told for sure would show garbled: the package's folder instead.
    const bool nameSure = !read.text.unsureLetters || IsAscii(package->name);
    const std::string title = !listedTitle.empty() ? listedTitle : nameSure ? package->name : packageFolder;
    for (const std::string& path : package->sceneryPaths) {
        const PathMatch match = Match(folder, read.text, path, packageFolder);
        if (match == PathMatch::Different) {
            if (auto other = FolderNamed(path, packageFolder))
                tally.others.push_back({std::move(*other), state ? std::optional<std::string>(*state) : std::nullopt,
                                        title, true, false, xmlPath});
            continue;
        }
        if (!state) return tally.Unsure(xmlPath + ": discovered, not listed");
        tally.Found(match, state, title, true, xmlPath);
    }
}

// A package an add-ons.cfg lists, as read from it.
struct Listed {
    std::string path;
    std::optional<std::string> state;
    std::string title;
};

void ScanPackages(LibraryFiles& files, const Edition& library, const std::string& commonData, const std::string& folder,
                  RunAs runAs, Tally& tally) {
    std::vector<std::string> configs{commonData + "\\" + library.dataFolder + "\\add-ons.cfg"};
    const bool own = runAs == RunAs::SignedInUser;
    if (own) {
        const auto roaming = files.FolderOf(KnownFolder::RoamingAppData);
        if (!roaming) return tally.Unsure("no roaming application-data folder");
        configs.push_back(*roaming + "\\" + library.dataFolder + "\\add-ons.cfg");
    }

    std::vector<Listed> listed;
    for (const std::string& config : configs) {
        const Read read = ReadLibraryFile(files, config, FileKind::Ini, tally);
        if (read.status != LoadStatus::Loaded) continue;
        tally.looked.push_back(config);
        const AddOnsCfg cfg = AddOnsCfgOf(read.text.utf8);
        if (cfg.discoveryPaths) tally.Unsure(config + ": discovery paths");
        for (const ListedPackage& p : cfg.packages) {
            if (p.doubtful || !IsAbsolutePath(p.path) || (read.text.unsureLetters && !IsAscii(p.path))) {
                tally.Unsure(config + " [" + std::string(p.section) + "]: a package path this tool cannot follow");
                continue;
            }
            listed.push_back({std::string(p.path), p.active ? std::optional<std::string>(*p.active) : std::nullopt,
                              std::string(p.title.value_or(""))});
        }
    }
    for (const Listed& p : listed) {
        // Without a switch the package is treated like a discovered one: its state is not known.
        const std::string_view unknown = "?";
        ScanPackage(files, p.path, p.state ? std::optional<std::string_view>(*p.state) : unknown, p.title, folder,
                    tally);
    }

    if (!own) return;
    const auto documents = files.FolderOf(KnownFolder::Documents);
    if (!documents) return tally.Unsure("no Documents folder");
    const std::string discovered = *documents + "\\" + library.packagesFolder;
    const auto names = files.ListFolders(discovered);
    if (!names) return tally.Unsure(discovered + ": cannot be listed");
    for (const std::string& name : *names) {
        const std::string packageFolder = discovered + "\\" + name;
        const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const Listed& p) {
            return MatchFolder(packageFolder, p.path) != PathMatch::Different;
        });
        if (!isListed) ScanPackage(files, packageFolder, std::nullopt, "", folder, tally);
    }
}

// The simulator's folder from the first of the edition's keys that names one. As another account
// the keys under HKCU are not that account's to read: `userKeySkipped` says one was passed over
// before the folder was found (or none was), so that a relative path matched by its last names may
// name another folder than the pilot's simulator would.
std::optional<std::string> SimulatorRoot(const Edition& edition, RegistryFactory& registries, RunAs runAs,
                                         bool& userKeySkipped) {
    userKeySkipped = false;
    if (edition.rootKeys.empty()) return std::nullopt;
    auto reg = registries.Create(KeyAccess::Read);
    for (const SimulatorRootKey& key : edition.rootKeys) {
        if (key.root == RootKey::CurrentUser && runAs == RunAs::OtherAccount) {
            userKeySkipped = true;
            continue;
        }
        reg->SetRoot(key.root);
        reg->SetView(key.view);
        if (!reg->OpenKey(key.path) || !reg->HasValue(key.value)) continue;
        try {
            const std::string root = reg->ReadString(key.value);
            if (IsAbsolutePath(root)) return root;
        } catch (const AppError&) {
        }
    }
    return std::nullopt;
}

// Where the texts leave the folder missing or switched off, an entry naming another folder may
// still name it by another path. Entries that could not change the verdict are not asked.
void AskFileSystem(LibraryFiles& files, const std::string& folder, Tally& tally) {
    FolderIdentity identity(files, folder);
    for (const Other& other : tally.others) {
        if (tally.active || !tally.unsure.empty()) return;
        if (tally.off && other.state && EqualsNoCase(*other.state, std::string_view("FALSE"))) continue;
        std::string why;
        PathMatch match = identity.Match(other.folder, why);
        if (match == PathMatch::Unsure) return tally.Unsure(other.where + ": " + other.folder + " " + why);
        if (match == PathMatch::Same && other.doubtful) match = PathMatch::Unsure;
        tally.Found(match, other.state, other.title, other.package, other.where);
    }
}

LibraryFinding Silent(const std::string& why) {
    LibraryFinding finding;
    finding.why = why;
    return finding;
}

}  // namespace

LibraryFinding CheckLibrary(const InstallContext& ctx, LibraryFiles& files, RegistryFactory& registries, RunAs runAs) {
    const Edition* library = &EditionOf(ctx.simEdition);
    if (!library->dataFolder) return Silent("edition not recognised");
    if (!IsAbsolutePath(ctx.installFolder)) return Silent("add-on folder not absolute");
    const auto commonData = files.FolderOf(KnownFolder::CommonAppData);
    if (!commonData) return Silent("no common application-data folder");

    Tally tally;
    const std::string sceneryCfg = *commonData + "\\" + library->dataFolder + "\\scenery.cfg";
    const Read read = ReadLibraryFile(files, sceneryCfg, FileKind::Ini, tally);
    if (read.status == LoadStatus::Missing) return Silent(sceneryCfg + ": missing");
    bool userKeySkipped = false;
    if (read.status == LoadStatus::Loaded) {
        tally.looked.push_back(sceneryCfg);
        const auto root = SimulatorRoot(*library, registries, runAs, userKeySkipped);
        ScanSceneryCfg(read.text, sceneryCfg, ctx.installFolder, root, tally);
    }
    if (library->packagesFolder && !tally.active)
        ScanPackages(files, *library, *commonData, ctx.installFolder, runAs, tally);
    if (!tally.active && tally.unsure.empty()) AskFileSystem(files, ctx.installFolder, tally);

    LibraryFinding finding;
    if (tally.active) finding.verdict = LibraryVerdict::Active;
    // Whether the pilot's own files or HKCU would say otherwise only they could tell.
    else if (runAs == RunAs::OtherAccount && (library->packagesFolder || (userKeySkipped && tally.tailMatched)))
        return Silent("another account: the signed-in user's own library files are not read");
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
