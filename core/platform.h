#pragma once
// What core needs from the operating system. platform/ implements these on Win32; core's tests
// run on doubles of them, and what Wine cannot produce the adapters' tests force through seams.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvanta {

enum class RootKey { CurrentUser, LocalMachine };

// Which program's registry a key is read in on 64-bit Windows: HKLM\SOFTWARE of a 32-bit program
// is another key than a 64-bit program's (HKCU\Software is the same for both).
enum class RegistryView { Bits32, Bits64 };

// Only what an occasion needs: start-up reads, an apply queries and sets values.
enum class KeyAccess { Read, ReadWrite };

enum class KeyOpenStatus { Opened, Missing, Denied, Failed };

struct KeyOpen {
    KeyOpenStatus status = KeyOpenStatus::Failed;
    explicit operator bool() const { return status == KeyOpenStatus::Opened; }
};

// A registry object: a root key, one access mode, a view (the 32-bit one at first), at most
// one open key.
class Registry {
public:
    virtual ~Registry() = default;
    // Switching the root closes the open key.
    virtual void SetRoot(RootKey root) = 0;
    // Keys are opened in this view from now on; switching it closes the open key.
    virtual void SetView(RegistryView view) = 0;
    // Never creates. A leading backslash starts at the root, otherwise at the open key
    // (or the root when none is open). A failed open changes nothing.
    virtual KeyOpen OpenKey(const std::string& path) = 0;
    virtual bool HasValue(const std::string& name) = 0;
    // Empty text when no key is open or the value is absent or has no data;
    // throws AppError for a non-string value or data that cannot be fetched.
    virtual std::string ReadString(const std::string& name) = 0;
    // Stores REG_SZ with its terminating NUL; throws AppError on any failure.
    virtual void WriteString(const std::string& name, const std::string& text) = 0;
};

class RegistryFactory {
public:
    virtual ~RegistryFactory() = default;
    // Root HKEY_CURRENT_USER, the 32-bit view, no key open; keys are opened with the given access.
    virtual std::unique_ptr<Registry> Create(KeyAccess access) = 0;
};

class ProfileReader {
public:
    virtual ~ProfileReader() = default;
    // GetPrivateProfileString semantics: the default when file, section or key is missing.
    virtual std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                                   const std::string& def) = 0;
};

// Why a file operation failed, as far as the pilot can act on it.
enum class FileStatus {
    Ok,
    NotFound,      // source or folder missing
    DriveMissing,  // on a drive (or named by a link to one) that is not connected or not ready
    InvalidName,   // a path no file can have
    Exists,        // the target name is taken
    AccessDenied,  // the user's rights do not allow it
    InUse,         // another program holds the file open
    ReadOnly,      // the file's own read-only attribute
    Changed,       // the file changed since it was read (Store only)
    TooLarge,      // larger than a read may hold, or memory ran out
    NotText,       // text whose encoding cannot be told for sure (UTF-16 without a mark)
    Damaged,       // content no text file holds: NUL bytes, broken UTF-16
    Other,
};

struct FileResult {
    FileResult(FileStatus s = FileStatus::Other) : status(s) {}
    FileStatus status;
    // Store: copies of the file's earlier content that the tool made and kept beside it, as the
    // pilot sees their paths, because the file does not hold those bytes (a replace could not
    // put them back; the simulator made a new file since). Never deleted by the tool.
    std::vector<std::string> kept;
    explicit operator bool() const { return status == FileStatus::Ok; }
};

// A folder's plain files, or why they could not be listed.
enum class ListStatus { Listed, FolderMissing, Denied, Failed };

struct FolderListing {
    ListStatus status = ListStatus::Failed;
    std::vector<std::string> names;  // when Listed
    std::uint32_t systemError = 0;   // Denied or Failed: the system's error code
    std::string systemText;          // and the system's own words for it (may be empty)
};

enum class LoadStatus { Loaded, Missing, Failed };

struct LoadedFile {
    LoadStatus status = LoadStatus::Failed;
    std::string bytes;
    FileStatus cause = FileStatus::Ok;  // why it failed
};

