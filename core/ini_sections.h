#pragma once
// The walk through an INI text's sections that every reader of one makes, by the line grammar of
// ini.h: each section header in turn, then the key lines under it. Lines before the first header
// belong to no section and are never seen.
#include <string_view>

#include "ini.h"

namespace zorvanta::ini {

enum class SectionStep {
    Enter,  // see this section's key lines
    Skip,   // pass over them
    Stop,   // end the walk here
};

// `onSection(name)` gives a SectionStep for each header; `onKey(const Parsed<Char>&)` is called
// for each key line of an entered section and returns false to end the walk.
template <class Char, class OnSection, class OnKey>
constexpr void WalkSections(std::basic_string_view<Char> text, OnSection&& onSection, OnKey&& onKey) {
    bool inside = false;
    while (!text.empty()) {
        const Parsed<Char> line = Parse(NextLine(text).text);
        if (line.kind == LineKind::Section) {
            const SectionStep step = onSection(line.name);
            if (step == SectionStep::Stop) return;
            inside = step == SectionStep::Enter;
            continue;
        }
        if (inside && line.kind == LineKind::Key && !onKey(line)) return;
    }
}

}  // namespace zorvanta::ini
