#include "paths.h"

#include <algorithm>

#include "plan.h"
#include "text_util.h"

namespace zorvanta {
namespace {

constexpr char kSwitchedOff[] = "Apply is switched off, so that nothing is changed.";

bool Fits(const std::string& path) { return path.size() < kMaxPath; }

}  // namespace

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

std::optional<std::string> PathProblem(const InstallContext& ctx, const PathForms& forms) {
    if (!forms.programFolderHeld)
        return "The name of the add-on's folder holds characters that this program cannot use on this Windows "
               "(they are outside its code page for non-Unicode programs):\n" +
               ctx.installFolder + "\n" + kSwitchedOff +
               " Install the add-on into a folder with another name and start the program again.";
    const bool usesAppData = ctx.terrainRadiusWritten;
    if (usesAppData && !forms.appDataHeld)
        return std::string(
                   "The path of this user's application-data folder (APPDATA) holds characters that this program "
                   "cannot use on this Windows, so it cannot find FSX.cfg:\n") +
               ctx.simConfigPath + "\n" + kSwitchedOff;

    std::size_t longest = 0;
    std::string_view longestName;
    for (const SceneryFile& f : SceneryFiles())
        if (f.baseName.size() > longest) longestName = f.baseName, longest = f.baseName.size();
    const std::string scenery = SceneryFolderOf(ctx.installFolder) + std::string(longestName) + ".bgl";
    if (!Fits(scenery))
        return "The path of the add-on's scenery files is longer than this program can use (" +
               std::to_string(kMaxPath - 1) + " characters):\n" + scenery + "\n" + kSwitchedOff +
               " Install the add-on into a folder with a shorter path and start the program again.";
    // The temporary file is the longest name the FSX.cfg write uses.
    const std::string temp = TempPathFor(ctx.simConfigPath, 0xFFFFFFFFul);
    if (usesAppData && !ctx.simConfigPath.empty() && !Fits(temp))
        return "The path of FSX.cfg is longer than this program can use (" + std::to_string(kMaxPath - 1) +
               " characters with the temporary file beside it):\n" + ctx.simConfigPath + "\n" + kSwitchedOff;
    return std::nullopt;
}

}  // namespace zorvanta