// The most bytes FileSystem::Load reads: a larger file fails with TooLarge, unread.
inline constexpr std::size_t kMaxLoadBytes = std::size_t{1} << 30;

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A move that never overwrites; names matched without regard to letter case.
    virtual FileResult Rename(const std::string& from, const std::string& to) = 0;
    // Names of the plain files in a folder; FolderMissing only when the folder does not exist.
    virtual FolderListing ListFiles(const std::string& folder) = 0;
    // Missing only when the file itself is absent from an existing folder; TooLarge for a
    // file over kMaxLoadBytes.
    virtual LoadedFile Load(const std::string& path) = 0;
    // Replaces (or creates) the file with new content in one step, so that it is never
    // left half written; refuses a read-only file. `expected` is what the new content was
    // made from (nothing: the file was absent); when the file no longer holds exactly that
    // right before the replace, nothing is written and the result is Changed. The old content
    // stays under a name of the tool's until the new content is in place, and goes back on
    // failure; where it cannot, or where such a copy is found beside a file that does not
    // hold its bytes, the result names it (kept). A copy found where the file is gone is put
    // back in its place first.
    virtual FileResult Store(const std::string& path, const std::string& bytes,
                             const std::optional<std::string>& expected) = 0;
};

enum class MessageKind {
    Plain,        // no icon
    Information,  // information icon
    Warning,      // warning icon
    Error         // the framework's error report: stop icon
};

enum class Answer { Cancel, TryAgain, Continue };

class Messages {
public:
    virtual ~Messages() = default;
    // A modal box with one OK button, captioned with the application title.
    virtual void Show(const std::string& text, MessageKind kind) = 0;
    // A modal box with Retry and Cancel and a warning icon; true for Retry.
    virtual bool AskRetry(const std::string& text) = 0;
    // A modal box with Cancel, Try Again and Continue and a warning icon.
    virtual Answer AskCancelTryContinue(const std::string& text) = 0;
};

// The running processes, or why the system did not list them: a list that could not be read
// is never an empty one.
struct ProcessList {
    bool read = false;
    std::vector<std::string> names;  // file names ("fsx.exe") as the process list gives them
    std::uint32_t systemError = 0;   // not read: the system's error code
    std::string systemText;          // and its own words for it (may be empty)
};

// Facts about the running system that an apply checks before it changes anything.
class SystemState {
public:
    virtual ~SystemState() = default;
    virtual ProcessList RunningPrograms() = 0;
    // The name of the user this program runs as, when that is not the user signed in to
    // the session (elevated with another account's password); nothing otherwise or when
    // it cannot be told.
    virtual std::optional<std::string> OtherUserName() = 0;
};

// Folders of the signed-in user and of the machine, as the shell names them.
enum class KnownFolder { CommonAppData, RoamingAppData, Documents };

// What a path names, as the file system tells one file or folder from another whatever the
// path's spelling (links, junctions, other drive letters, short names).
enum class FileIdStatus {
    Found,     // volume and file hold the file system's answer (zero: it gives none)
    Missing,   // nothing of that name, or its folder missing
    NotReady,  // the drive holds no medium or is not ready
    Failed,    // any other reason it could not be asked (access refused, say)
};

struct FileId {
    FileIdStatus status = FileIdStatus::Failed;
    std::uint32_t volume = 0;  // the volume's serial number
    std::uint64_t file = 0;    // the file's index on its volume
};

// A look at the simulator's own files that never changes them.
class LibraryFiles {
public:
    virtual ~LibraryFiles() = default;
    // The whole file, opened for reading only and shared for every use, so that a simulator
    // holding it open is not disturbed; a file over `maxBytes` fails with TooLarge, unread.
    virtual LoadedFile ReadShared(const std::string& path, std::size_t maxBytes) = 0;
    // Names of the sub-folders of a folder; empty when it does not exist, nothing when it
    // cannot be listed.
    virtual std::optional<std::vector<std::string>> ListFolders(const std::string& folder) = 0;
    // Without a closing backslash; nothing when Windows does not say.
    virtual std::optional<std::string> FolderOf(KnownFolder folder) = 0;
    // 8-bit text of the system's code page for non-Unicode programs as UTF-16, as the system
    // decodes it: the text of a library file without a mark.
    virtual std::u16string FromCodePage(std::string_view bytes) = 0;
    // True when a full path lies on a drive of this machine (a fixed disk or a RAM disk), which
    // answers at once; only the drive's kind is asked, nothing on it. Network, removable and
    // optical drives, and drive letters Windows does not know, are not local.
    virtual bool OnLocalDrive(const std::string& path) = 0;
    // The identity of the file or folder a full path names, opened for its attributes only and
    // shared for every use. The volume's serial number only `withVolume` (else zero): asking
    // the volume costs far more than the file's index.
    virtual FileId IdentityOf(const std::string& path, bool withVolume) = 0;
};

}  // namespace zorvanta
