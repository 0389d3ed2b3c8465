#pragma once
// What core needs from the operating system. platform/ implements these on Win32;
// tests use doubles only to inject faults that Wine cannot produce.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvanta {

enum class RootKey { CurrentUser, LocalMachine };

// A registry object: a root key, full access in the 32-bit view, at most one open key.
class Registry {
public:
    virtual ~Registry() = default;
    // Switching the root closes the open key.
    virtual void SetRoot(RootKey root) = 0;
    // Never creates. A leading backslash starts at the root, otherwise at the open key
    // (or the root when none is open). A failed open changes nothing.
    virtual bool OpenKey(const std::string& path) = 0;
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
    // Root HKEY_CURRENT_USER, no key open.
    virtual std::unique_ptr<Registry> Create() = 0;
};

class ProfileReader {
public:
    virtual ~ProfileReader() = default;
    // GetPrivateProfileString semantics: the default when file, section or key is missing.
    virtual std::string ReadString(const std::string& path, const std::string& section,
                                   const std::string& key, const std::string& def) = 0;
};

enum class LoadStatus { Loaded, Missing, Failed };

struct LoadedFile {
    LoadStatus status = LoadStatus::Failed;
    std::string bytes;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A move that never overwrites; names matched without regard to letter case.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Names of the plain files in a folder, or nothing when the folder does not exist.
    virtual std::optional<std::vector<std::string>> ListFiles(const std::string& folder) = 0;
    // Missing only when the file itself is absent from an existing folder.
    virtual LoadedFile Load(const std::string& path) = 0;
    // Replaces (or creates) the file with new content in one step, so that it is never
    // left half written; refuses a read-only file. False when nothing was changed.
    virtual bool Store(const std::string& path, const std::string& bytes) = 0;
};

enum class MessageKind {
    Plain,    // no icon
    Warning,  // warning icon
    Error     // the framework's error report: stop icon
};

class Messages {
public:
    virtual ~Messages() = default;
    // A modal box with one OK button, captioned with the application title.
    virtual void Show(const std::string& text, MessageKind kind) = 0;
};

}  // namespace zorvanta
