/*
 * Collects the wanted sections and their keys in one walk over the text, then finishes them in two
 * passes. During the walk the keys of all sections go into one flat vector, and firstKeys
 * remembers where each section starts. Only afterwards are the spans cut and sections of equal
 * name marked doubtful, because both need vectors that no longer grow.
 */
#include "core/library/sections.h"

#include <algorithm>
#include <cstddef>

#include "core/ini_sections.h"

namespace zorvanta {
namespace {

bool HasPrefix(std::string_view name, std::string_view prefix) {
    // Strictly longer: a name that is just the prefix, "Area." say, does not count.
    return name.size() > prefix.size() && EqualsNoCase(name.substr(0, prefix.size()), prefix);
}

// Any order that puts names equal but for letter case together; the length first is quick.
bool OrderNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

}  // namespace

Sections SectionsOf(std::string_view text, std::string_view prefix) {
    Sections sections;
    std::vector<std::size_t> firstKeys;  // by section, into keys
    ini::WalkSections(
        text,
        [&](std::string_view name) {
            if (!HasPrefix(name, prefix)) return ini::SectionStep::Skip;
            sections.list.push_back({name, {}, false});
            firstKeys.push_back(sections.keys.size());
            return ini::SectionStep::Enter;
        },
        [&](const ini::Parsed<char>& line) {
            if (!line.value) return true;
            const std::string_view value = ini::Unquoted(*line.value);
            // Only the current section's keys are searched, so the same key in two sections is no
            // conflict.
            const auto own = sections.keys.begin() + static_cast<std::ptrdiff_t>(firstKeys.back());
            const auto earlier = std::find_if(own, sections.keys.end(),
                                              [&](const KeyValue& kv) { return EqualsNoCase(kv.first, line.name); });
            if (earlier == sections.keys.end())
                sections.keys.emplace_back(line.name, value);
            else if (earlier->second != value)
                sections.list.back().doubtful = true;
            return true;
        });
    // With firstKeys {0, 3} and five keys, section 0 gets keys 0 to 2 and section 1 gets 3 and 4.
    // Cut earlier, the spans would dangle when keys reallocates; a copied Sections would still
    // point into the original's keys.
    for (std::size_t i = 0; i < sections.list.size(); ++i) {
        const std::size_t end = i + 1 < firstKeys.size() ? firstKeys[i + 1] : sections.keys.size();
        sections.list[i].keys = std::span<const KeyValue>(sections.keys).subspan(firstKeys[i], end - firstKeys[i]);
    }
    // The same name twice, in any letter case: every section of that name is doubtful.
    std::vector<Section*> byName;
    for (Section& s : sections.list) byName.push_back(&s);
    std::sort(byName.begin(), byName.end(),
              [](const Section* a, const Section* b) { return OrderNoCase(a->name, b->name); });
    // Sorting made equal names neighbours, so comparing pairs marks a name given three times on
    // all three.
    for (std::size_t i = 1; i < byName.size(); ++i)
        if (EqualsNoCase(byName[i - 1]->name, byName[i]->name)) byName[i - 1]->doubtful = byName[i]->doubtful = true;
    return sections;
}

}  // namespace zorvanta
