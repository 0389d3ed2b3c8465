// The read-only look at the simulator's scenery library: the path compare, the shapes of
// scenery.cfg, add-ons.cfg and add-on.xml, and the advice the report gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/box_texts.h"
#include "common/doubles.h"
#include "common/net_effect_table.h"
#include "common/utf16_text.h"
#include "core/apply.h"
#include "core/library/check.h"
#include "core/library/folder_compare.h"
#include "core/plan.h"
#include "core/report.h"
#include "core/show_step.h"

using namespace zorvanta;

namespace {

// The simulator's files in memory, by full path as core builds it.
class MemoryLibrary final : public LibraryFiles {
public:
    // Looked up by the exact text of the path, letter case included. A test therefore also checks
    // how core spells a path: a file put under another spelling reads as Missing.
    std::map<std::string, LoadedFile> files;
    // The names of the folders inside a folder, by that folder's path. A folder without an entry
    // lists as empty, which is an answer and not a failure.
    std::map<std::string, std::vector<std::string>> folders;
    // Folders whose listing fails. The difference from an empty list matters: after an empty list
    // the check may say the add-on is named nowhere, after a failed one it must say nothing.
    std::set<std::string> unlistable;
    // Filled with a normal machine's places. Tests erase an entry to let the shell fail to name
    // that folder; the path constants below are built on these same values and must change with
    // them.
    std::map<KnownFolder, std::string> known{{KnownFolder::CommonAppData, "C:\\ProgramData"},
                                             {KnownFolder::RoamingAppData, "C:\\Users\\Pilot\\AppData\\Roaming"},
                                             {KnownFolder::Documents, "C:\\Users\\Pilot\\Documents"}};
    // Each file read and each folder listing in the order asked, a listing marked by "list ". An
    // attempt is noted before its result is known, so files that are not there appear too. The
    // list is not cleared between two checks on one object.
    std::vector<std::string> reads;
    // The file system's identities by path as core asks for them; any other path is missing.
    std::map<std::string, FileId> ids;
    // Holds whole paths as core asks for them, not drives: an entry for "\\nas\sim" says nothing
    // about "\\nas\sim\Zorvanta".
    std::set<std::string> remote;  // paths on a drive that is not local
    // The identity questions in order. Tests compare the whole list, because how often and in what
    // order the file system is asked is part of what the check promises.
    std::vector<std::string> asked;

    // Replaces what the path held before, so a test can change a file between two checks on the
    // same library.
    void Put(const std::string& path, const std::string& bytes) { files[path] = {LoadStatus::Loaded, bytes}; }

    // Gives the stored result back as it is, so a test can also store a failed read in `files` and
    // have it returned here. Only a path without an entry is Missing.
    LoadedFile ReadShared(const std::string& path, std::size_t maxBytes) override {
        reads.push_back(path);
        const auto it = files.find(path);
        if (it == files.end()) return {LoadStatus::Missing, {}};
        // A file of exactly maxBytes still loads; one byte more fails as TooLarge and hands over
        // no bytes, so the caller cannot go on with a part of the file.
        if (it->second.bytes.size() > maxBytes) return {LoadStatus::Failed, {}, FileStatus::TooLarge};
        return it->second;
    }
    std::optional<std::vector<std::string>> ListFolders(const std::string& folder) override {
        reads.push_back("list " + folder);
        // Checked before the lookup, so a folder in both lists counts as unlistable.
        if (unlistable.count(folder)) return std::nullopt;
        const auto it = folders.find(folder);
        return it == folders.end() ? std::vector<std::string>{} : it->second;
    }
    std::optional<std::string> FolderOf(KnownFolder folder) override {
        const auto it = known.find(folder);
        if (it == known.end()) return std::nullopt;
        return it->second;
    }
    // A fixed table in place of the system's code page, so the expected titles are the same on
    // every machine that runs the tests.
    std::u16string FromCodePage(std::string_view bytes) override { return testenv::Cp1252(bytes); }
    // Counts the calls of OnLocalDrive, which lets a test see that several paths on one drive cost
    // one question.
    int driveQuestions = 0;
    bool OnLocalDrive(const std::string& path) override {
        ++driveQuestions;
        return !remote.count(path);
    }
    // Asked with the volume: the path and " +volume".
    FileId IdentityOf(const std::string& path, bool withVolume) override {
        // Noted before the lookup, so a question about a folder that does not exist is seen as
        // well.
        asked.push_back(withVolume ? path + " +volume" : path);
        const auto it = ids.find(path);
        if (it == ids.end()) return {FileIdStatus::Missing};
        FileId id = it->second;
        // The volume is handed out only when it was asked for. Code that compares volumes after
        // asking without them would see 0 on both sides instead of, say, 0x1234ABCD and
        // 0x1234ABCE, and would take two drives for one.
        if (!withVolume) id.volume = 0;
        return id;
    }
};

// The library files at the places core must build from the known folders above. Because files are
// found by exact text, a change in core's spelling of one of these paths shows as a Missing or
// Silent verdict.
const char kFsxCfg[] = "C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg";
const char kP3dCfg[] = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\scenery.cfg";
const char kCommonAddOns[] = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\add-ons.cfg";
const char kUserAddOns[] = "C:\\Users\\Pilot\\AppData\\Roaming\\Lockheed Martin\\Prepar3D v4\\add-ons.cfg";
const char kDiscovered[] = "C:\\Users\\Pilot\\Documents\\Prepar3D v4 Add-ons";

// The simulator's own areas, which name other folders.
const std::string kDefaultAreas =
    "[General]\r\nTitle=FS World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n"
    "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\nRequired=TRUE\r\n\r\n"
    "[Area.002]\r\nTitle=Addon Scenery\r\nLocal=Addon Scenery\r\nLayer=2\r\nActive=TRUE\r\nRequired=FALSE\r\n\r\n";

// Writes one area as the simulator does, but with the number unpadded: 3 gives "[Area.3]", where
// the default areas have "[Area.001]". Numbers 1 and 2 belong to kDefaultAreas, so callers start
// at 3.
std::string Area(int n, const std::string& title, const std::string& local, const std::string& active) {
    std::string text = "[Area." + std::to_string(n) + "]\r\nTitle=" + title + "\r\nLocal=" + local +
                       "\r\nLayer=" + std::to_string(n) + "\r\n";
    // An empty `active` leaves the line out, which is not the same case as a value that is neither
    // TRUE nor FALSE; any other text is written as given.
    if (!active.empty()) text += "Active=" + active + "\r\n";
    // The text ends inside the section, without a blank line. A caller can therefore append a line
    // such as "Active=TRUE" and have it belong to this area.
    return text + "Required=FALSE\r\n";
}

// What a row expects of a finding. The meaning of `title` depends on the verdict, and for Active
// it is not compared; for Silent a few tests use it for the reason and compare that themselves.
struct Expect {
    LibraryVerdict verdict;
    // SwitchedOff: the title; Missing: the library files looked in, joined by '|', then "+N" for
    // the add-on.xml files read besides
    std::string title;
    // True where the entry switched off is an add-on package and not an area of scenery.cfg. The
    // two lead to different advice, since the pilot switches them on in different places.
    bool package = false;
};

// Makes a list of paths one text for comparing. "|" cannot occur in a Windows file name, so two
// different lists of paths do not give the same text.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : "|") + p;
    return text;
}

// Compares only the fields that carry meaning for the expected verdict. It uses EXPECT throughout,
// so one failing row does not hide the rows after it.
void ExpectFinding(const LibraryFinding& finding, const Expect& expect, const std::string& name) {
    // The reason is printed with the verdict because an unexpected Silent says little without it.
    EXPECT_EQ(finding.verdict, expect.verdict) << name << " (" << finding.why << ")";
    if (expect.verdict == LibraryVerdict::SwitchedOff) {
        EXPECT_EQ(finding.title, expect.title) << name;
        EXPECT_EQ(finding.package, expect.package) << name;
    }
    if (expect.verdict == LibraryVerdict::Missing) {
        // Joins the files looked in and adds the number of packages read unless it is 0. A
        // scenery.cfg, one add-ons.cfg and one add-on.xml give "...scenery.cfg|...add-ons.cfg+1";
        // with no package read there is no "+".
        EXPECT_EQ(Joined(finding.looked) + (finding.packagesRead ? "+" + std::to_string(finding.packagesRead) : ""),
                  expect.title)
            << name;
    }
    if (expect.verdict == LibraryVerdict::Silent) {
        // A check that says nothing to the pilot must still hold a reason, whatever its wording.
        EXPECT_FALSE(finding.why.empty()) << name;
    }
}

// The third argument is the path of FSX.cfg. It stays empty because CheckLibrary is called
// directly here and no apply writes that file.
InstallContext Context(const std::string& folder, const std::string& edition) {
    return testenv::ContextFor(folder, edition, "");
}

}  // namespace

// Three answers are possible, and Unsure is the careful one. Same and Different are given only
// where the texts prove them; a form that depends on the current folder, or a letter whose other
// case only the file system knows, gives Unsure. The check can then keep silent instead of telling
// the pilot something wrong.
TEST(LibraryPaths, ComparedAsTheFileSystemDoes) {
    struct Case {
        const char* folder;
        const char* entry;
        // The simulator's root against which a relative entry is resolved. {} means the root is
        // not known, and then only the last names of the folder can be compared; an absolute entry
        // is not affected by it.
        std::optional<const char*> base;
        PathMatch expected;
    };
    // A folder of 514 characters, well beyond the classic Windows limit of 260. The entry names it
    // with the long-path prefix and in other letter case, so a compare through a short fixed
    // buffer, or one that cuts long names, would fail this row.
    const std::string longFolder = "C:\\" + std::string(250, 'a') + "\\" + std::string(250, 'b') + "\\Zorvanta\\";
    const std::string longEntry = "\\\\?\\c:\\" + std::string(250, 'A') + "\\" + std::string(250, 'B') + "\\zorvanta";
    // clang-format off
    const Case cases[] = {
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "c:/fsx/ADDON SCENERY/zorvanta/", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\FSX\\\\Addon Scenery\\Zorvanta\\\\", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\FSX\\.\\Addon Scenery\\Other\\..\\Zorvanta\\.", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\..\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\?\\C:\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\FSX\\Addon Scenery\\Zorvanta2", {}, PathMatch::Different},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "D:\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Different},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\FSX\\Addon Scenery", {}, PathMatch::Different},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:\\FSX\\Addon Scenery\\Zorvanta\\Scenery", {}, PathMatch::Different},
        // Relative, with the simulator's root known; ".." above the root stays at the drive.
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "Addon Scenery\\Zorvanta", "C:\\FSX", PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "addon scenery\\x\\..\\ZORVANTA\\", "C:\\FSX\\", PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "..\\..\\..\\FSX\\Addon Scenery\\Zorvanta", "C:\\FSX", PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "Addon Scenery\\Zorvanta", "D:\\FSX", PathMatch::Different},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "Zorvanta", "C:\\FSX", PathMatch::Different},
        // Relative without a root: the last names.
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "Addon Scenery\\Zorvanta", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "zorvanta\\", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "Scenery\\World", {}, PathMatch::Different},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "X\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Different},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "..\\Zorvanta", {}, PathMatch::Unsure},
        // Forms whose folder depends on the current drive or folder, and nothing at all.
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:Zorvanta", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "", {}, PathMatch::Unsure},
        // UNC paths, in both spellings.
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server\\SHARE\\zorvanta", {}, PathMatch::Same},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\?\\UNC\\server\\share\\Zorvanta\\", {}, PathMatch::Same},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\Other\\Share\\Zorvanta", {}, PathMatch::Different},
        // Letters outside ASCII: equal, or only the file system's table can tell.
        {"C:\\Sim\\\xC3\x9C" "ber\\", "C:\\sim\\\xC3\x9C" "ber", {}, PathMatch::Same},
        {"C:\\Sim\\\xC3\x9C" "ber\\", "C:\\Sim\\\xC3\xBC" "ber", {}, PathMatch::Unsure},
        {"C:\\Sim\\\xC3\x9C" "ber\\", "C:\\Sim\\Uber", {}, PathMatch::Different},
        {"C:\\Sim\\\xC3\x9C" "ber\\", "C:\\Sim\\\xC3\xBC" "bel", {}, PathMatch::Different},
        {"C:\\Sim\\\xF0\x9F\x98\x80\\", "c:\\SIM\\\xF0\x9F\x98\x80", {}, PathMatch::Same},
        {longFolder.c_str(), longEntry.c_str(), {}, PathMatch::Same},
        // Device paths: "\\.\" as "\\?\", and neither without a folder after it.
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\.\\C:\\FSX\\Addon Scenery\\Zorvanta", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\.\\C:\\FSX\\Addon Scenery\\Other", {}, PathMatch::Different},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\.\\UNC\\server\\share\\zorvanta", {}, PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\.\\", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\?\\", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\?\\C:", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "\\\\.\\PhysicalDrive0", {}, PathMatch::Unsure},
        // A bare drive and ".": the current folder of a drive, or the base itself.
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "C:", "C:\\FSX", PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", "Addon Scenery\\Zorvanta", "C:", PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", ".", {}, PathMatch::Unsure},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", ".", "C:\\FSX\\Addon Scenery\\Zorvanta", PathMatch::Same},
        {"C:\\FSX\\Addon Scenery\\Zorvanta\\", ".", "C:\\FSX", PathMatch::Different},
        {"C:\\", "C:\\.", {}, PathMatch::Same},
        {"C:\\", "C:\\FSX\\..", {}, PathMatch::Same},
        // A UNC path stays at its share, as a drive path at its drive; the share alone is a folder.
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server\\share\\..\\Zorvanta", {}, PathMatch::Same},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server\\share\\..\\..\\Other\\Zorvanta", {}, PathMatch::Different},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server\\..\\share\\Zorvanta", {}, PathMatch::Unsure},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server\\.\\share\\Zorvanta", {}, PathMatch::Unsure},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server\\share", {}, PathMatch::Different},
        {"\\\\Server\\Share\\", "\\\\server\\SHARE\\", {}, PathMatch::Same},
        {"\\\\Server\\Share\\Zorvanta\\", "\\\\server", {}, PathMatch::Unsure},
        {"\\\\Server\\Share\\Zorvanta\\", "Zorvanta", "\\\\server\\share", PathMatch::Same},
        // Letters outside ASCII in names of another length, in bytes or in UTF-16 units.
        {"C:\\Sim\\\xC3\x9C" "ber\\", "C:\\Sim\\\xC3\x9C\xC3\x9C" "ber", {}, PathMatch::Different},
        {"C:\\Sim\\\xC3\xBC\\", "C:\\Sim\\\xF0\x9F\x98\x80", {}, PathMatch::Different},
        {"C:\\Sim\\\xC3\xBC\\", "C:\\Sim\\\xE2\x82\xAC", {}, PathMatch::Unsure},
        {"C:\\Sim\\\xC3\xBC" "x\\", "C:\\Sim\\\xC3\xBC", {}, PathMatch::Different},
        // A byte 0x80 is no UTF-8: never the same as another byte that is none either.
        {"C:\\Sim\\\x80\\", "C:\\Sim\\\x81", {}, PathMatch::Unsure},
        {"C:\\Sim\\\x80\\", "C:\\Sim\\\xEF\xBF\xBD", {}, PathMatch::Unsure},
        {"C:\\Sim\\Zorvanta\\", "C:\\Sim\\\x80", {}, PathMatch::Different},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(MatchFolder(c.folder, c.entry, c.base), c.expected) << c.folder << " / " << c.entry;
}

