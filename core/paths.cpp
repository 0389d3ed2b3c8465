#include "paths.h"

#include <algorithm>

#include "text_util.h"

namespace zorvanta {

std::string TempPathFor(const std::string& path, unsigned long processId) {
    return path + kTempMarker + std::to_string(processId) + kTempExtension;
}

std::optional<unsigned long> TempOwnerOf(const std::string& fileName, const std::string& targetName) {
    const std::string lead = targetName + kTempMarker;
    const std::string ext = kTempExtension;
    if (fileName.size() <= lead.size() + ext.size() || fileName.size() > lead.size() + ext.size() + 10) return {};
    if (!EqualsNoCase(std::string_view(fileName).substr(0, lead.size()), lead)) return {};
    if (!EqualsNoCase(std::string_view(fileName).substr(fileName.size() - ext.size()), ext)) return {};
    const std::string digits = fileName.substr(lead.size(), fileName.size() - lead.size() - ext.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const unsigned long long id = std::stoull(digits);
    if (id > 0xFFFFFFFFull) return {};
    return static_cast<unsigned long>(id);
}

}  // namespace zorvanta
