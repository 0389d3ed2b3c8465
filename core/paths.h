#pragma once
// Paths the program's ANSI Windows calls must be able to hold, checked before anything is touched.
#include <cstddef>
#include <optional>
#include <string>

#include "install_context.h"

namespace zorvanta {

// Windows' classic limit for a full path, its closing NUL included.
inline constexpr std::size_t kMaxPath = 260;

// The temporary file beside a file being replaced; its name says whose it is, so that a
// leftover of a crash can be told from anybody else's file.
inline constexpr char kTempMarker[] = ".ZorvantaConfig-";
inline constexpr char kTempExtension[] = ".tmp";
std::string TempPathFor(const std::string& path, unsigned long processId);

// The process id in the name of such a file beside `targetName`; nothing for any other name.
std::optional<unsigned long> TempOwnerOf(const std::string& fileName, const std::string& targetName);

// Whether the ANSI forms of the program's folder and of APPDATA name what their wide forms
// name: characters outside the code page become "?" or a look-alike of another folder.
struct PathForms {
    bool programFolderHeld = true;
    bool appDataHeld = true;
};

// Why an apply must not start here, or nothing: a folder the ANSI calls cannot name, or a
// path the apply would use that is longer than they take.
std::optional<std::string> PathProblem(const InstallContext& ctx, const PathForms& forms);

}  // namespace zorvanta
