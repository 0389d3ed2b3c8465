#include "install_context.h"

namespace zorvanta {

std::string InstallFolderOf(const std::string& programPath) {
    const auto cut = programPath.find_last_of("\\:");
    std::string folder = cut == std::string::npos ? std::string() : programPath.substr(0, cut + 1);
    // Drop the separator unless the folder is a root ("C:\", "\") or a bare drive ("C:").
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':' &&
        folder[folder.size() - 2] != '\\')
        folder.pop_back();
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

std::string ProgramFileNameOf(const std::string& programPath) {
    const auto cut = programPath.find_last_of("\\:");
    const std::string name = cut == std::string::npos ? programPath : programPath.substr(cut + 1);
    return name.empty() ? std::string(kProgramFileName) : name;
}

std::string ProductKeyPathOf(const std::string& productKeyName) { return kProductKeyFolder + productKeyName + "\\"; }

}  // namespace zorvanta
