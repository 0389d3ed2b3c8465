#pragma once
// An add-on installation on the real file system: the install folder with config.ini and
// the Scenery folder, plus the product key in the registry.
#include <map>
#include <memory>
#include <random>
#include <string>

#include "common/scenery.h"
#include "core/choices.h"
#include "core/plan.h"
#include "support/wine_env.h"

namespace testenv {

class Installation {
public:
    explicit Installation(const std::string& editionText, bool withProductKey = true);

    std::string folder() const { return root_.path(); }
    std::string scenery() const { return root_.path() + "Scenery\\"; }
    TestKey* key() { return key_.get(); }

    // Each scenery file under the given name (base name + extension), its content unique.
    void PutScenery(const std::map<std::string, std::string>& nameByBase);
    // Every file under a random one of its names, in random letter case.
    void PutRandomScenery(std::mt19937& random);
    // Each file under the name the choices require.
    void PutHealthyScenery(const zorvanta::OptionChoices& choices);

    // File name -> content of the Scenery folder.
    std::map<std::string, std::string> SceneryState() const;

private:
    TempFolder root_;
    std::unique_ptr<TestKey> key_;
};

// config.ini naming the edition in its Version line.
std::string ConfigIni(const std::string& editionText);

}  // namespace testenv
