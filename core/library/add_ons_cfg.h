#pragma once
// The packages an add-ons.cfg lists.
#include <optional>
#include <string_view>
#include <vector>

namespace zorvanta {

// Texts point into the file's text.
struct ListedPackage {
    std::string_view section;  // "Package.0"
    std::string_view path;     // the package's folder, as written
    std::optional<std::string_view> active, title;
    bool doubtful = false;  // its section or one of its keys given twice, differently
};

struct AddOnsCfg {
    std::vector<ListedPackage> packages;  // those with a PATH, in the file's order
    bool discoveryPaths = false;          // it names further folders to look for packages in
};

AddOnsCfg AddOnsCfgOf(std::string_view text);

}  // namespace zorvanta
