// The look at the simulator's scenery library with real files in the prefix: the common
// application-data folder of each edition, the packages of the add-on editions, a file the
// simulator holds open, and the report an apply shows.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/doubles.h"
#include "common/utf16_text.h"
#include "core/apply.h"
#include "core/library/check.h"
#include "platform/file_system.h"
#include "platform/handles.h"
#include "platform/library_files.h"
#include "platform/registry.h"
#include "platform/system_state.h"
#include "support/installation.h"

using namespace zorvanta;
using testenv::Choose;

namespace {

// Opening of a report that has something to add after a successful apply. It ends in "but " with
// the space, so each test appends text that starts in lower case; with nothing to add, the tests
// expect just the first sentence.
const char kApplied[] = "Change settings successful!\nYour choices are applied, but ";

// A folder of the user's shell folders pointed elsewhere, so that nothing lands in the real
// Documents folder (which Wine links to the Unix home).
testenv::UserValueOverride ShellFolderOverride(const char* name, const std::string& folder) {
    // The braces build the returned override in place, so it takes effect once, in the object the
    // caller keeps.
    return {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", name, folder};
}

// Drops the last character without looking at it, so the folder must end in a backslash:
// "C:\\Temp\\a\\" gives "C:\\Temp\\a". For an empty string size() - 1 wraps to npos and the result
// is empty again.
std::string WithoutBackslash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

// One area section of scenery.cfg as raw bytes. The number n serves as section number and as
// layer, so joined areas must be numbered on: Area(3, "Z", me, "FALSE") gives [Area.3], Layer=3
// and Active=FALSE. The closing blank line lets the next section be appended directly.
std::string Area(int n, const std::string& title, const std::string& local, const char* active) {
    return "[Area." + std::to_string(n) + "]\r\nTitle=" + title + "\r\nLocal=" + local +
           "\r\nLayer=" + std::to_string(n) + "\r\nActive=" + active + "\r\nRequired=FALSE\r\n\r\n";
}
// Base text of the library files in these tests. Neither area names the add-on's folder, so alone
// it leads to the "does not name this add-on's folder" report, and tests add their own areas from
// number 3 on.
const std::string kDefaultAreas = "[General]\r\nTitle=FS World Scenery\r\n\r\n" +
                                  Area(1, "Default Terrain", "Scenery\\World", "TRUE") +
                                  Area(2, "Addon Scenery", "Addon Scenery", "TRUE");

// An installation of one edition with healthy scenery, the user's roaming and Documents folders
// pointed at temporary ones, and the services of the real program.
struct Rig {
    // The order of the members matters from here on: later ones are built from earlier ones, and
    // they are destroyed in reverse.
    testenv::Installation inst;
    // Declared before the overrides, which read their paths. On destruction the overrides
    // therefore go first, and the user's shell folders no longer point here when the temporary
    // folders go.
    testenv::TempFolder roaming{"roaming"}, documents{"documents"}, fsxCfg{"fsxcfg"};
    testenv::UserValueOverride roamingOverride = ShellFolderOverride("AppData", WithoutBackslash(roaming.path()));
    testenv::UserValueOverride documentsOverride = ShellFolderOverride("Personal", WithoutBackslash(documents.path()));
    win32::Win32RegistryFactory registries;
    win32::Win32FileSystem files;
    testenv::RecordingMessages messages;
    win32::Win32SystemState system;
    win32::Win32LibraryFiles library{[](const char* name) { return LoadLibraryA(name); }};
    // Holds the address of the library above, so it must come after it, and a copied Rig would
    // still point into the first one.
    ApplyServices services{registries, files, messages, system, &library};
    InstallContext ctx;

    // Passing false for withKey sets up an installation on which the apply ends in an error;
    // OnlyAfterACompletedApply relies on that.
    explicit Rig(const std::string& edition, bool withKey = true) : inst(edition, withKey) {
        // The same three choices as in Apply() below, so that the apply finds healthy scenery for
        // what it is asked to set. Change both together.
        inst.PutHealthyScenery(Choose(true, true, true));
        ctx = testenv::ContextFor(inst.folder(), edition, fsxCfg.path() + "FSX.cfg");
    }
    // May be called repeatedly on one rig: a test rewrites the library file between calls and
    // looks at the newest message.
    ApplyResult Apply() { return ApplyAndReport(Choose(true, true, true), ctx, services); }
    // Text of the last message. The placeholder keeps back() from being called on an empty vector
    // and makes a comparison fail with a readable value.
    std::string Shown() const { return messages.shown.empty() ? "<nothing>" : messages.shown.back().text; }
};

}  // namespace

// The common folder is the fixed one of the prefix; the other two show that the overrides of the
// rig have taken effect. The names come back without a closing backslash, so code that appends a
// file name has to add one.
TEST(LibraryFolders, AsWindowsNamesThem) {
    Rig rig("FSX");
    EXPECT_EQ(rig.library.FolderOf(KnownFolder::CommonAppData), "C:\\ProgramData");
    EXPECT_EQ(rig.library.FolderOf(KnownFolder::RoamingAppData), WithoutBackslash(rig.roaming.path()));
    EXPECT_EQ(rig.library.FolderOf(KnownFolder::Documents), WithoutBackslash(rig.documents.path()));
}

// Takes each edition through four states of its library: the add-on listed but off, not listed,
// listed and on, and no library file at all.
TEST(LibraryAreas, EachEditionsFileInTheCommonFolderAndTheReportsFullText) {
    struct Case {
        const char* edition;
        const char* file;  // in C:\ProgramData
        // Whether the first content is written as UTF-16 little endian behind the mark FF FE; the
        // two later contents are single bytes for every edition.
        bool utf16;
    };
    const Case cases[] = {
        {"FSX", "C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", false},
        {"FSX STEAM Edition", "C:\\ProgramData\\Microsoft\\FSX-SE\\scenery.cfg", true},
        {"PREPAR3D V2.x", "C:\\ProgramData\\Lockheed Martin\\Prepar3D v2\\scenery.cfg", false},
        {"PREPAR3D V3.x", "C:\\ProgramData\\Lockheed Martin\\Prepar3D v3\\scenery.cfg", true},
        {"PREPAR3D V4.x", "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\scenery.cfg", true},
    };
    for (const Case& c : cases) {
        Rig rig(c.edition);
        const std::string me = WithoutBackslash(rig.inst.folder());
        // The area is number 3 because the default text ends with number 2. Its title is what the
        // report has to quote.
        const std::string off = kDefaultAreas + Area(3, "Zorvanta Antarctica", me, "FALSE");
        const std::string bytes = c.utf16 ? "\xFF\xFE" + testenv::Utf16Le(off) : off;
        {
            // Lives until the end of the inner block. The last apply of the loop comes after that
            // block because it needs the file gone.
            testenv::SimulatorFile cfg(c.file, bytes);
            rig.Apply();
            EXPECT_EQ(rig.Shown(), std::string(kApplied) +
                                       "the simulator's Scenery Library lists this add-on as \"Zorvanta Antarctica\" "
                                       "switched off, so the simulator will not show it: in the simulator, open "
                                       "Scenery Library in the World menu and switch it on.")
                << c.edition;
            EXPECT_EQ(rig.messages.shown.back().kind, MessageKind::Information) << c.edition;
            // Compares bytes and not text, so that a rewrite in another encoding, or without the
            // mark, would show as well.
            EXPECT_EQ(testenv::TryReadBytes(c.file), bytes) << c.edition << ": the library is never written";

            // Replaces the content while cfg still stands for the file. With the default areas
            // alone no area leads to the add-on.
            testenv::WriteBytes(c.file, kDefaultAreas);
            rig.Apply();
            // The folder appears in this report with its closing backslash, as the installation
            // gives it, whereas the areas are written without one.
            EXPECT_EQ(rig.Shown(), std::string(kApplied) +
                                       "the simulator's Scenery Library does not name this add-on's folder (looked "
                                       "in scenery.cfg), so the simulator will not show its scenery: in the "
                                       "simulator, open Scenery Library in the World menu, add the folder " +
                                       rig.inst.folder() + " and switch it on.")
                << c.edition;

            // With the area switched on there is nothing to add, and the message kind drops from
            // Information to Plain.
            testenv::WriteBytes(c.file, kDefaultAreas + Area(3, "Zorvanta", me, "TRUE"));
            rig.Apply();
            EXPECT_EQ(rig.Shown(), "Change settings successful!") << c.edition;
            EXPECT_EQ(rig.messages.shown.back().kind, MessageKind::Plain) << c.edition;
        }
        rig.Apply();  // no library file: nothing to say
        EXPECT_EQ(rig.Shown(), "Change settings successful!") << c.edition;
    }
}

// scenery.cfg without a mark in the system's code page (1252 here; 1250 and 1251:
// gui_codepage_tests): the title as written, and an area of another folder with letters outside
// ASCII leaves the verdict on ours standing.
TEST(LibraryAreas, CodePageTitlesAsWritten) {
    Rig rig("FSX");
    const std::string me = WithoutBackslash(rig.inst.folder());
    // The literals are cut after \xE4 and \xFC because a hex escape takes in all hex digits that
    // follow: "\xE4fen" would read E4FE as one value. The split must stay when the texts are
    // edited.
    const std::string cfg = kDefaultAreas +
                            Area(3,
                                 "Flugh\xE4"
                                 "fen",
                                 "Addon Scenery\\Flugh\xE4"
                                 "fen",
                                 "TRUE") +
                            Area(4,
                                 "Zorvanta S\xFC"
                                 "dpol \x96 Antarktis",
                                 me, "FALSE");
    testenv::SimulatorFile file("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", cfg);
    rig.Apply();
    // The report is expected in UTF-8: byte FC of code page 1252 becomes C3 BC, and byte 96, the
    // en dash U+2013, becomes E2 80 93. The dash tells 1252 from Latin-1, where 96 is a control
    // character.
    EXPECT_EQ(rig.Shown(), std::string(kApplied) +
                               "the simulator's Scenery Library lists this add-on as \"Zorvanta S\xC3\xBC"
                               "dpol "
                               "\xE2\x80\x93 Antarktis\" switched off, so the simulator will not show it: in the "
                               "simulator, open Scenery Library in the World menu and switch it on.");
}

TEST(LibraryAreas, OnlyAfterACompletedApply) {
    Rig rig("FSX", false);
    // This content would bring up the "does not name" report after a successful apply, so a silent
    // verdict here comes from the failed apply and not from the file.
    testenv::SimulatorFile cfg("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", kDefaultAreas);
    const ApplyResult result = rig.Apply();
    // Stops the test if the apply went through, since the checks below say something only about a
    // failed one.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.library.verdict, LibraryVerdict::Silent);
    EXPECT_EQ(result.library.why, "") << "not looked at";
    EXPECT_EQ(rig.Shown().find("Scenery Library"), std::string::npos);
}

TEST(LibraryAreas, ReadsAFileTheSimulatorHoldsOpenAndNothingTooLarge) {
    Rig rig("FSX");
    const std::string me = WithoutBackslash(rig.inst.folder());
    // Switched off on purpose: the verdict SwitchedOff proves that the content was read, while a
    // failed read would end in Silent.
    const std::string off = kDefaultAreas + Area(3, "Z", me, "FALSE");
    testenv::SimulatorFile cfg("C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg", off);
    {
        // Open for writing and deleting, sharing everything: only a read that shares all of it gets in.
        const win32::OwnedFile held(CreateFileA(cfg.path().c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Without the open handle the block would test an ordinary read, hence the stop. The
        // handle closes at the end of the block, before the file is written again.
        ASSERT_TRUE(held);
        const LoadedFile read = rig.library.ReadShared(cfg.path(), kMaxLibraryBytes);
        EXPECT_EQ(read.status, LoadStatus::Loaded);
        EXPECT_EQ(read.bytes, off);
        EXPECT_EQ(rig.Apply().library.verdict, LibraryVerdict::SwitchedOff);
    }
    // The padding is as long as the limit itself, so the file exceeds it by the length of off.
    // Spaces leave the area as it was, which makes the size the reason for the change from
    // SwitchedOff to Silent.
    testenv::WriteBytes(cfg.path(), off + std::string(kMaxLibraryBytes, ' '));
    const LoadedFile huge = rig.library.ReadShared(cfg.path(), kMaxLibraryBytes);
    EXPECT_EQ(huge.status, LoadStatus::Failed);
    EXPECT_EQ(huge.cause, FileStatus::TooLarge);
    EXPECT_EQ(rig.Apply().library.verdict, LibraryVerdict::Silent);
    // A library too large to read does not spoil the apply: the user sees the plain success.
    EXPECT_EQ(rig.Shown(), "Change settings successful!");
    // A missing folder is no file either; a missing folder to list is an empty one.
    EXPECT_EQ(rig.library.ReadShared("C:\\ProgramData\\No Such Folder\\scenery.cfg", 100).status, LoadStatus::Missing);
    EXPECT_EQ(rig.library.ListFolders("C:\\ProgramData\\No Such Folder"), std::vector<std::string>{});
}

TEST(LibraryPackages, AddOnPackagesOfTheV4Edition) {
    const char* common = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\";
    struct Case {
        const char* name;
        // Where the package is known from: an add-ons.cfg under the roaming folder, one in the
        // common folder, or its place under Documents. The fourth case sets two of them and shows
        // that a listing as off outweighs the discovery, which alone counts as on.
        bool listedByUser, listedForAll, discovered;
        // Goes into the ACTIVE line of the listing. It is empty in the last case, where no listing
        // is written and the value goes unused.
        const char* active;
        std::string report;  // after "Change settings successful!"; "": nothing more
    };
    const std::string packageOff =
        "\nYour choices are applied, but the simulator's add-on package \"Zorvanta listed\", which holds this "
        "add-on's scenery, is switched off, so the simulator will not show it: switch it on in Prepar3D's list of "
        "add-ons.";
    // clang-format off
    const Case cases[] = {
        {"listed by the user, off", true, false, false, "false", packageOff},
        {"listed for all users, off", false, true, false, "false", packageOff},
        {"listed for all users, on", false, true, false, "true", ""},
        {"discovered in Documents, listed off", true, false, true, "false", packageOff},
        {"discovered in Documents, never listed", false, false, true, "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        Rig rig("PREPAR3D V4.x");
        // The scenery library does not name the add-on, so in the cases with an empty report it is
        // the package alone that prevents the "does not name" text.
        testenv::SimulatorFile cfg(std::string(common) + "scenery.cfg", kDefaultAreas);
        testenv::TempFolder elsewhere("package");
        // A discovered package has to lie in the add-ons folder under Documents; the others lie in
        // a folder of their own, which can be found only through a listing.
        const std::string package =
            c.discovered ? rig.documents.path() + "Prepar3D v4 Add-ons\\Zorvanta" : WithoutBackslash(elsewhere.path());
        // The Path element ties the package to this installation. The name here is "Zorvanta" and
        // the listing says "Zorvanta listed", so the report shows which of the two titles was
        // used.
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AddOnXml\" "
            "version=\"4,0\" id=\"add-on\">\r\n  <AddOn.Name>Zorvanta</AddOn.Name>\r\n"
            "  <AddOn.Component>\r\n    <Category>Scenery</Category>\r\n    <Path>" +
            WithoutBackslash(rig.inst.folder()) + "</Path>\r\n  </AddOn.Component>\r\n</SimBase.Document>\r\n";
        testenv::SimulatorFile addOnXml(package + "\\add-on.xml", xml);
        const std::string entry = "[Package.0]\r\nPATH=" + package + "\r\nTITLE=Zorvanta listed\r\nACTIVE=" + c.active +
                                  "\r\nREQUIRED=false\r\n";
        // Optional, so that a listing exists only in the cases that ask for it. Being declared
        // after rig, the files are destroyed before the roaming folder that holds one of them.
        std::optional<testenv::SimulatorFile> forAll, byUser;
        if (c.listedForAll) forAll.emplace(std::string(common) + "add-ons.cfg", entry);
        if (c.listedByUser) byUser.emplace(rig.roaming.path() + "Lockheed Martin\\Prepar3D v4\\add-ons.cfg", entry);
        rig.Apply();
        EXPECT_EQ(rig.Shown(), "Change settings successful!" + c.report) << c.name;
        EXPECT_EQ(testenv::TryReadBytes(addOnXml.path()), xml) << c.name;
    }
}

namespace {

// A Unix symbolic link to a folder for one test, removed before anything could enter it.
class FolderLink {
public:
    // The link is made from link_, since the parameter has been moved from by then. A failure does
    // not throw; the test has to ask made().
    FolderLink(std::string link, const std::string& target) : link_(std::move(link)) {
        made_ = testenv::MakeUnixSymlink(link_, target);
    }
    // Removes the link only if this object made it, so whatever else stood at that path stays.
    ~FolderLink() {
        if (made_) testenv::RemoveUnixSymlink(link_);
    }
    // A copy would remove the same link a second time.
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;
    bool made() const { return made_; }

private:
    std::string link_;
    bool made_ = false;
};

std::string ZDrivePath(const std::string& path) {
    std::string unixPath = testenv::UnixPathOf(path);
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return "Z:" + unixPath;
}

}  // namespace

// The add-on's folder named through Wine's drive Z: and through a Unix symbolic link: the text
// names another folder, the file system says it is the same.
TEST(LibraryIdentity, TheFolderThroughTheZDriveAndASymbolicLink) {
    Rig rig("FSX");
    const std::string me = WithoutBackslash(rig.inst.folder());
    const std::string link = rig.roaming.path() + "Zorvanta link";
    // Declared after rig, so the link is gone before the roaming folder around it is cleared away;
    // otherwise the clearing could reach the add-on's folder through it.
    const FolderLink linked(link, me);
    ASSERT_TRUE(linked.made());
    const std::string zPath = ZDrivePath(me);
    // rfind from position 0 tests only the beginning: it gives 0 if the path starts with "Z:\\"
    // and npos otherwise.
    ASSERT_EQ(zPath.rfind("Z:\\", 0), 0u) << zPath;
    EXPECT_TRUE(rig.library.OnLocalDrive(zPath));
    EXPECT_TRUE(rig.library.OnLocalDrive(link));
    EXPECT_FALSE(rig.library.OnLocalDrive("\\\\server\\share\\Zorvanta"));
    // The long spelling of the same kind of network path. It starts like a long local path, so the
    // UNC part has to be recognised.
    EXPECT_FALSE(rig.library.OnLocalDrive("\\\\?\\UNC\\server\\share\\Zorvanta"));

    struct Case {
        std::string local;
        const char* active;
        LibraryVerdict expected;
    };
    const Case cases[] = {
        {zPath, "FALSE", LibraryVerdict::SwitchedOff},
        {zPath, "TRUE", LibraryVerdict::Active},
        {link, "FALSE", LibraryVerdict::SwitchedOff},
        {link + "\\", "TRUE", LibraryVerdict::Active},
        // Folders that are there but not the add-on's, and one that is not there.
        {WithoutBackslash(rig.roaming.path()), "FALSE", LibraryVerdict::Missing},
        {ZDrivePath(rig.documents.path()), "FALSE", LibraryVerdict::Missing},
        {me + "\\Scenery", "FALSE", LibraryVerdict::Missing},
        {me + " (old)", "FALSE", LibraryVerdict::Missing},
    };
    const char* file = "C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg";
    for (const Case& c : cases) {
        // Each case has its own file, removed before the next one; the rig and the link stay the
        // same throughout.
        testenv::SimulatorFile cfg(file, kDefaultAreas + Area(3, "Zorvanta by another path", c.local, c.active));
        const ApplyResult result = rig.Apply();
        EXPECT_EQ(result.library.verdict, c.expected) << c.local << " (" << result.library.why << ")";
        if (c.expected == LibraryVerdict::SwitchedOff) {
            EXPECT_EQ(result.library.title, "Zorvanta by another path") << c.local;
        }
    }

    // The index alone is the one the volume's answer holds.
    const FileId mine = rig.library.IdentityOf(me, true), index = rig.library.IdentityOf(link, false);
    EXPECT_EQ(mine.status, FileIdStatus::Found);
    EXPECT_NE(mine.volume, 0u);
    EXPECT_NE(mine.file, 0u);
    EXPECT_EQ(index.status, FileIdStatus::Found);
    // With false as the second argument the volume is not filled in and stays 0, so such an
    // identity can be compared by its file index only.
    EXPECT_EQ(index.volume, 0u);
    // The link and the folder itself lead to the same index, which is how two differing texts are
    // known to name one folder.
    EXPECT_EQ(index.file, mine.file);
    EXPECT_EQ(rig.library.IdentityOf(me + "\\No Such Folder", false).status, FileIdStatus::Missing);
    EXPECT_EQ(rig.library.IdentityOf(me + "\\No Such Folder\\Deeper", true).status, FileIdStatus::Missing);
    // Quotes are not allowed in a Windows file name. Such a Local has to count as a folder that is
    // not there, like the missing last name and the missing parent above.
    EXPECT_EQ(rig.library.IdentityOf(me + "\\a \"quoted\" name", false).status, FileIdStatus::Missing);
}

namespace {

// `reg` of the prefix, as an installer's script would write the key. (No argument may end in a
// backslash before its closing quote.)
bool RegCommand(const std::string& arguments) {
    // A local string because CreateProcessA takes a writable command line. With no program name
    // given, it is taken from the start of this text and searched for.
    std::string command = "reg.exe " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &started))
        return false;
    const win32::OwnedHandle process = testenv::OwnProcess(started);
    // Starts as a failure, so the result is true only once a real exit code of 0 has been read.
    DWORD code = 1;
    // Waits at most 30 seconds. On a timeout the exit code is not asked for and the result is
    // false.
    return WaitForSingleObject(process.get(), 30000) == WAIT_OBJECT_0 && GetExitCodeProcess(process.get(), &code) &&
           code == 0;
}

// A simulator's key under HKLM in one registry view, for one test.
class SimulatorKey {
public:
    SimulatorKey(std::string path, const std::string& value, const std::string& data, std::string view)
        : path_(std::move(path)), view_(std::move(view)) {
        // Uses the members, as path and view have been moved from. The first case runs: add
        // "HKLM\\SOFTWARE\\Lockheed Martin\\Prepar3D v4" /v SetupPath /d "C:\\Elsewhere" /f
        // /reg:64. The value name is not quoted, so it must not contain spaces; /f keeps reg from
        // asking a question nobody would answer.
        made_ = RegCommand("add \"HKLM\\" + path_ + "\" /v " + value + " /d \"" + data + "\" /f /reg:" + view_);
    }
    // Has to name the same view as the add. A key left in the 64-bit view by the first case would
    // turn the second one, which expects that view to be empty, from SwitchedOff into Missing.
    ~SimulatorKey() { RegCommand("delete \"HKLM\\" + path_ + "\" /f /reg:" + view_); }
    SimulatorKey(const SimulatorKey&) = delete;
    SimulatorKey& operator=(const SimulatorKey&) = delete;
    bool made() const { return made_; }

private:
    std::string path_, view_;
    bool made_ = false;
};

}  // namespace

// The simulator's folder read in the registry view of its own program: Prepar3D v4's in the
// 64-bit view, the boxed FSX's in the 32-bit one. A root that names another folder makes the
// relative Local name that folder; a key in the other view is not read, and the Local's last
// names decide.
TEST(LibraryRoots, EachKeyInItsOwnRegistryView) {
    struct Case {
        const char* edition;
        const char* file;
        const char* key;
        const char* value;
        const char* view;
        LibraryVerdict expected;
    };
    const char* v4 = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\scenery.cfg";
    const char* fsx = "C:\\ProgramData\\Microsoft\\FSX\\scenery.cfg";
    const LibraryVerdict kMissing = LibraryVerdict::Missing, kOff = LibraryVerdict::SwitchedOff;
    // Two cases for each edition that differ only in the view: in the program's own view the root
    // is found and the verdict is Missing, in the other it is passed over and the verdict is
    // SwitchedOff.
    const Case cases[] = {
        {"PREPAR3D V4.x", v4, "SOFTWARE\\Lockheed Martin\\Prepar3D v4", "SetupPath", "64", kMissing},
        {"PREPAR3D V4.x", v4, "SOFTWARE\\Lockheed Martin\\Prepar3D v4", "SetupPath", "32", kOff},
        {"FSX", fsx, "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "SetupPath", "32", kMissing},
        {"FSX", fsx, "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "SetupPath", "64", kOff},
    };
    for (const Case& c : cases) {
        Rig rig(c.edition);
        const std::string me = WithoutBackslash(rig.inst.folder());
        const std::string name = me.substr(me.rfind('\\') + 1);
        testenv::SimulatorFile cfg(c.file, kDefaultAreas + Area(3, "Z", name, "FALSE"));
        // Declared after rig and made before the apply, which reads it; it is removed at the end
        // of each case.
        const SimulatorKey key(c.key, c.value, "C:\\Elsewhere", c.view);
        ASSERT_TRUE(key.made()) << c.edition << " /reg:" << c.view;
        const ApplyResult result = rig.Apply();
        EXPECT_EQ(result.library.verdict, c.expected)
            << c.edition << " /reg:" << c.view << " (" << result.library.why << ")";
    }
}