// Every row runs as the boxed edition, whose whole library is scenery.cfg. With several areas for
// the folder one switched on is enough for Active; if all are off, the first one's title is
// reported. Where the file contradicts itself, as with a section or an Active line given twice, or
// cannot be decoded, the answer is Silent and not a guess.
TEST(LibraryAreas, SceneryCfgShapes) {
    const std::string me = "C:\\FSX\\Addon Scenery\\Zorvanta";
    // Builds "Zorvanta Süd" in UTF-16 LE, where ü (U+00FC) is the byte FC followed by 00. The zero
    // byte needs std::string(1, '\0'), since a zero inside a plain literal would end the text
    // there.
    const std::string titleLe = testenv::Utf16Le("Zorvanta S") + "\xFC" + std::string(1, '\0') + testenv::Utf16Le("d");
    std::string many = kDefaultAreas;
    // Areas 3 to 19999; with the two default ones and the row's own area 20000 the file holds
    // 20,000. The add-on's area comes last, so a check that gave up early would say Missing
    // instead of SwitchedOff.
    for (int n = 3; n < 20000; ++n)
        many += Area(n, "Area " + std::to_string(n), "Addon Scenery\\A" + std::to_string(n), "TRUE");
    // The area is readable and switched off, and the blanks push the file over kMaxLibraryBytes.
    // Read in spite of the limit, it would give SwitchedOff; the row expects Silent.
    const std::string huge = kDefaultAreas + Area(3, "Zorvanta", me, "FALSE") + std::string(kMaxLibraryBytes, ' ');
    struct Case {
        const char* name;
        // Absent and empty are separate cases: std::nullopt puts no file at all, an empty string
        // puts one of 0 bytes. Both must end in Silent, since neither shows what the simulator's
        // library holds.
        std::optional<std::string> bytes;  // nothing: no scenery.cfg
        // Decides how a relative Local is matched. True sets the root to C:\FSX\, so "Addon
        // Scenery\Zorvanta" becomes a full path; false leaves only the last names, which is why
        // "..\Zorvanta" is Silent there.
        bool rootInRegistry;
        Expect expect;
    };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    // clang-format off
    const Case cases[] = {
        {"active", kDefaultAreas + Area(3, "Zorvanta", me, "TRUE"), true, {LibraryVerdict::Active, ""}},
        {"switched off", kDefaultAreas + Area(3, "Zorvanta Antarctica", me, "FALSE"), true, {kOff, "Zorvanta Antarctica"}},
        {"missing", kDefaultAreas, true, {LibraryVerdict::Missing, kFsxCfg}},
        {"relative Local, root known", kDefaultAreas + Area(3, "Z", "Addon Scenery\\Zorvanta", "FALSE"), true, {kOff, "Z"}},
        {"relative Local by its tail", kDefaultAreas + Area(3, "Z", "Addon Scenery\\Zorvanta", "FALSE"), false, {kOff, "Z"}},
        {"relative Local, another folder", kDefaultAreas + Area(3, "Z", "Addon Scenery\\Zorvanta2", "FALSE"), true, {LibraryVerdict::Missing, kFsxCfg}},
        {"relative Local above the root unknown", kDefaultAreas + Area(3, "Z", "..\\Zorvanta", "FALSE"), false, {kSilent, ""}},
        {"absolute Local, other letter case", kDefaultAreas + Area(3, "Z", "c:\\fsx\\ADDON SCENERY\\zorvanta", "false"), true, {kOff, "Z"}},
        {"trailing slashes", kDefaultAreas + Area(3, "Z", me + "\\\\", "FALSE"), true, {kOff, "Z"}},
        {"forward slashes and dots", kDefaultAreas + Area(3, "Z", "C:/FSX/./Addon Scenery/../Addon Scenery/Zorvanta/", "FALSE"), true, {kOff, "Z"}},
        {"quoted Local, keys in other case", kDefaultAreas + "[AREA.003]\r\ntitle=Z\r\nLOCAL=\"" + me + "\"\r\nactive=FALSE\r\n", true, {kOff, "Z"}},
        {"no title: the folder", kDefaultAreas + Area(3, "", me, "FALSE"), true, {kOff, me}},
        {"duplicate areas, one on", kDefaultAreas + Area(3, "Z1", me, "FALSE") + Area(4, "Z2", me + "\\", "TRUE"), true, {LibraryVerdict::Active, ""}},
        {"duplicate areas, both off", kDefaultAreas + Area(3, "Z1", me, "FALSE") + Area(4, "Z2", me, "FALSE"), true, {kOff, "Z1"}},
        {"one section twice", kDefaultAreas + Area(3, "Z", me, "FALSE") + Area(3, "Other", "Scenery\\Other", "TRUE"), true, {kSilent, ""}},
        {"one section twice, in other letter case", kDefaultAreas + Area(3, "Z", me, "FALSE") + "[AREA.3]\r\nLocal=Scenery\\Other\r\nActive=TRUE\r\n", true, {kSilent, ""}},
        {"Active given twice, differently", kDefaultAreas + Area(3, "Z", me, "FALSE") + "Active=TRUE\r\n", true, {kSilent, ""}},
        {"Active missing", kDefaultAreas + Area(3, "Z", me, ""), true, {kSilent, ""}},
        {"Active neither TRUE nor FALSE", kDefaultAreas + Area(3, "Z", me, "1"), true, {kSilent, ""}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + kDefaultAreas + Area(3, "Zorvanta S\xC3\xBC" "d", me, "FALSE"), true, {kOff, "Zorvanta S\xC3\xBC" "d"}},
        {"UTF-16 LE with a mark", "\xFF\xFE" + testenv::Utf16Le(kDefaultAreas + "[Area.003]\r\nTitle=") + titleLe + testenv::Utf16Le("\r\nLocal=" + me + "\r\nActive=FALSE\r\n"), true, {kOff, "Zorvanta S\xC3\xBC" "d"}},
        {"UTF-16 BE with a mark", "\xFE\xFF" + testenv::Utf16Be(kDefaultAreas + Area(3, "Z", me, "FALSE")), true, {kOff, "Z"}},
        {"UTF-16 without a mark", testenv::Utf16Le(kDefaultAreas + Area(3, "Z", me, "FALSE")), true, {kSilent, ""}},
        {"UTF-16 of odd length", "\xFF\xFE" + testenv::Utf16Le(kDefaultAreas) + "x", true, {kSilent, ""}},
        {"damaged: a zeroed tail", kDefaultAreas + Area(3, "Z", me, "FALSE") + std::string(64, '\0'), true, {kSilent, ""}},
        {"not a library", std::string("just some text\r\nwithout areas\r\n"), true, {kSilent, ""}},
        {"empty", std::string(), true, {kSilent, ""}},
        {"code-page letters in another Local", kDefaultAreas + Area(3, "Z", "C:\\FSX\\Addon Scenery\\Z\xFCrich", "TRUE"), true, {LibraryVerdict::Missing, kFsxCfg}},
        {"20,000 areas, ours last", many + Area(20000, "Zorvanta", me, "FALSE"), true, {kOff, "Zorvanta"}},
        {"huge", huge, true, {kSilent, ""}},
        {"no scenery.cfg", std::nullopt, true, {kSilent, ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MemoryLibrary library;
        if (c.bytes) library.Put(kFsxCfg, *c.bytes);
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        if (c.rootInRegistry) {
            const std::string key = "HKLM\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0";
            // The double needs both: the key in `keys`, so that it can be opened, and the value
            // under "key:value name", so that it can be read.
            registries.keys.insert(key);
            registries.values[key + ":SetupPath"] = "C:\\FSX\\";
        }
        ExpectFinding(CheckLibrary(Context(me + "\\", "FSX"), library, registries), c.expect, c.name);
        // One read and nothing else: for this edition the check must not look for add-ons.cfg or
        // packages, and must not read the file a second time after a failure.
        EXPECT_EQ(library.reads, std::vector<std::string>{kFsxCfg}) << c.name;
    }
}

// The edition's text is compared exactly. "fsx" in small letters is not "FSX", so no path is built
// for it, nothing is read and the verdict is Silent.
TEST(LibraryAreas, EachEditionItsOwnFileAndNothingForAnUnknownOne) {
    struct Case {
        const char* edition;
        const char* file;  // nothing: the edition is not looked at
    };
    const Case cases[] = {
        {"FSX", "C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg"},
        {"FSX STEAM Edition", "C:\\ProgramData\\Microsoft\\FSX-SE\\scenery.cfg"},
        {"PREPAR3D V2.x", "C:\\ProgramData\\Lockheed Martin\\Prepar3D v2\\scenery.cfg"},
        {"PREPAR3D V3.x", "C:\\ProgramData\\Lockheed Martin\\Prepar3D v3\\scenery.cfg"},
        {"PREPAR3D V4.x", "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\scenery.cfg"},
        {"fsx", nullptr},
        {"false", nullptr},
    };
    for (const Case& c : cases) {
        MemoryLibrary library;
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        // The same area, switched off, goes into the one file the edition should use. SwitchedOff
        // therefore proves that this file was found, as all other paths are Missing.
        if (c.file) library.Put(c.file, kDefaultAreas + Area(3, "Z", "C:\\Sim\\Zorvanta", "FALSE"));
        const LibraryFinding finding = CheckLibrary(Context("C:\\Sim\\Zorvanta\\", c.edition), library, registries);
        EXPECT_EQ(finding.verdict, c.file ? LibraryVerdict::SwitchedOff : LibraryVerdict::Silent) << c.edition;
        if (c.file) {
            // Only the first read is compared, because the later editions go on to add-ons.cfg
            // files and packages.
            EXPECT_EQ(library.reads.front(), c.file) << c.edition;
        } else {
            EXPECT_TRUE(library.reads.empty()) << c.edition;
        }
    }
    // Without the common application-data folder there is nothing to read.
    MemoryLibrary library;
    // Without this folder the path of scenery.cfg cannot be built. That is a gap in what the check
    // knows, so it must not turn into "named nowhere".
    library.known.erase(KnownFolder::CommonAppData);
    std::vector<std::string> log;
    testenv::FakeRegistries registries(log);
    EXPECT_EQ(CheckLibrary(Context("C:\\Sim\\Zorvanta\\", "FSX"), library, registries).verdict, LibraryVerdict::Silent);
}

// A package counts through two files: add-ons.cfg says where it lies and whether it is on, its
// add-on.xml says which folders it holds. The rows vary one of the two at a time. Only a Scenery
// component that names the add-on's folder makes the package the add-on's; a file that cannot be
// understood ends in Silent, while one that is clear and names something else leads to Missing.
TEST(LibraryPackages, AddOnXmlShapes) {
    const std::string me = "C:\\P3D Add-ons\\Zorvanta";
    const std::string pkg = "C:\\P3D Add-ons\\ZorvantaPackage";
    // The package's own name differs from the TITLE written by `listed`, so the rows show which
    // one is reported: where add-ons.cfg gives a title, that title wins.
    auto xml = [](const std::string& components, const std::string& name = "Zorvanta package") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AddOnXml\" version=\"4,0\" "
               "id=\"add-on\">\r\n  <AddOn.Name>" +
               name + "</AddOn.Name>\r\n" + components + "</SimBase.Document>\r\n";
    };
    // The path is inserted as it stands, without escaping, so a row can place an entity such as
    // "&nbsp;" in it. XML itself defines no such entity, and the row expects Silent.
    auto component = [](const std::string& category, const std::string& path) {
        return "  <AddOn.Component>\r\n    <Category>" + category + "</Category>\r\n    <Path>" + path +
               "</Path>\r\n  </AddOn.Component>\r\n";
    };
    // An empty `active` leaves the ACTIVE line out. The check must not assume a default for it:
    // the row without the line expects Silent although the package names the add-on's folder.
    auto listed = [](const std::string& path, const std::string& active) {
        return "[Package.0]\r\nPATH=" + path + "\r\nTITLE=Zorvanta listed\r\n" +
               (active.empty() ? "" : "ACTIVE=" + active + "\r\n") + "REQUIRED=false\r\n";
    };
    struct Case {
        const char* name;
        std::string commonAddOns, userAddOns;  // empty: no such file
        std::string packageXml;                // add-on.xml in `pkg`; empty: none
        // Changes how the package is found, not what it holds. A discovered package comes from
        // listing the Documents folder; if no add-ons.cfg mentions it, nothing says whether it is
        // on, hence Silent.
        bool discovered;                       // `pkg` is the Documents folder's "ZorvantaPackage" instead
        Expect expect;
    };
    // What a full search without a match reports: the files that were really there, and one
    // add-on.xml. The user's add-ons.cfg is absent in these rows, so it does not count as looked
    // in.
    const std::string missingLooked = std::string(kP3dCfg) + "|" + kCommonAddOns + "+1";
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    const std::string dpkg = std::string(kDiscovered) + "\\ZorvantaPackage";
    // clang-format off
    const Case cases[] = {
        {"listed, active, absolute path", listed(pkg, "true"), "", xml(component("Scenery", me)), false, {LibraryVerdict::Active, ""}},
        {"listed, switched off", listed(pkg, "false"), "", xml(component("Scenery", me)), false, {kOff, "Zorvanta listed", true}},
        {"relative path from the package", listed(pkg, "FALSE"), "", xml(component("Scenery", "..\\zorvanta\\")), false, {kOff, "Zorvanta listed", true}},
        {"listed by the user only", "", listed(pkg, "false"), xml(component("Scenery", me)), false, {kOff, "Zorvanta listed", true}},
        {"one of several components", listed(pkg, "false"), "", xml(component("SimObjects", me + "\\SimObjects") + component("Scenery", me)), false, {kOff, "Zorvanta listed", true}},
        {"dots in an absolute path", listed(pkg, "false"), "", xml(component("Scenery", "C:\\P3D Add-ons\\..\\P3D Add-ons\\Zorvanta")), false, {kOff, "Zorvanta listed", true}},
        {"another category only", listed(pkg, "false"), "", xml(component("Texture", me)), false, {LibraryVerdict::Missing, missingLooked}},
        {"the component commented out", listed(pkg, "false"), "", xml("<!--" + component("Scenery", me) + "-->"), false, {LibraryVerdict::Missing, missingLooked}},
        {"the package has no add-on.xml", listed(pkg, "false"), "", "", false, {LibraryVerdict::Missing, std::string(kP3dCfg) + "|" + kCommonAddOns}},
        {"no ACTIVE", listed(pkg, ""), "", xml(component("Scenery", me)), false, {kSilent, ""}},
        {"damaged add-on.xml", listed(pkg, "false"), "", xml("  <AddOn.Component>\r\n    <Category>Scenery</Category>\r\n"), false, {kSilent, ""}},
        {"unknown entity", listed(pkg, "false"), "", xml(component("Scenery", "C:\\A&nbsp;B")), false, {kSilent, ""}},
        {"discovery paths elsewhere", listed(pkg, "false") + "[DiscoveryPath.0]\r\nPATH=D:\\More\r\n", "", xml(component("Texture", me)), false, {kSilent, ""}},
        {"discovered, never listed", "", "", xml(component("Scenery", me)), true, {kSilent, ""}},
        {"discovered, listed off by the user", "", listed(dpkg, "false"), xml(component("Scenery", me)), true, {kOff, "Zorvanta listed", true}},
        {"discovered, another add-on", "", "", xml(component("Scenery", "C:\\Other")), true, {LibraryVerdict::Missing, std::string(kP3dCfg) + "+1"}},
        {"package path relative", listed("ZorvantaPackage", "false"), "", xml(component("Scenery", me)), false, {kSilent, ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MemoryLibrary library;
        // The simulator's own areas name other folders, so in every row the verdict has to come
        // from the packages.
        library.Put(kP3dCfg, kDefaultAreas);
        if (!c.commonAddOns.empty()) library.Put(kCommonAddOns, c.commonAddOns);
        if (!c.userAddOns.empty()) library.Put(kUserAddOns, c.userAddOns);
        const std::string folder = c.discovered ? dpkg : pkg;
        // Gives only the folder's name; its add-on.xml is put separately under the full path. A
        // discovered package is thus found by listing and then read, like a listed one.
        if (c.discovered) library.folders[kDiscovered] = {"ZorvantaPackage"};
        if (!c.packageXml.empty()) library.Put(folder + "\\add-on.xml", c.packageXml);
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        ExpectFinding(CheckLibrary(Context(me + "\\", "PREPAR3D V4.x"), library, registries), c.expect, c.name);
    }
}

// The order of the search matters here. An area that is on settles the verdict, and what comes
// later may then be broken without doing harm; once that area is gone, the same broken places must
// silence the check.
TEST(LibraryPackages, AnAreaOnIsEnoughAndAnUnlistableFolderSilences) {
    MemoryLibrary library;
    library.Put(kP3dCfg, kDefaultAreas + Area(3, "Z", "C:\\P3D Add-ons\\Zorvanta", "TRUE"));
    // Set before the first check, which must not notice it because it stops at scenery.cfg.
    library.unlistable.insert(kDiscovered);
    std::vector<std::string> log;
    testenv::FakeRegistries registries(log);
    const InstallContext ctx = Context("C:\\P3D Add-ons\\Zorvanta\\", "PREPAR3D V4.x");
    EXPECT_EQ(CheckLibrary(ctx, library, registries).verdict, LibraryVerdict::Active);
    EXPECT_EQ(library.reads, std::vector<std::string>{kP3dCfg});  // nothing more to find out

    // Replaces the file with one that does not name the add-on. The search now reaches the folder
    // it cannot list, and a package in there could hold the scenery, so Missing would claim too
    // much.
    library.Put(kP3dCfg, kDefaultAreas);
    EXPECT_EQ(CheckLibrary(ctx, library, registries).verdict, LibraryVerdict::Silent);
    // The listing works again, so that the Documents folder erased next is the only reason left
    // for Silent.
    library.unlistable.clear();
    library.known.erase(KnownFolder::Documents);
    EXPECT_EQ(CheckLibrary(ctx, library, registries).verdict, LibraryVerdict::Silent);
}

// The apply and the library check together: the library is read only after an apply that
// wrote everything, and its line is the report's last; an apply that stopped, failed at FSX.cfg
// or at LOD85, or was cancelled reads none of it.
TEST(LibraryApply, ReadOnlyAfterAWholeApplyAndSaidLast) {
    using Rig = std::function<void(testenv::FakeRegistries&, testenv::MemoryFileSystem&, testenv::FakeSystem&,
                                   testenv::RecordingMessages&)>;
    struct Case {
        const char* name;
        // Breaks one thing in a setup in which the apply would otherwise succeed. It gets all four
        // doubles, though a row uses only those it needs.
        Rig fault;
        bool libraryRead;
        // The whole text of the one message box. Nothing means the pilot cancelled, and then no
        // box may appear at all.
        std::optional<std::string> report;  // nothing: no report shown
    };
    // The full report of a successful apply with the library's line at its end. It also shows the
    // two parts joined: "Your choices are applied, but" leads into the advice.
    const std::string offLine =
        "Change settings successful!\nYour choices are applied, but the simulator's Scenery Library lists this add-on "
        "as \"Zorvanta\" switched off, so the simulator will not show it: in the simulator, open Scenery Library in "
        "the World menu and switch it on.";
    const std::string cfgReadOnly =
        "nach C:\\AppData\\FSX.cfg kann nicht geschrieben werden.\nFSX.cfg is read-only: clear its read-only "
        "attribute (its Properties in Explorer) and apply again. Running as administrator does not help here.\n"
        "All scenery files are as chosen.";
    // FSX.cfg and LOD85 come after the renames, so these two reports can add that all scenery
    // files are as chosen. They must not mention the library, although it lists the add-on as off.
    const std::string lod85 = "Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen.\n" + testenv::box::kWriteFailed +
                              "\nAll scenery files are as chosen.";
    // This stop and the one at "Static" happen before the renames are done, so the report says
    // nothing about scenery files.
    const std::string noKey =
        "Konnte Daten f\xC3\xBCr 'Season' nicht setzen.\nThe add-on's settings key for this edition (\"Zorvanta - "
        "FSX\") is missing: reinstall the add-on.";
    const std::string staticFailed = "Konnte Daten f\xC3\xBCr 'Static' nicht setzen.\n" + testenv::box::kWriteFailed;
    const auto none = [](auto&, auto&, auto&, auto&) {};
    // clang-format off
    const Case cases[] = {
        {"success", none, true, offLine},
        {"the process list unread, then Continue",
         [](auto&, auto&, testenv::FakeSystem& s, testenv::RecordingMessages& m) {
             // One failed look at the process list, with system error 5. The apply asks the pilot
             // how to go on, and the answer queued next lets it continue to the end, so the
             // library is read.
             s.listFailures = {ProcessList{false, {}, 5, ""}};
             m.choices = {Answer::Continue};
         }, true, offLine},
        {"stopped: no settings key", [](testenv::FakeRegistries& r, auto&, auto&, auto&) { r.keys.clear(); }, false, noKey},
        {"stopped: a value refused before the renames end", [](testenv::FakeRegistries& r, auto&, auto&, auto&) { r.failing = {"Static"}; }, false, staticFailed},
        {"FSX.cfg refused",
         [](auto&, testenv::MemoryFileSystem& fs, auto&, auto&) {
             // The store is refused because the file is read-only. The reason has to be set
             // besides the failure, since the advice to clear the attribute depends on it.
             fs.storeFails = true;
             fs.storeFailure = FileStatus::ReadOnly;
         }, false, cfgReadOnly},
        {"LOD85 refused", [](testenv::FakeRegistries& r, auto&, auto&, auto&) { r.failing = {"LOD85"}; }, false, lod85},
        {"cancelled while FSX runs",
         [](auto&, auto&, testenv::FakeSystem& s, testenv::RecordingMessages& m) {
             s.running = {"fsx.exe"};
             // The pilot's answer to the question about the running simulator: no. The apply ends
             // there without a report.
             m.answers = {false};
         }, false, std::nullopt},
        {"cancelled: the process list unread",
         [](auto&, auto&, testenv::FakeSystem& s, testenv::RecordingMessages& m) {
             s.listFailures = {ProcessList{false, {}, 5, ""}};
             m.choices = {Answer::Cancel};
         }, false, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        testenv::MemoryFileSystem fs;
        testenv::RecordingMessages messages;
        testenv::FakeSystem system;
        MemoryLibrary library;
        // The add-on is switched off in the library in every row. If a failed apply read the
        // library after all, both the list of reads and the report would show it.
        library.Put(kFsxCfg, kDefaultAreas + Area(3, "Zorvanta", "C:\\Z", "FALSE"));
        // Holds the doubles by reference and the library by address, so all of them must outlive
        // the call; they are declared before it in the loop for that reason.
        ApplyServices services{registries, fs, messages, system, &library};
        const InstallContext ctx = testenv::ContextFor("C:\\Z\\", "FSX", "C:\\AppData\\FSX.cfg");
        fs.folder = "C:\\Z\\Scenery\\";
        // Puts every file of the scenery table in place. Without them the report would tell of
        // scenery problems and the expected texts would not match.
        for (std::string_view base : testenv::TableBaseNames()) fs.files[std::string(base) + ".bgl"] = "x";
        // The product key must exist, or each row would stop with the text of the row that has no
        // settings key.
        registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\" + ctx.productKeyName + "\\");
        // Comes after the healthy setup, because some faults undo parts of it: one clears the keys
        // inserted just above.
        c.fault(registries, fs, system, messages);
        ApplyAndReport(testenv::Choose(true, true, false, true), ctx, services);
        // Compared in both directions: exactly one read of scenery.cfg after a whole apply, and
        // none at all otherwise.
        EXPECT_EQ(library.reads, c.libraryRead ? std::vector<std::string>{kFsxCfg} : std::vector<std::string>{})
            << c.name;
        if (!c.report) {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, *c.report) << c.name;
    }
}

// One table of file shapes, each run for every kind of library file: the add-on's entry, switched
// off, in scenery.cfg, in the user's add-ons.cfg, or in the add-on.xml of a package the
// machine's add-ons.cfg lists. Each fixture starts with the add-on's own section or element, so
// that a first line lost to a mark shows as another verdict.
TEST(LibraryShapes, EveryShapeInEveryKindOfFile) {
    const std::string me = "C:\\P3D Add-ons\\Zorvanta";
    const std::string pkg = "C:\\P3D Add-ons\\ZorvantaPackage";
    // The values 0, 1 and 2 are used as indexes into kindNames, Case::expect and the table of
    // places below, so the order here must stay in step with all three.
    enum Kind { kScenery, kAddOns, kXml };
    const char* kindNames[] = {"scenery.cfg", "add-ons.cfg", "add-on.xml"};
    // The file of a kind holding the add-on's entry titled `title`; `twice`: its section (in
    // add-on.xml its Path) given again with other values.
    const auto fileOf = [&](Kind kind, const std::string& title, bool twice) -> std::string {
        switch (kind) {
            case kScenery:
                // The add-on's section comes first and the default areas follow it. If a byte
                // order mark were taken as part of the first line, this section would be lost and
                // the verdict would become Missing.
                return "[Area.003]\r\nTitle=" + title + "\r\nLocal=" + me + "\r\nLayer=3\r\nActive=FALSE\r\n" +
                       (twice ? "[Area.003]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nActive=TRUE\r\n" : "") +
                       kDefaultAreas;
            case kAddOns:
                // The entry names the package's folder, not the add-on's. The link to the add-on
                // is made by the add-on.xml which the loop puts there.
                return "[Package.0]\r\nPATH=" + pkg + "\r\nTITLE=" + title + "\r\nACTIVE=false\r\n" +
                       (twice ? "[Package.0]\r\nPATH=C:\\Other\r\nACTIVE=true\r\n" : "");
            case kXml:
                // Given twice, the component holds two Path elements, one of them the add-on's.
                // Which one counts is open, so the row expects Silent, as for a section given
                // twice.
                return "<SimBase.Document Type=\"AddOnXml\" version=\"4,0\">\r\n<AddOn.Name>" + title +
                       "</AddOn.Name>\r\n<AddOn.Component>\r\n<Category>Scenery</Category>\r\n<Path>" + me +
                       "</Path>\r\n" + (twice ? "<Path>C:\\Other</Path>\r\n" : "") +
                       "</AddOn.Component>\r\n</SimBase.Document>\r\n";
        }
        return "";
    };
    using Bytes = std::function<std::string(const std::string&)>;
    const Bytes asIs = [](const std::string& t) { return t; };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    struct Case {
        const char* name;
        // Holds raw bytes. The pair C3 BC is one letter, ü, in add-on.xml; in the two cfg files it
        // is code-page text of two letters, Ã and ¼, which core then holds as C3 83 C2 BC. A lone
        // FC is ü in the cfg files but not valid UTF-8, so there the package's folder is shown
        // instead of its name.
        const char* title;  // as the file's text holds it
        bool twice;
        // Applied only to the file under test. The files around it are written plainly, so a
        // Silent verdict can be traced to that one file.
        Bytes bytes;       // the file's bytes from its text
        bool placeGone;    // the shell folder of the file's place missing
        Expect expect[3];  // by kind; SwitchedOff: the title as shown
    };
    // Serves the two package kinds, where `package` is true. An area of scenery.cfg needs its own
    // value without the flag, which is why the first column is written out in the rows.
    const Expect off{kOff, "Zorvanta", true}, silent{kSilent, ""};
    // clang-format off
    const Case cases[] = {
        {"as written", "Zorvanta", false, asIs, false, {{kOff, "Zorvanta"}, off, off}},
        {"its section given twice", "Zorvanta", true, asIs, false, {silent, silent, silent}},
        // Without a mark scenery.cfg and add-ons.cfg are the code page's text, add-on.xml UTF-8.
        {"letters outside ASCII, no mark", "Zorvanta S\xFC" "d", false, asIs, {},
         {{kOff, "Zorvanta S\xC3\xBC" "d"}, {kOff, "Zorvanta S\xC3\xBC" "d", true}, {kOff, pkg, true}}},
        {"UTF-8 letters, no mark", "Zorvanta S\xC3\xBC" "d", false, asIs, {},
         {{kOff, "Zorvanta S\xC3\x83\xC2\xBC" "d"}, {kOff, "Zorvanta S\xC3\x83\xC2\xBC" "d", true}, {kOff, "Zorvanta S\xC3\xBC" "d", true}}},
        {"NUL damage", "Zorvanta", false, [](const std::string& t) { return t + std::string(16, '\0'); }, false, {silent, silent, silent}},
        {"a NUL inside", "Zorvanta", false, [](const std::string& t) { return t.substr(0, 10) + '\0' + t.substr(10); }, false, {silent, silent, silent}},
        {"a UTF-8 mark before the first section", "Zorvanta", false, [](const std::string& t) { return "\xEF\xBB\xBF" + t; }, false, {{kOff, "Zorvanta"}, off, off}},
        {"UTF-16 LE with a mark", "Zorvanta", false, [](const std::string& t) { return "\xFF\xFE" + testenv::Utf16Le(t); }, false, {{kOff, "Zorvanta"}, off, off}},
        {"UTF-16 BE with a mark", "Zorvanta", false, [](const std::string& t) { return "\xFE\xFF" + testenv::Utf16Be(t); }, false, {{kOff, "Zorvanta"}, off, off}},
        {"UTF-16 without a mark", "Zorvanta", false, [](const std::string& t) { return testenv::Utf16Le(t); }, false, {silent, silent, silent}},
        {"the shell folder of its place missing", "Zorvanta", false, asIs, true, {silent, silent, silent}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const Kind kind : {kScenery, kAddOns, kXml}) {
            const std::string name = std::string(c.name) + ", " + kindNames[kind];
            MemoryLibrary library;
            const std::string file = fileOf(kind, c.title, c.twice);
            library.Put(kP3dCfg, kind == kScenery ? c.bytes(file) : kDefaultAreas);
            if (kind == kAddOns) {
                library.Put(kUserAddOns, c.bytes(file));
                // This add-on.xml is always intact and names the add-on's folder. Its name differs
                // from the title in add-ons.cfg, so a title taken from the wrong file would be
                // seen.
                library.Put(pkg + "\\add-on.xml", fileOf(kXml, "Zorvanta package", false));
            }
            if (kind == kXml) {
                // Written without a TITLE on purpose: the title shown must then come from the
                // add-on.xml under test.
                library.Put(kCommonAddOns, "[Package.0]\r\nPATH=" + pkg + "\r\nACTIVE=false\r\n");
                library.Put(pkg + "\\add-on.xml", c.bytes(file));
            }
            // Each kind's place: the machine's data, the user's roaming data, a package of Documents.
            if (c.placeGone) {
                // In the third case the package itself does not lie in Documents and is listed by
                // the machine's file. The check still cannot tell what other packages Documents
                // would hold, so it keeps silent.
                const KnownFolder place[] = {KnownFolder::CommonAppData, KnownFolder::RoamingAppData,
                                             KnownFolder::Documents};
                library.known.erase(place[kind]);
            }
            std::vector<std::string> log;
            testenv::FakeRegistries registries(log);
            Expect expect = c.expect[kind];
            ExpectFinding(CheckLibrary(Context(me + "\\", "PREPAR3D V4.x"), library, registries), expect, name);
        }
    }
}

// add-on.xml as people write it by hand, each form with the verdict the pilot is told.
TEST(LibraryPackages, UntidyAddOnXmlVerdicts) {
    // The ampersand makes the path one that XML must write as "&amp;". A row matches only if the
    // entity is decoded before the folders are compared.
    const std::string me = "C:\\P3D Add-ons\\Zorvanta & Co";
    const std::string pkg = "C:\\P3D Add-ons\\ZorvantaPackage";
    const auto doc = [](const std::string& inside) {
        return "<SimBase.Document>\r\n" + inside + "</SimBase.Document>\r\n";
    };
    // The rows draw the line between untidy and broken. Line breaks around a text and another
    // letter case in Category are accepted. An open element, a bare "&" or attributes where none
    // are expected silence the check, even if the path in question belongs to another folder.
    struct Case {
        const char* name;
        std::string xml;
        Expect expect;
    };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    // One package read and no match: the result when an untidy file is understood and names
    // another folder.
    const std::string looked = std::string(kP3dCfg) + "|" + kCommonAddOns + "+1";
    // clang-format off
    const Case cases[] = {
        {"texts on lines of their own", doc("<AddOn.Name>\r\n  Zorvanta\r\n</AddOn.Name>\r\n<AddOn.Component>\r\n<Category>\r\n Scenery\r\n</Category>\r\n<Path>\r\n  C:\\P3D Add-ons\\Zorvanta &amp; Co\r\n</Path>\r\n</AddOn.Component>\r\n"), {kOff, "Zorvanta", true}},
        {"Category in capitals", doc("<AddOn.Name>Zorvanta</AddOn.Name><AddOn.Component><Category>SCENERY</Category><Path>C:\\P3D Add-ons\\Zorvanta &amp; Co</Path></AddOn.Component>"), {kOff, "Zorvanta", true}},
        {"entities in the name", doc("<AddOn.Name>Zorvanta &amp; Co &quot;Antarctica&quot;</AddOn.Name><AddOn.Component><Category>Scenery</Category><Path>C:\\P3D Add-ons\\Zorvanta &amp; Co</Path></AddOn.Component>"), {kOff, "Zorvanta & Co \"Antarctica\"", true}},
        {"a bare ampersand in the path", doc("<AddOn.Name>Zorvanta</AddOn.Name><AddOn.Component><Category>Scenery</Category><Path>C:\\P3D Add-ons\\Zorvanta & Co</Path></AddOn.Component>"), {kSilent, ""}},
        {"the path left open", doc("<AddOn.Name>Zorvanta</AddOn.Name><AddOn.Component><Category>Scenery</Category><Path>C:\\P3D Add-ons\\Zorvanta &amp; Co</AddOn.Component>"), {kSilent, ""}},
        {"the document left open", "<SimBase.Document><AddOn.Name>Zorvanta</AddOn.Name><AddOn.Component><Category>Scenery</Category><Path>C:\\P3D Add-ons\\Zorvanta &amp; Co</Path></AddOn.Component>", {kSilent, ""}},
        {"attributes on the component", doc("<AddOn.Component Type=\"Scenery\"><Category>Scenery</Category><Path>C:\\P3D Add-ons\\Zorvanta &amp; Co</Path></AddOn.Component>"), {kSilent, ""}},
        {"attributes on another package's path", doc("<AddOn.Component><Category>Scenery</Category><Path Type=\"x\">C:\\Other</Path></AddOn.Component>"), {kSilent, ""}},
        {"another folder, untidy", doc("<AddOn.Component>\r\n<Category>\r\nscenery\r\n</Category>\r\n<Path>\r\nC:\\Other\r\n</Path>\r\n</AddOn.Component>"), {LibraryVerdict::Missing, looked}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MemoryLibrary library;
        library.Put(kP3dCfg, kDefaultAreas);
        // Has no TITLE, so the name in the messages is the AddOn.Name of the file under test, with
        // its entities decoded and the blanks around it removed.
        library.Put(kCommonAddOns, "[Package.0]\r\nPATH=" + pkg + "\r\nACTIVE=false\r\n");
        library.Put(pkg + "\\add-on.xml", c.xml);
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        ExpectFinding(CheckLibrary(Context(me + "\\", "PREPAR3D V4.x"), library, registries), c.expect, c.name);
    }
}

// A library file whose read fails after its open comes without a named cause: the check says
// nothing, in every place it reads, and never that the file was looked in.
TEST(LibraryAreas, AReadFailingWithoutACauseSilences) {
    const std::string pkg = "C:\\P3D Add-ons\\ZorvantaPackage";
    const std::string pkgXml = pkg + "\\add-on.xml";
    // Each row breaks one of the four places in turn and expects the reason to name exactly that
    // one. Reasons from the other places would mean that the failure was passed over.
    struct Case {
        std::string failing;
        std::string why;
    };
    const Case cases[] = {
        {kP3dCfg, std::string(kP3dCfg) + ": unreadable"},
        {kCommonAddOns, std::string(kCommonAddOns) + ": unreadable"},
        {kUserAddOns, std::string(kUserAddOns) + ": unreadable"},
        {pkgXml, pkgXml + ": unreadable"},
    };
    for (const Case& c : cases) {
        MemoryLibrary library;
        library.Put(kP3dCfg, kDefaultAreas);
        // All four files are readable at first and none names the add-on. Without the failure the
        // verdict would be Missing, so Silent can only come from the broken read.
        library.Put(kCommonAddOns, "[Package.0]\r\nPATH=" + pkg + "\r\nACTIVE=false\r\n");
        library.Put(kUserAddOns, "[Package.1]\r\nPATH=C:\\Other\r\nACTIVE=true\r\n");
        library.Put(pkgXml,
                    "<SimBase.Document><AddOn.Component><Category>Scenery</Category><Path>C:\\Elsewhere</Path>"
                    "</AddOn.Component></SimBase.Document>");
        // Overwrites one good file with a failed read whose cause is Ok, so there is no cause to
        // name. The check must go by the load status; going by the cause alone, it would take the
        // file for an empty one.
        library.files[c.failing] = {LoadStatus::Failed, "", FileStatus::Ok};
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        const LibraryFinding finding =
            CheckLibrary(Context("C:\\P3D Add-ons\\Zorvanta\\", "PREPAR3D V4.x"), library, registries);
        EXPECT_EQ(finding.verdict, LibraryVerdict::Silent) << c.failing;
        EXPECT_EQ(finding.why, c.why);
    }
}

// The edition table row by row, as each fact reaches the pilot: the settings key start-up opens,
// the LOD group and the FSX.cfg the apply writes, the library files and packages folder the
// check reads, and which simulator's process the running-simulator question asks about.
TEST(LibraryEditions, EveryEditionEveryFact) {
    // Each row follows one edition through start-up, the library check and the question about
    // running simulators, so a wrong entry for an edition shows where the pilot would meet it. The
    // last two rows are texts no edition has: they still get a settings key of that name and the
    // LOD group, but no FSX.cfg and no library reads.
    struct Case {
        const char* text;  // config.ini's Version
        std::string productKey;
        bool lodOffered;
        std::string fsxCfg;          // empty: none written
        // The order counts as well, since the reads are joined in the order they happened.
        std::string reads;           // the library check's reads, joined by '|'; empty: none
        bool asksFsx, asksPrepar3d;  // the question asked while fsx.exe, or Prepar3D.exe, runs
        // The first words are enough to see which simulator the question names when both processes
        // are in the list.
        std::string question;        // its first words while both run
    };
    const std::string data = "C:\\ProgramData\\", docs = "C:\\Users\\Pilot\\Documents\\";
    const std::string roaming = "C:\\Users\\Pilot\\AppData\\Roaming\\";
    // The reads of an edition with packages, in order: scenery.cfg, the machine's add-ons.cfg, the
    // user's, the add-on.xml of each package listed, and last the listing of the Documents folder.
    // That folder is passed in because v3 and v4 name it by different patterns.
    const auto packages = [&](const std::string& folder, const std::string& documents) {
        return data + folder + "\\scenery.cfg|" + data + folder + "\\add-ons.cfg|" + roaming + folder +
               "\\add-ons.cfg|C:\\Other\\add-on.xml|C:\\Other 2\\add-on.xml|list " + docs + documents;
    };
    // clang-format off
    const Case cases[] = {
        {"FSX", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX\\", true, "C:\\AppData\\Microsoft\\FSX\\FSX.cfg",
         data + "Microsoft\\FSX\\scenery.cfg", true, false, "FSX is running (fsx.exe)."},
        {"FSX STEAM Edition", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - FSX STEAM Edition\\", false, "",
         data + "Microsoft\\FSX-SE\\scenery.cfg", true, false, "FSX is running (fsx.exe)."},
        {"PREPAR3D V2.x", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V2.x\\", false, "",
         data + "Lockheed Martin\\Prepar3D v2\\scenery.cfg", false, true, "Prepar3D is running (Prepar3D.exe)."},
        {"PREPAR3D V3.x", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V3.x\\", false, "",
         packages("Lockheed Martin\\Prepar3D v3", "Prepar3D v3 Files\\add-ons"), false, true, "Prepar3D is running (Prepar3D.exe)."},
        {"PREPAR3D V4.x", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V4.x\\", false, "",
         packages("Lockheed Martin\\Prepar3D v4", "Prepar3D v4 Add-ons"), false, true, "Prepar3D is running (Prepar3D.exe)."},
        {"PREPAR3D V5.x", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - PREPAR3D V5.x\\", true, "", "", true, true, "FSX is running (fsx.exe)."},
        {"false", "HKLM\\SOFTWARE\\trevalix\\Zorvanta - false\\", true, "", "", true, true, "FSX is running (fsx.exe)."},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        // Start-up takes the roaming folder from this value. With "C:\AppData" here, the boxed
        // edition's file becomes C:\AppData\Microsoft\FSX\FSX.cfg.
        registries.values = {{"HKCU\\Volatile Environment:APPDATA", "C:\\AppData"}};
        registries.keys.insert(c.productKey);
        // Gives the row's text as the Version in config.ini, from which start-up works out the
        // edition.
        testenv::FakeProfile profile(log, c.text);
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        const InstallContext ctx = RunShowStep("C:\\Z\\ZorvantaConfig.exe", profile, registries, messages, window);
        // The double logs each key it is asked to open, with its root and closing backslash, so
        // this finds the exact key and not just one that contains the edition's name.
        EXPECT_NE(std::find(log.begin(), log.end(), "open " + c.productKey), log.end()) << c.text;
        EXPECT_EQ(ctx.terrainRadiusOffered, c.lodOffered) << c.text;
        EXPECT_EQ(window.lodGroupHidden, !c.lodOffered) << c.text;
        // LOD group and FSX.cfg are separate facts: an unknown edition is offered the group
        // although no file is written for it.
        EXPECT_EQ(ctx.terrainRadiusWritten, !c.fsxCfg.empty()) << c.text;
        EXPECT_EQ(ctx.simConfigPath, c.fsxCfg) << c.text;

        // Every library file there, none naming the add-on: each place the edition reads is read.
        MemoryLibrary library;
        // Files for all five editions are laid out each time, so only the edition's own choice
        // decides what is read. The v2 row, for instance, must leave its add-ons.cfg alone
        // although it is there.
        for (const char* folder : {"Microsoft\\FSX", "Microsoft\\FSX-SE", "Lockheed Martin\\Prepar3D v2",
                                   "Lockheed Martin\\Prepar3D v3", "Lockheed Martin\\Prepar3D v4"}) {
            library.Put(data + folder + "\\scenery.cfg", kDefaultAreas);
            library.Put(data + folder + "\\add-ons.cfg", "[Package.0]\r\nPATH=C:\\Other\r\nACTIVE=true\r\n");
            library.Put(roaming + folder + "\\add-ons.cfg", "[Package.1]\r\nPATH=C:\\Other 2\r\nACTIVE=true\r\n");
        }
        // The finding is not needed. What counts is the list of reads, and as no file names the
        // add-on, the check has no reason to stop early.
        CheckLibrary(ctx, library, registries);
        EXPECT_EQ(Joined(library.reads), c.reads) << c.text;

        // An edition that is known asks only about its own simulator's process; an unknown one
        // asks about either, because it cannot be told which one matters.
        EXPECT_EQ(RunningSimulatorQuestion(ctx, {"fsx.exe"}).has_value(), c.asksFsx) << c.text;
        EXPECT_EQ(RunningSimulatorQuestion(ctx, {"Prepar3D.exe"}).has_value(), c.asksPrepar3d) << c.text;
        // The process list has Prepar3D.exe first, yet an unknown edition must name FSX: the order
        // of the question comes from core and not from the list.
        const auto both = RunningSimulatorQuestion(ctx, {"Prepar3D.exe", "fsx.exe"});
        // Stops before the optional is read, which would be undefined if it held nothing.
        ASSERT_TRUE(both) << c.text;
        EXPECT_EQ(both->substr(0, c.question.size()), c.question) << c.text;
    }
}

// One line after the scenery lines, saying where in the simulator to act; that the choices are
// applied only where every file is as chosen; none where the scenery lines already say the
// files are not there.
TEST(LibraryReport, OneAdviceLineAfterTheSceneryLines) {
    InstallContext ctx = Context("C:\\FSX\\Addon Scenery\\Zorvanta\\", "FSX");
    using Setup = void (*)(ApplyResult&);
    struct Case {
        const char* name;
        LibraryFinding finding;
        // A plain function pointer, so the lambdas given here must not capture. A null pointer
        // leaves the result as it is, which stands for an apply without scenery problems.
        Setup scenery;  // nothing: every file as chosen
        std::string text;
        MessageKind kind;
    };
    LibraryFinding off{LibraryVerdict::SwitchedOff, "Zorvanta Antarctica", false, {}, ""};
    LibraryFinding offPackage{LibraryVerdict::SwitchedOff, "Zorvanta package", true, {}, ""};
    LibraryFinding missing{LibraryVerdict::Missing, "", false, {kFsxCfg}, ""};
    // Three files were looked in, two of them called add-ons.cfg. The report gives names without
    // folders and says each once: "scenery.cfg, add-ons.cfg and 25 add-on.xml files".
    LibraryFinding missingPackages{LibraryVerdict::Missing, "", false, {kP3dCfg, kCommonAddOns, kUserAddOns}, "", 25};
    // One package read, for the singular: "1 add-on.xml file".
    LibraryFinding missingOnePackage{LibraryVerdict::Missing, "", false, {kP3dCfg}, "", 1};
    LibraryFinding active{LibraryVerdict::Active, "", false, {}, ""};
    // The reason "damaged" must not reach the pilot: the report is the same as for Active.
    LibraryFinding silent{LibraryVerdict::Silent, "", false, {}, "damaged"};
    // Starts with a small letter because it follows "but" in the usual report. After a scenery
    // problem it is a line of its own and starts with a capital.
    const std::string offLine =
        "the simulator's Scenery Library lists this add-on as \"Zorvanta Antarctica\" switched off, so the "
        "simulator will not show it: in the simulator, open Scenery Library in the World menu and switch it on.";
    const std::string missingTail =
        "), so the simulator will not show its scenery: in the simulator, open Scenery Library in the World menu, add "
        "the folder C:\\FSX\\Addon Scenery\\Zorvanta\\ and switch it on.";
    // May stand only where every file is as chosen. In the rows with a scenery problem the advice
    // appears without these words, or not at all.
    const std::string applied = "Change settings successful!\nYour choices are applied, but ";
    const std::string stillActive = "Some scenery files could not be switched:\n1 file still active: Zvt_McMurdo_Ice";
    const Setup oneStillActive = [](ApplyResult& r) {
        r.scenery.problems.push_back({"Zvt_McMurdo_Ice", FileState::StillActive});
    };
    // Marks every file of the table as missing. The report then tells the pilot to reinstall, and
    // advice to add the folder to the library would send him the wrong way.
    const Setup allMissing = [](ApplyResult& r) {
        for (const SceneryFile& f : SceneryFiles())
            r.scenery.problems.push_back({std::string(f.baseName), FileState::Missing});
    };
    // If the Scenery folder is not there or cannot be listed, the report ends with that line. The
    // library's finding is dropped in these three setups although it holds something to say.
    const Setup noFolder = [](ApplyResult& r) { r.scenery.listing = ListStatus::FolderMissing; };
    const Setup denied = [](ApplyResult& r) {
        r.scenery.listing = ListStatus::Denied;
        r.scenery.systemError = 5;
    };
    const Setup failed = [](ApplyResult& r) {
        r.scenery.listing = ListStatus::Failed;
        r.scenery.systemError = 21;
    };
    // clang-format off
    const Case cases[] = {
        {"active", active, nullptr, "Change settings successful!", MessageKind::Plain},
        {"silent", silent, nullptr, "Change settings successful!", MessageKind::Plain},
        {"switched off", off, nullptr, applied + offLine, MessageKind::Information},
        {"package off", offPackage, nullptr, applied + "the simulator's add-on package \"Zorvanta package\", which holds this add-on's scenery, is switched off, so the simulator will not show it: switch it on in Prepar3D's list of add-ons.", MessageKind::Information},
        {"missing", missing, nullptr, applied + "the simulator's Scenery Library does not name this add-on's folder (looked in scenery.cfg" + missingTail, MessageKind::Information},
        {"missing, 25 packages read", missingPackages, nullptr, applied + "the simulator's Scenery Library does not name this add-on's folder (looked in scenery.cfg, add-ons.cfg and 25 add-on.xml files" + missingTail, MessageKind::Information},
        {"missing, one package read", missingOnePackage, nullptr, applied + "the simulator's Scenery Library does not name this add-on's folder (looked in scenery.cfg and 1 add-on.xml file" + missingTail, MessageKind::Information},
        {"with a scenery problem: not said to be applied", off, oneStillActive, stillActive + "\nThe simulator's Scenery Library lists this add-on as \"Zorvanta Antarctica\" switched off, so the simulator will not show it: in the simulator, open Scenery Library in the World menu and switch it on.", MessageKind::Warning},
        {"no file there", missing, allMissing, "Some scenery files could not be switched:\nNone of the add-on's 47 scenery files is in C:\\FSX\\Addon Scenery\\Zorvanta\\Scenery\\: reinstall the add-on.", MessageKind::Warning},
        {"no Scenery folder", off, noFolder, "Scenery folder not found: C:\\FSX\\Addon Scenery\\Zorvanta\\Scenery\\", MessageKind::Warning},
        {"listing refused", missing, denied, "Windows refused to list the Scenery folder C:\\FSX\\Addon Scenery\\Zorvanta\\Scenery\\ (error 5): start ZorvantaConfig.exe with \"Run as administrator\" and apply again.", MessageKind::Warning},
        {"listing failed", missing, failed, "Windows could not list the Scenery folder C:\\FSX\\Addon Scenery\\Zorvanta\\Scenery\\ (error 21): check that Explorer opens this folder (a network drive must be connected) and apply again.", MessageKind::Warning},
    };
    // clang-format on
    for (const Case& c : cases) {
        ApplyResult result;
        // Says that the look at the scenery folder took place; the result starts without problems,
        // and a row's setup then adds its own.
        result.sceneryChecked = true;
        if (c.scenery) c.scenery(result);
        result.library = c.finding;
        // Only the report is built here, from a result put together by hand. No apply and no
        // library check run, so a failing row points at the wording.
        const Report report = ReportFor(result, ctx);
        EXPECT_EQ(report.text, c.text) << c.name;
        EXPECT_EQ(report.kind, c.kind) << c.name;
    }
}

// Run as another account than the one signed in, whose roaming application data, Documents and
// HKCU are not the pilot's: only the machine's files are read, and only Active is said where the
// pilot's own files could say otherwise. The same libraries as the signed-in user, for contrast.
TEST(LibraryAccount, AnotherAccountReadsOnlyTheMachinesFiles) {
    // The account that runs the program can differ from the one signed in, for instance after "Run
    // as administrator" with another user's password. Known folders and HKCU then belong to the
    // wrong person. The table runs each library under both accounts: what the machine's files
    // settle alone stays the same, and what the pilot's own files could change becomes Silent.
    const std::string me = "C:\\P3D Add-ons\\Zorvanta";
    const std::string pkg = "C:\\P3D Add-ons\\ZorvantaPackage";
    const std::string xml =
        "<SimBase.Document><AddOn.Name>Zorvanta package</AddOn.Name><AddOn.Component>"
        "<Category>Scenery</Category><Path>" +
        me + "</Path></AddOn.Component></SimBase.Document>";
    const auto listed = [&](const std::string& active) {
        return "[Package.0]\r\nPATH=" + pkg + "\r\nTITLE=Zorvanta listed\r\nACTIVE=" + active + "\r\n";
    };
    const std::string pkgXml = pkg + "\\add-on.xml";
    // The exact reason expected. It sets these silent rows apart from one caused by a damaged or
    // unreadable file, which would give a reason of its own.
    const char* notRead = "another account: the signed-in user's own library files are not read";
    const std::string listDocuments = std::string("list ") + kDiscovered;
    const auto P3d = [](const std::string& more) { return std::string(kP3dCfg) + more; };
    struct Case {
        const char* name;
        const char* edition;
        // For scenery.cfg an empty text does not mean "no such file" in the end: the loop then
        // writes one whose area for the add-on is switched off.
        std::string sceneryCfg, commonAddOns, userAddOns;  // empty: no such file
        LibraryVerdict otherVerdict;
        const char* otherText;   // Silent: the reason; SwitchedOff: the title; Missing: the places looked in
        // Shows where the search stops. For a package in the machine's file its add-on.xml is read
        // as well; the user's add-ons.cfg and the Documents listing are left out.
        std::string otherReads;  // joined by '|'; empty: not compared
        // The contrast with the same files. "Package on, user's add-ons.cfg" is Active for the
        // pilot but Silent for another account, which cannot see that file.
        Expect own;              // as the signed-in user
    };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    // clang-format off
    const Case cases[] = {
        {"area on", "PREPAR3D V4.x", kDefaultAreas + Area(3, "Z", me, "TRUE"), "", "",
         LibraryVerdict::Active, "", kP3dCfg, {LibraryVerdict::Active, ""}},
        {"package on, machine's add-ons.cfg", "PREPAR3D V4.x", kDefaultAreas, listed("true"), "",
         LibraryVerdict::Active, "", P3d("|" + std::string(kCommonAddOns) + "|" + pkgXml), {LibraryVerdict::Active, ""}},
        {"package off, machine's add-ons.cfg", "PREPAR3D V4.x", kDefaultAreas, listed("false"), "",
         kSilent, notRead, P3d("|" + std::string(kCommonAddOns) + "|" + pkgXml), {kOff, "Zorvanta listed", true}},
        {"package off, user's add-ons.cfg", "PREPAR3D V4.x", kDefaultAreas, "", listed("false"),
         kSilent, notRead, P3d("|" + std::string(kCommonAddOns)), {kOff, "Zorvanta listed", true}},
        {"package on, user's add-ons.cfg", "PREPAR3D V4.x", kDefaultAreas, "", listed("true"),
         kSilent, notRead, P3d("|" + std::string(kCommonAddOns)), {LibraryVerdict::Active, ""}},
        {"area off", "PREPAR3D V3.x", "", "", "", kSilent, notRead, "", {kOff, "Z"}},
        {"named nowhere", "PREPAR3D V4.x", kDefaultAreas, "", "",
         kSilent, notRead, P3d("|" + std::string(kCommonAddOns)), {LibraryVerdict::Missing, std::string(kP3dCfg)}},
        // The boxed FSX keeps its whole library in the machine's files.
        {"FSX, area off", "FSX", kDefaultAreas + Area(3, "Z", me, "FALSE"), "", "", kOff, "Z", kFsxCfg, {kOff, "Z"}},
        {"FSX, named nowhere", "FSX", kDefaultAreas, "", "", LibraryVerdict::Missing, kFsxCfg, kFsxCfg,
         {LibraryVerdict::Missing, kFsxCfg}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const RunAs runAs : {RunAs::OtherAccount, RunAs::SignedInUser}) {
            const bool other = runAs == RunAs::OtherAccount;
            const std::string name = std::string(c.name) + (other ? ", another account" : ", signed-in user");
            const std::string edition = c.edition;
            // The one FSX row and the one v3 row need their own folder; all others are v4. The
            // path must agree with the edition, or the check would find no scenery.cfg.
            const std::string dataFolder = edition == "FSX" ? "C:\\ProgramData\\Microsoft\\FSX"
                                           : edition == "PREPAR3D V3.x"
                                               ? "C:\\ProgramData\\Lockheed Martin\\Prepar3D v3"
                                               : "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4";
            MemoryLibrary library;
            library.Put(dataFolder + "\\scenery.cfg",
                        c.sceneryCfg.empty() ? kDefaultAreas + Area(3, "Z", me, "FALSE") : c.sceneryCfg);
            if (!c.commonAddOns.empty()) library.Put(kCommonAddOns, c.commonAddOns);
            if (!c.userAddOns.empty()) library.Put(kUserAddOns, c.userAddOns);
            // Put in every row, but it is reached only through an add-ons.cfg that lists the
            // package, so it changes nothing in rows without one.
            library.Put(pkgXml, xml);
            std::vector<std::string> log;
            testenv::FakeRegistries registries(log);
            // The account is passed in here. The tests that leave this argument out get the
            // verdicts of the signed-in user.
            const LibraryFinding finding = CheckLibrary(Context(me + "\\", c.edition), library, registries, runAs);
            // `package` is left false for the other account. That is enough, as the only
            // SwitchedOff among those rows is an area of scenery.cfg.
            const Expect expect = other ? Expect{c.otherVerdict, c.otherText} : c.own;
            ExpectFinding(finding, expect, name);
            // What follows concerns the other account only; the signed-in user may and must read
            // the files in his profile.
            if (!other) continue;
            if (expect.verdict == kSilent) {
                EXPECT_EQ(finding.why, expect.title) << name;
            }
            if (!c.otherReads.empty()) {
                EXPECT_EQ(Joined(library.reads), c.otherReads) << name;
            }
            // Looks through every read, not only in the rows whose list is compared: no path may
            // lie in the profile of the known folders, whatever the verdict.
            for (const std::string& read : library.reads) {
                EXPECT_EQ(read.find("C:\\Users\\Pilot"), std::string::npos) << name << ": " << read;
                EXPECT_NE(read, listDocuments) << name;
            }
        }
    }
}

// The apply asks who runs it before it looks at the library, for every edition, not only where
// it wrote FSX.cfg.
TEST(LibraryAccount, TheApplyAsksWhoRunsItBeforeTheCheck) {
    struct Case {
        const char* edition;
        // The account as the system double reports it: a name means somebody else is signed in,
        // nothing means the program runs as the signed-in user.
        std::optional<std::string> otherUser;
        // The add-on's area is off in each row. For v4 the pilot's own package list might still
        // have it on, so another account gets Silent; the boxed edition has no such list and keeps
        // SwitchedOff.
        LibraryVerdict verdict;
    };
    const Case cases[] = {
        {"PREPAR3D V4.x", "admin", LibraryVerdict::Silent},
        {"PREPAR3D V4.x", std::nullopt, LibraryVerdict::SwitchedOff},
        {"FSX", "admin", LibraryVerdict::SwitchedOff},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        testenv::MemoryFileSystem fs;
        testenv::RecordingMessages messages;
        testenv::FakeSystem system;
        system.otherUser = c.otherUser;
        MemoryLibrary library;
        ApplyServices services{registries, fs, messages, system, &library};
        const InstallContext ctx = testenv::ContextFor("C:\\Z\\", c.edition, "C:\\AppData\\FSX.cfg");
        fs.folder = "C:\\Z\\Scenery\\";
        for (std::string_view base : testenv::TableBaseNames()) fs.files[std::string(base) + ".bgl"] = "x";
        registries.keys.insert("HKLM\\SOFTWARE\\trevalix\\" + ctx.productKeyName + "\\");
        const std::string area = kDefaultAreas + Area(3, "Z", "C:\\Z", "FALSE");
        // Both editions' files are put, so the row's edition decides which one is read and no row
        // turns Silent for want of a file.
        library.Put(kFsxCfg, area);
        library.Put(kP3dCfg, area);
        // Uses RunApply and reads the finding itself. A report would not do: Silent and Active
        // look the same in it.
        const ApplyResult result = RunApply(testenv::Choose(true, true, false), ctx, services);
        EXPECT_EQ(result.library.verdict, c.verdict) << c.edition << " " << c.otherUser.value_or("signed-in user");
    }
}

// scenery.cfg and add-ons.cfg without a mark are 8-bit text of the system's code page (here the
// double of 1252; the real ones: the tests under Wine), add-on.xml is UTF-8 unless declared
// otherwise: titles read as written, and an area of another folder never silences the verdict.
TEST(LibraryCodePage, TitlesAsWrittenAndOtherFoldersNeverSilence) {
    const std::string fsxMe = "C:\\FSX\\Addon Scenery\\Zorvanta";
    // The literal is cut before "dpol" because "d" is a hex digit and would be taken into the
    // escape \xBC.
    const std::string sued =
        "C:\\FSX\\Addon Scenery\\Zorvanta S\xC3\xBC"
        "dpol";  // UTF-8, as core holds it
    const std::string p3dMe = "C:\\P3D Add-ons\\Zorvanta";
    const std::string flughaefen =
        "C:\\P3D Add-ons\\Flugh\xC3\xA4"
        "fen";
    // The declaration is a part of its own because the encoding named in it decides how the bytes
    // of the path are read. With another encoding an ASCII path can still be trusted to mean what
    // it says; one with letters beyond ASCII gives Silent.
    const auto xml = [](const std::string& declaration, const std::string& path) {
        return "<?xml version=\"1.0\"" + declaration +
               "?>\r\n<SimBase.Document><AddOn.Name>Zorvanta</AddOn.Name>"
               "<AddOn.Component><Category>Scenery</Category><Path>" +
               path + "</Path></AddOn.Component></SimBase.Document>";
    };
    const auto listed = [](const std::string& path, const std::string& title) {
        return "[Package.0]\r\nPATH=" + path + "\r\nTITLE=" + title + "\r\nACTIVE=false\r\n";
    };
    // In code page 1252 the byte FC is ü and 96 is the dash U+2013, which core must hold as C3 BC
    // and E2 80 93. A folder written in UTF-8 without a mark is read as code-page text as well:
    // its ü becomes two letters, the name no longer fits, and the verdict is Missing. The byte DC
    // is the capital Ü, and whether that is the same folder only the file system knows, so that
    // row is Silent.
    struct Case {
        const char* name;
        std::string folder;                   // the add-on's, without its backslash
        std::string sceneryCfg;               // FSX's, or with addOnsCfg Prepar3D v4's
        std::string addOnsCfg;                // the machine's add-ons.cfg; empty: FSX
        std::string packageFolder, addOnXml;  // the package listed
        Expect expect;
    };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    // clang-format off
    const Case cases[] = {
        {"a title in the code page", fsxMe, kDefaultAreas + Area(3, "Zorvanta S\xFC" "dpol \x96 Antarktis", fsxMe, "FALSE"), "", "", "",
         {kOff, "Zorvanta S\xC3\xBC" "dpol \xE2\x80\x93 Antarktis"}},
        {"the folder's own name in the code page", sued, kDefaultAreas + Area(3, "S\xFC" "dpol", "C:\\FSX\\Addon Scenery\\Zorvanta S\xFC" "dpol", "FALSE"), "", "", "",
         {kOff, "S\xC3\xBC" "dpol"}},
        {"the folder's name in other letter case outside ASCII", sued, kDefaultAreas + Area(3, "Z", "C:\\FSX\\Addon Scenery\\Zorvanta S\xDC" "dpol", "TRUE"), "", "", "",
         {kSilent, ""}},
        {"another folder outside ASCII, ours off", fsxMe, kDefaultAreas + Area(3, "Flugh\xE4" "fen", "C:\\FSX\\Addon Scenery\\Flugh\xE4" "fen", "TRUE") + Area(4, "Z", fsxMe, "FALSE"), "", "", "",
         {kOff, "Z"}},
        {"another folder outside ASCII, ours missing", fsxMe, kDefaultAreas + Area(3, "Flugh\xE4" "fen", "C:\\FSX\\Addon Scenery\\Flugh\xE4" "fen", "TRUE"), "", "", "",
         {LibraryVerdict::Missing, kFsxCfg}},
        {"UTF-8 bytes without a mark are code-page text too", sued, kDefaultAreas + Area(3, "Z", sued, "FALSE"), "", "", "",
         {LibraryVerdict::Missing, kFsxCfg}},
        {"a package path in the code page", p3dMe, kDefaultAreas, listed("C:\\P3D Add-ons\\Flugh\xE4" "fen", "Flugh\xE4" "fen Zorvanta"), flughaefen, xml("", p3dMe),
         {kOff, "Flugh\xC3\xA4" "fen Zorvanta", true}},
        {"add-on.xml without a mark is UTF-8", sued, kDefaultAreas, listed("C:\\P3D Add-ons\\Z", "Z"), "C:\\P3D Add-ons\\Z", xml(" encoding=\"utf-8\"", sued),
         {kOff, "Z", true}},
        {"add-on.xml declared in another encoding, an ASCII path", p3dMe, kDefaultAreas, listed("C:\\P3D Add-ons\\Z", "Z"), "C:\\P3D Add-ons\\Z", xml(" encoding='ISO-8859-1'", p3dMe),
         {kOff, "Z", true}},
        {"add-on.xml declared in another encoding, a path outside ASCII", sued, kDefaultAreas, listed("C:\\P3D Add-ons\\Z", "Z"), "C:\\P3D Add-ons\\Z", xml(" encoding=\"ISO-8859-1\"", "C:\\FSX\\Addon Scenery\\Zorvanta S\xFC" "dpol"),
         {kSilent, ""}},
        {"add-on.xml not UTF-8 and undeclared", sued, kDefaultAreas, listed("C:\\P3D Add-ons\\Z", "Z"), "C:\\P3D Add-ons\\Z", xml("", "C:\\FSX\\Addon Scenery\\Zorvanta S\xFC" "dpol"),
         {kSilent, ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MemoryLibrary library;
        // An empty add-ons.cfg text picks the boxed edition, so each row says by its data which
        // edition it runs as.
        const bool fsx = c.addOnsCfg.empty();
        // The file goes to the place of the edition chosen; under the other path the check would
        // not find it.
        library.Put(fsx ? kFsxCfg : kP3dCfg, c.sceneryCfg);
        if (!fsx) {
            library.Put(kCommonAddOns, c.addOnsCfg);
            library.Put(c.packageFolder + "\\add-on.xml", c.addOnXml);
        }
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        const LibraryFinding finding =
            CheckLibrary(Context(c.folder + "\\", fsx ? "FSX" : "PREPAR3D V4.x"), library, registries);
        ExpectFinding(finding, c.expect, c.name);
    }
}

// As another account the user's key is not read: a relative Local that then matches the folder
// only by its last names may belong to another simulator folder than the pilot's, so nothing is
// said; a verdict that no simulator folder could change stays.
TEST(LibraryAccount, AUserKeyPassedOverSilencesOnlyALastNamesMatch) {
    // Two keys can name the Steam Edition's folder: the machine's, which any account may read, and
    // the user's, which another account has to pass over. The rows differ in which of them is
    // there.
    const std::string steamMachine = "HKLM\\SOFTWARE\\Dovetail Games\\FSX\\10.0";
    const std::string steamUser = "HKCU\\Software\\Microsoft\\Microsoft Games\\Flight Simulator - Steam Edition\\10.0";
    const std::string steamLooked = "C:\\ProgramData\\Microsoft\\FSX-SE\\scenery.cfg";
    const std::string steamRoot = "C:\\Steam\\steamapps\\common\\FSX\\";
    // The add-on lies in the boxed edition's folder, but the library asked about is the Steam
    // Edition's. A relative area there means a folder under C:\Steam, so with the root known the
    // answer is Missing, while the last names alone would match.
    const char* boxed = "C:\\FSX\\Addon Scenery\\Zorvanta";
    const char* why = "another account: the signed-in user's own library files are not read";
    struct Case {
        const char* name;
        std::string areas;
        // With the machine's key the other account knows the root too, and both accounts come to
        // the same verdict.
        bool machineKey;  // besides the user's key, both naming the Steam Edition's folder
        // In the first row the other account has no root and the last names fit: SwitchedOff might
        // be wrong, so it is held back. Where the last names do not fit, or the area has a full
        // path, no root could change the result and the verdict stays.
        Expect other, own;
    };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kMissing = LibraryVerdict::Missing;
    // clang-format off
    const Case cases[] = {
        {"relative, by its last names", Area(3, "Z", "Addon Scenery\\Zorvanta", "FALSE"), false,
         {LibraryVerdict::Silent, why}, {kMissing, steamLooked}},
        {"relative, the machine's key read", Area(3, "Z", "Addon Scenery\\Zorvanta", "FALSE"), true,
         {kMissing, steamLooked}, {kMissing, steamLooked}},
        {"relative, other last names", "", false, {kMissing, steamLooked}, {kMissing, steamLooked}},
        {"absolute", Area(3, "Z", boxed, "FALSE"), false, {kOff, "Z"}, {kOff, "Z"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const RunAs runAs : {RunAs::OtherAccount, RunAs::SignedInUser}) {
            const bool other = runAs == RunAs::OtherAccount;
            const std::string name = std::string(c.name) + (other ? ", another account" : ", signed-in user");
            MemoryLibrary library;
            library.Put(steamLooked, kDefaultAreas + c.areas);
            std::vector<std::string> log;
            testenv::FakeRegistries registries(log);
            // The user's key is set in every row and under both accounts. What changes is only
            // whether the check may use it.
            registries.values[steamUser + ":AppPath"] = steamRoot;
            registries.keys.insert(steamUser);
            if (c.machineKey) {
                registries.values[steamMachine + ":Install_Path"] = steamRoot;
                registries.keys.insert(steamMachine);
            }
            const LibraryFinding finding =
                CheckLibrary(Context(std::string(boxed) + "\\", "FSX STEAM Edition"), library, registries, runAs);
            const Expect expect = other ? c.other : c.own;
            ExpectFinding(finding, expect, name);
            // Compares the reason too, so that a Silent with some other cause does not pass for
            // this one.
            if (expect.verdict == LibraryVerdict::Silent) {
                EXPECT_EQ(finding.why, expect.title) << name;
            }
        }
    }
}

// A relative Local is resolved against the simulator's folder as the edition's keys name it: the
// machine's key first, then the user's, each in its own registry view; where none names an
// absolute folder, the Local's last names are compared.
TEST(LibraryRoots, EachEditionsKeysDecideARelativeLocal) {
    using Values = std::map<std::string, std::string>;  // "<key>:<value>" as FakeRegistries takes them
    // The names as the registry double logs and finds them. "HKLM64" is the machine's root in the
    // 64-bit view and "HKLM" the same root in the 32-bit view, so a v4 key put under the wrong one
    // is not found.
    const std::string fsxMachine = "HKLM\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0";
    const std::string fsxUser = "HKCU\\Software\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0";
    const std::string steamMachine = "HKLM\\SOFTWARE\\Dovetail Games\\FSX\\10.0";
    const std::string steamUser = "HKCU\\Software\\Microsoft\\Microsoft Games\\Flight Simulator - Steam Edition\\10.0";
    const std::string v2Machine = "HKLM\\SOFTWARE\\Lockheed Martin\\Prepar3D v2";
    const std::string v2User = "HKCU\\Software\\Lockheed Martin\\Prepar3D v2";
    const std::string v3User = "HKCU\\Software\\Lockheed Martin\\Prepar3D v3";
    const std::string v4Machine64 = "HKLM64\\SOFTWARE\\Lockheed Martin\\Prepar3D v4";
    const std::string v4Machine32 = "HKLM\\SOFTWARE\\Lockheed Martin\\Prepar3D v4";
    const std::string v4User = "HKCU\\Software\\Lockheed Martin\\Prepar3D v4";
    struct Case {
        const char* name;
        const char* edition;
        const char* folder;  // the add-on's, without its closing backslash
        // All the registry holds for the row. The two roots use different value names, SetupPath
        // or Install_Path for the machine and AppPath for the user; a value under the other root's
        // name must be passed over.
        Values values;
        Expect expect;
    };
    // Every row has the same relative area, "Addon Scenery\Zorvanta", switched off. With the root
    // C:\FSX it is this folder, giving SwitchedOff; with D:\FSX it is another, giving Missing.
    // Without a usable root the last names fit and the verdict is SwitchedOff again. Most rows
    // therefore use a root that gives Missing, as only that proves the key was read.
    const char* boxed = "C:\\FSX\\Addon Scenery\\Zorvanta";
    const char* p3d = "C:\\P3D\\Addon Scenery\\Zorvanta";
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kMissing = LibraryVerdict::Missing;
    const std::string fsxLooked = kFsxCfg;
    const std::string steamLooked = "C:\\ProgramData\\Microsoft\\FSX-SE\\scenery.cfg";
    const std::string v2Looked = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v2\\scenery.cfg";
    const std::string v3Looked = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v3\\scenery.cfg";
    const std::string v4Looked = kP3dCfg;
    // The library file by edition, both to put the area in the right place and, in the rows, to
    // name the file looked in.
    const std::map<std::string, std::string> fileOf{{"FSX", fsxLooked},
                                                    {"FSX STEAM Edition", steamLooked},
                                                    {"PREPAR3D V2.x", v2Looked},
                                                    {"PREPAR3D V3.x", v3Looked},
                                                    {"PREPAR3D V4.x", v4Looked}};
    // clang-format off
    const Case cases[] = {
        {"boxed, the machine's key", "FSX", boxed, {{fsxMachine + ":SetupPath", "C:\\FSX\\"}}, {kOff, "Z"}},
        {"boxed, the user's key", "FSX", boxed, {{fsxUser + ":AppPath", "C:\\FSX\\"}}, {kOff, "Z"}},
        {"boxed, the user's key names another folder", "FSX", boxed, {{fsxUser + ":AppPath", "D:\\FSX\\"}}, {kMissing, fsxLooked}},
        {"boxed, the machine's key before the user's", "FSX", boxed, {{fsxMachine + ":SetupPath", "D:\\FSX"}, {fsxUser + ":AppPath", "C:\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, a relative root is passed over", "FSX", boxed, {{fsxMachine + ":SetupPath", "FSX"}, {fsxUser + ":AppPath", "D:\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, a relative root and nothing else: the last names", "FSX", boxed, {{fsxMachine + ":SetupPath", "FSX"}}, {kOff, "Z"}},
        {"boxed, no key: the last names", "FSX", boxed, {}, {kOff, "Z"}},
        {"boxed, the machine's value name in the user's key", "FSX", boxed, {{fsxUser + ":SetupPath", "D:\\FSX"}}, {kOff, "Z"}},
        // The add-on in the boxed edition's folder, the Steam Edition's area in its own.
        {"Steam, the user's key", "FSX STEAM Edition", boxed, {{steamUser + ":AppPath", "C:\\Steam\\steamapps\\common\\FSX\\"}}, {kMissing, steamLooked}},
        {"Steam, the machine's key", "FSX STEAM Edition", boxed, {{steamMachine + ":Install_Path", "C:\\Steam\\steamapps\\common\\FSX"}}, {kMissing, steamLooked}},
        {"Steam, its own folder", "FSX STEAM Edition", "C:\\Steam\\steamapps\\common\\FSX\\Addon Scenery\\Zorvanta", {{steamUser + ":AppPath", "C:\\Steam\\steamapps\\common\\FSX\\"}}, {kOff, "Z"}},
        {"Steam, only the boxed edition's keys", "FSX STEAM Edition", boxed, {{fsxMachine + ":SetupPath", "D:\\FSX"}, {fsxUser + ":AppPath", "D:\\FSX"}}, {kOff, "Z"}},
        {"v2, the machine's key", "PREPAR3D V2.x", p3d, {{v2Machine + ":SetupPath", "D:\\P3D\\"}}, {kMissing, v2Looked}},
        {"v2, the machine's value name in the user's key", "PREPAR3D V2.x", p3d, {{v2User + ":SetupPath", "D:\\P3D\\"}}, {kOff, "Z"}},
        {"v3, the user's key", "PREPAR3D V3.x", p3d, {{v3User + ":AppPath", "D:\\P3D\\"}}, {kMissing, v3Looked}},
        {"v4, the machine's key in the 64-bit view", "PREPAR3D V4.x", p3d, {{v4Machine64 + ":SetupPath", "D:\\P3D\\"}}, {kMissing, v4Looked}},
        {"v4, the machine's key in the 32-bit view only", "PREPAR3D V4.x", p3d, {{v4Machine32 + ":SetupPath", "D:\\P3D\\"}}, {kOff, "Z"}},
        {"v4, the 64-bit view names the add-on's root", "PREPAR3D V4.x", p3d, {{v4Machine64 + ":SetupPath", "C:\\P3D"}, {v4User + ":AppPath", "D:\\P3D"}}, {kOff, "Z"}},
        {"v4, the user's key", "PREPAR3D V4.x", p3d, {{v4User + ":AppPath", "D:\\P3D\\"}}, {kMissing, v4Looked}},
        // Roots in each form a folder can be written in; one that names no folder is passed over.
        {"boxed, an empty root is passed over", "FSX", boxed, {{fsxMachine + ":SetupPath", ""}, {fsxUser + ":AppPath", "D:\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, a bare drive is passed over", "FSX", boxed, {{fsxMachine + ":SetupPath", "C:"}, {fsxUser + ":AppPath", "D:\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, a root on the current drive is passed over", "FSX", boxed, {{fsxMachine + ":SetupPath", "\\FSX"}, {fsxUser + ":AppPath", "D:\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, a drive's top", "FSX", boxed, {{fsxMachine + ":SetupPath", "C:\\"}}, {kMissing, fsxLooked}},
        {"boxed, forward slashes", "FSX", boxed, {{fsxMachine + ":SetupPath", "c:/fsx/"}}, {kOff, "Z"}},
        {"boxed, the long form names another drive", "FSX", boxed, {{fsxMachine + ":SetupPath", "\\\\?\\D:\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, the long form", "FSX", boxed, {{fsxMachine + ":SetupPath", "\\\\?\\C:\\FSX"}}, {kOff, "Z"}},
        {"boxed on a share", "FSX", "\\\\Server\\Sims\\FSX\\Addon Scenery\\Zorvanta", {{fsxMachine + ":SetupPath", "\\\\server\\sims\\FSX"}}, {kOff, "Z"}},
        {"boxed, the root on another share", "FSX", "\\\\Server\\Sims\\FSX\\Addon Scenery\\Zorvanta", {{fsxMachine + ":SetupPath", "\\\\Server\\Other\\FSX"}}, {kMissing, fsxLooked}},
        {"boxed, the root on a share, the add-on on a drive", "FSX", boxed, {{fsxMachine + ":SetupPath", "\\\\Server\\Sims\\FSX"}}, {kMissing, fsxLooked}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // at() throws for an edition that is not in the map, so a misspelt row fails at once and
        // does not run with an empty path.
        const std::string cfg = fileOf.at(c.edition);
        MemoryLibrary library;
        library.Put(cfg, kDefaultAreas + Area(3, "Z", "Addon Scenery\\Zorvanta", "FALSE"));
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        registries.values = c.values;
        // Takes the key out of "key:value name" by cutting at the first colon, so that it can be
        // opened. This works because none of the key paths contains a colon; the colon of a drive
        // is in the data, not in the name.
        for (const auto& [name, data] : c.values) registries.keys.insert(name.substr(0, name.find(':')));
        ExpectFinding(CheckLibrary(Context(std::string(c.folder) + "\\", c.edition), library, registries), c.expect,
                      c.name);
    }
}

// The verdict could be right with the keys asked in another order or view, so this test compares
// the whole log of the registry double.
TEST(LibraryRoots, KeysAskedInOrderEachInItsView) {
    MemoryLibrary library;
    library.Put(kP3dCfg, kDefaultAreas + Area(3, "Z", "Addon Scenery\\Zorvanta", "FALSE"));
    std::vector<std::string> log;
    testenv::FakeRegistries registries(log);
    // A value that is not text is passed over like an absent one.
    const std::string machine = "HKLM64\\SOFTWARE\\Lockheed Martin\\Prepar3D v4";
    registries.keys.insert(machine);
    registries.values[machine + ":SetupPath"] = "";
    // Makes reading the value fail although key and value are there. The check must go on to the
    // user's key instead of stopping or taking the empty text as the root.
    registries.failing.insert("SetupPath");
    const std::string user = "HKCU\\Software\\Lockheed Martin\\Prepar3D v4";
    registries.keys.insert(user);
    // The root that is used in the end. It turns the relative area into C:\P3D\Addon
    // Scenery\Zorvanta, the add-on's folder, hence SwitchedOff.
    registries.values[user + ":AppPath"] = "C:\\P3D\\";
    const LibraryFinding finding =
        CheckLibrary(Context("C:\\P3D\\Addon Scenery\\Zorvanta\\", "PREPAR3D V4.x"), library, registries);
    // The log below shows one registry object used for both keys and freed at the end. The view is
    // set anew for each root: 64-bit for the machine's key, then back to 32-bit for the user's.
    ExpectFinding(finding, {LibraryVerdict::SwitchedOff, "Z"}, "v4");
    // clang-format off
    const std::vector<std::string> expected{
        "create read",
        "root HKLM",
        "view 64",
        "open HKLM64\\SOFTWARE\\Lockheed Martin\\Prepar3D v4",
        "read SetupPath",
        "root HKCU",
        "view 32",
        "open HKCU\\Software\\Lockheed Martin\\Prepar3D v4",
        "read AppPath",
        "free",
    };
    // clang-format on
    EXPECT_EQ(log, expected);
}

// Where the texts leave the add-on's folder unnamed, the file system says whether a folder that
// another path names is the add-on's folder all the same; it is asked only where it can change
// the verdict, only on local drives, and a folder that does not exist is never the add-on's.
TEST(LibraryIdentity, AFolderNamedByAnotherPath) {
    // The same folder can be reached by a second path, such as a link, and then no compare of
    // texts finds it. Two folders are one if both their file index and their volume agree. The
    // check asks in steps: the entry's folder without its volume, then the add-on's folder, and
    // the volume of the entry only if the index agrees.
    const std::string me = "C:\\FSX\\Addon Scenery\\Zorvanta";
    const std::string mine = me + "\\";  // the add-on's folder as the check asks for it
    const std::string link = "D:\\Linked\\Zorvanta", other = "D:\\Other";
    const std::string mineV = mine + " +volume", linkV = link + " +volume";  // asked with the volume
    // A volume serial and a file index. The values below differ from it in one part each, so a row
    // shows which part was compared.
    const FileId ours{FileIdStatus::Found, 0x1234ABCD, 0x0001000000000042};
    using Ids = std::map<std::string, FileId>;
    using Asked = std::vector<std::string>;
    struct Case {
        const char* name;
        // These areas follow the two default ones. The default Locals are relative and no root is
        // set in this test, so they cause no question and do not appear in `asked`.
        std::string areas;  // after the default ones
        Ids ids;            // besides the add-on's own, `ours`
        std::set<std::string> remote;
        LibraryVerdict verdict;
        const char* title;  // as for Expect
        // An empty list is a claim of its own: the file system was left alone, as in the rows
        // where the text already settles the verdict or the drive is not local.
        Asked asked;        // in order
    };
    const LibraryVerdict kOff = LibraryVerdict::SwitchedOff, kSilent = LibraryVerdict::Silent;
    const LibraryVerdict kActive = LibraryVerdict::Active, kMissing = LibraryVerdict::Missing;
    // The index differs by one, 43 against 42 at the end. That settles it, so the entry's volume
    // is not asked for.
    const FileId another{FileIdStatus::Found, 0x1234ABCD, 0x0001000000000043};
    // The index is the same but the volume is not. An index is unique only within its volume, so
    // without the second question this folder would be taken for the add-on's.
    const FileId otherVolume{FileIdStatus::Found, 0x1234ABCE, 0x0001000000000042};
    // The folder may exist but could not be asked. Unlike a folder that does not exist, it might
    // be the add-on's, so the verdict is Silent and not Missing.
    const FileId notReady{FileIdStatus::NotReady, 0, 0}, failed{FileIdStatus::Failed, 0, 0};
    // Zero counts as unknown in either part. Two folders on drives that report no serial would
    // otherwise look equal.
    const FileId noSerial{FileIdStatus::Found, 0, 0x0001000000000042}, noIndex{FileIdStatus::Found, 0x1234ABCD, 0};
    // clang-format off
    const Case cases[] = {
        {"a link, on", Area(3, "Linked", link, "TRUE"), {{link, ours}}, {}, kActive, "", {link, mineV, linkV}},
        {"a link, off", Area(3, "Linked", link, "FALSE"), {{link, ours}}, {}, kOff, "Linked", {link, mineV, linkV}},
        {"another folder", Area(3, "Other", link, "TRUE"), {{link, another}}, {}, kMissing, kFsxCfg, {link, mineV}},
        {"the same index on another volume", Area(3, "Other", link, "TRUE"), {{link, otherVolume}}, {}, kMissing, kFsxCfg, {link, mineV, linkV}},
        {"a folder that does not exist", Area(3, "Gone", link, "TRUE"), {}, {}, kMissing, kFsxCfg, {link}},
        {"a drive that is not local", Area(3, "Remote", "\\\\nas\\sim\\Zorvanta", "TRUE"), {}, {"\\\\nas\\sim\\Zorvanta"}, kSilent, "", {}},
        {"a drive that is not ready", Area(3, "Disc", link, "TRUE"), {{link, notReady}}, {}, kSilent, "", {link}},
        {"a folder that cannot be asked", Area(3, "Refused", link, "TRUE"), {{link, failed}}, {}, kSilent, "", {link}},
        {"no volume serial", Area(3, "Z", link, "TRUE"), {{link, noSerial}}, {}, kSilent, "", {link, mineV, linkV}},
        {"no file index", Area(3, "Z", link, "TRUE"), {{link, noIndex}}, {}, kSilent, "", {link}},
        {"the add-on's folder without an index", Area(3, "Z", link, "TRUE"), {{link, ours}, {mine, noIndex}}, {}, kSilent, "", {link, mineV}},
        {"the add-on's folder cannot be asked", Area(3, "Z", link, "TRUE"), {{link, ours}, {mine, failed}}, {}, kSilent, "", {link, mineV}},
        {"a link with a doubtful section", Area(3, "Z", link, "TRUE") + "Active=FALSE\r\n", {{link, ours}}, {}, kSilent, "", {link, mineV, linkV}},
        {"the add-on's own identity asked once", Area(3, "A", other, "TRUE") + Area(4, "B", link, "TRUE"), {{other, another}, {link, ours}}, {}, kActive, "", {other, mineV, link, linkV}},
        // Named by its text: nothing to ask, not even of a drive far away.
        {"named, on", Area(3, "Remote", "\\\\nas\\sim", "TRUE") + Area(4, "Z", me, "TRUE"), {}, {"\\\\nas\\sim"}, kActive, "", {}},
        // Named by its text but off: only an entry switched on could change that.
        {"named off, another off elsewhere", Area(3, "Z", me, "FALSE") + Area(4, "Remote", "\\\\nas\\sim", "FALSE"), {}, {"\\\\nas\\sim"}, kOff, "Z", {}},
        {"named off, a link on", Area(3, "Z", me, "FALSE") + Area(4, "Linked", link, "TRUE"), {{link, ours}}, {}, kActive, "", {link, mineV, linkV}},
        {"named off, a far folder on", Area(3, "Z", me, "FALSE") + Area(4, "Remote", "\\\\nas\\sim", "TRUE"), {}, {"\\\\nas\\sim"}, kSilent, "", {}},
        // Relative Locals are matched by their last names when no root is known: nothing to ask.
        {"relative, no root", Area(3, "Z", "Linked\\Zorvanta", "TRUE"), {}, {}, kMissing, kFsxCfg, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MemoryLibrary library;
        library.Put(kFsxCfg, kDefaultAreas + c.areas);
        library.ids = c.ids;
        // emplace does not replace an entry that is there. Rows that give the add-on's own folder
        // another identity, such as one without an index, therefore keep it; all others get
        // `ours`.
        library.ids.emplace(mine, ours);
        library.remote = c.remote;
        std::vector<std::string> log;
        testenv::FakeRegistries registries(log);
        ExpectFinding(CheckLibrary(Context(mine, "FSX"), library, registries), {c.verdict, c.title}, c.name);
        // Compared for every row, also where the verdict is right: a question too many can mean a
        // long wait on a drive that does not answer.
        EXPECT_EQ(library.asked, c.asked) << c.name;
    }
}

TEST(LibraryIdentity, RelativeLocalsAndPackagesAskedByTheFolderTheyName) {
    // With the simulator's root known, every area names a folder of its own: each is asked.
    MemoryLibrary library;
    // With the root C:\FSX the area means C:\FSX\Linked\Zorvanta. By its text this is not the
    // add-on's folder, and only the identity shows that it is.
    library.Put(kFsxCfg, kDefaultAreas + Area(3, "Z", "Linked\\Zorvanta", "FALSE"));
    // Both paths get volume 7 and index 42, which makes them one folder. The default areas have no
    // entry and count as folders that do not exist.
    library.ids["C:\\FSX\\Linked\\Zorvanta"] = {FileIdStatus::Found, 7, 42};
    library.ids["C:\\FSX\\Addon Scenery\\Zorvanta\\"] = {FileIdStatus::Found, 7, 42};
    std::vector<std::string> log;
    testenv::FakeRegistries registries(log);
    const std::string key = "HKLM\\SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0";
    registries.keys.insert(key);
    registries.values[key + ":SetupPath"] = "C:\\FSX\\";
    ExpectFinding(CheckLibrary(Context("C:\\FSX\\Addon Scenery\\Zorvanta\\", "FSX"), library, registries),
                  {LibraryVerdict::SwitchedOff, "Z"}, "relative");
    // The entries' folders are asked first, in the order of the file and without a volume. Only
    // when the third one exists does the add-on's folder follow, and as both have index 42, that
    // entry's volume is asked last.
    const std::vector<std::string> asked{"C:\\FSX\\Scenery\\World", "C:\\FSX\\Addon Scenery",
                                         "C:\\FSX\\Linked\\Zorvanta", "C:\\FSX\\Addon Scenery\\Zorvanta\\ +volume",
                                         "C:\\FSX\\Linked\\Zorvanta +volume"};
    EXPECT_EQ(library.asked, asked);
    // Three areas lie on C:, but whether the drive is local is the same for all of them, so the
    // answer must be kept.
    EXPECT_EQ(library.driveQuestions, 1) << "one drive, asked once";

    // A package's component, relative to the package, through a link.
    MemoryLibrary p3d;
    // The default areas stay relative here, as no root is set for v4, and so they add no question
    // to the list compared at the end.
    p3d.Put(kP3dCfg, kDefaultAreas);
    p3d.Put(kCommonAddOns, "[Package.0]\r\nPATH=D:\\Packages\\Z\r\nTITLE=Zorvanta listed\r\nACTIVE=false\r\n");
    // The component's path is just "Scenery". It is resolved against the package's folder, giving
    // D:\Packages\Z\Scenery, and not against the simulator's.
    p3d.Put("D:\\Packages\\Z\\add-on.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AddOnXml\" version=\"4,0\" "
            "id=\"add-on\">\r\n  <AddOn.Name>Z</AddOn.Name>\r\n  <AddOn.Component>\r\n    <Category>Scenery</Category>"
            "\r\n    <Path>Scenery</Path>\r\n  </AddOn.Component>\r\n</SimBase.Document>\r\n");
    // The package's folder on D: and the add-on's on C: get the same identity, as if one were a
    // link to the other.
    p3d.ids["D:\\Packages\\Z\\Scenery"] = {FileIdStatus::Found, 7, 42};
    p3d.ids["C:\\P3D Add-ons\\Zorvanta\\"] = {FileIdStatus::Found, 7, 42};
    ExpectFinding(CheckLibrary(Context("C:\\P3D Add-ons\\Zorvanta\\", "PREPAR3D V4.x"), p3d, registries),
                  {LibraryVerdict::SwitchedOff, "Zorvanta listed", true}, "package");
    // The same three steps as for an area, with the full path of the component. The title reported
    // still comes from add-ons.cfg, since the identity only decides whether the folder is the
    // add-on's.
    EXPECT_EQ(p3d.asked, (std::vector<std::string>{"D:\\Packages\\Z\\Scenery", "C:\\P3D Add-ons\\Zorvanta\\ +volume",
                                                   "D:\\Packages\\Z\\Scenery +volume"}));
}
