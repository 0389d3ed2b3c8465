#pragma once
// The add-on.xml of a Prepar3D add-on package: its name and the folders of its scenery
// components, read by a plain reading that knows the shapes the simulator's packages have.
#include <optional>
#include <string>
#include <vector>

namespace zorvanta {

struct AddOnPackage {
    std::string name;                       // AddOn.Name, empty when absent
    std::vector<std::string> sceneryPaths;  // Path of each component of Category "Scenery", as written
};

// Comments are left out and the five XML entities resolved. Nothing for a shape this reading
// does not know: no SimBase.Document or one left open, CDATA, a comment or component left open,
// a component or element with attributes, empty or named in other letter case, an element given
// twice (in its component), holding markup or an unknown entity.
std::optional<AddOnPackage> ParseAddOnXml(std::string xml);

}  // namespace zorvanta
