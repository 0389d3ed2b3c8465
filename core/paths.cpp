/*
 * Builds the names of temporary and backup files and reads the process id back out of them, both
 * by the same marker and extensions.
 */
#include "paths.h"

#include <algorithm>

#include "text_util.h"

namespace zorvanta {

namespace {
// "a.cfg" with id 42 and ".tmp" gives "a.cfg.ZorvantaConfig-42.tmp".
std::string OwnPathFor(const std::string& path, unsigned long processId, const char* extension) {
    return path + kTempMarker + std::to_string(processId) + extension;
}
}  // namespace

std::string TempPathFor(const std::string& path, unsigned long processId) {
    return OwnPathFor(path, processId, kTempExtension);
}

std::string BackupPathFor(const std::string& path, unsigned long processId) {
    return OwnPathFor(path, processId, kBackupExtension);
}

std::optional<unsigned long> TempOwnerOf(const std::string& fileName, const std::string& targetName,
                                         std::string_view extension) {
    const std::string lead = targetName + kTempMarker;
    const std::string ext(extension);
    // Leaves one to ten digits for the id: 4294967295, the largest accepted, has ten, and
    // std::stoull cannot overflow on so few.
    if (fileName.size() <= lead.size() + ext.size() || fileName.size() > lead.size() + ext.size() + 10) return {};
    if (!EqualsNoCase(std::string_view(fileName).substr(0, lead.size()), lead)) return {};
    if (!EqualsNoCase(std::string_view(fileName).substr(fileName.size() - ext.size()), ext)) return {};
    const std::string digits = fileName.substr(lead.size(), fileName.size() - lead.size() - ext.size());
    // Must come before std::stoull, which would accept a sign or leading blanks and throw on
    // letters.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const unsigned long long id = std::stoull(digits);
    // Ten digits still reach 9999999999, beyond 32 bits.
    if (id > 0xFFFFFFFFull) return {};
    return static_cast<unsigned long>(id);
}

}  // namespace zorvanta
