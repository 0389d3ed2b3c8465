/*
 * Looks up one value in a profile file, loading and parsing the file afresh on each call, so
 * nothing is kept between calls.
 */
#include "platform/profile_reader.h"

#include "core/profile_read.h"
#include "core/utf.h"
#include "platform/file_system.h"
#include "platform/wide.h"

namespace zorvanta::win32 {

std::string Win32ProfileReader::ReadString(const std::string& path, const std::string& section, const std::string& key,
                                           const std::string& def) {
    Win32FileSystem files;
    const LoadedFile file = files.Load(path);
    // A file that can't be loaded gives the default, just as a value that isn't found does.
    if (file.status != LoadStatus::Loaded) return def;
    const auto value = ProfileValue(ProfileText(file.bytes, AnsiToUtf16), Utf16FromUtf8(section), Utf16FromUtf8(key));
    return value ? Utf8FromUtf16(*value) : def;
}

}  // namespace zorvanta::win32
