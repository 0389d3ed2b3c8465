// The choices as a failing test prints them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/scenery.h"

using namespace zorvanta;
using testenv::Choose;

TEST(ChoicesPrinter, NamesTheCheckedButtonOfEachGroup) {
    OptionChoices noLights = Choose(false, false, true, true);
    // Clears the one checked button of its group and checks no other, so that group has no choice
    // at all. The printer must show "-" in its place and still print the other three: {late,
    // deactivated, -, 8.5}.
    noLights.checked[static_cast<std::size_t>(Radio::LightsOn)] = false;
    const std::pair<OptionChoices, std::string> cases[] = {
        {Choose(false, false, true, true), "{late, deactivated, on, 8.5}"},
        {Choose(true, true, false), "{early, activated, off, 4.5}"},
        {noLights, "{late, deactivated, -, 8.5}"},
        {OptionChoices{}, "{-, -, -, -}"},
    };
    for (const auto& [choices, text] : cases) EXPECT_EQ(testing::PrintToString(choices), text);
}
