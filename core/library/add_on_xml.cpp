#include "core/library/add_on_xml.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/ini.h"
#include "core/text_util.h"

namespace zorvanta {
namespace {

// Whether `xml` holds the element `name` in a form this reading does not follow: with attributes
// or a blank in its tag, empty (`<name/>`), or its name in other letter case.
bool OtherForm(std::string_view xml, std::string_view name) {
    const std::string tag = "<" + std::string(name);
    for (std::size_t at = 0; at + tag.size() <= xml.size(); ++at) {
        if (!EqualsNoCase(xml.substr(at, tag.size()), std::string_view(tag))) continue;
        const char next = at + tag.size() < xml.size() ? xml[at + tag.size()] : '\0';
        const bool sameName = next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
        if (!sameName) continue;  // another element whose name starts alike
        if (next != '>' || xml.substr(at, tag.size()) != tag) return true;
    }
    return false;
}

// The text of the <name> element in `xml`, entities resolved; nothing when absent or when it is
// given twice, in another form, or holds markup or an entity this reading does not know.
std::optional<std::string> ElementText(std::string_view xml, std::string_view name, bool& bad) {
    if (OtherForm(xml, name)) return bad = true, std::nullopt;
    const std::string open = "<" + std::string(name) + ">", close = "</" + std::string(name) + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = xml.find(close, start);
    if (end == std::string_view::npos) return bad = true, std::nullopt;
    // Given twice, which one the simulator takes is not known.
    if (xml.find(open, end) != std::string_view::npos) return bad = true, std::nullopt;
    const std::string_view raw = ini::Trim(xml.substr(start + open.size(), end - start - open.size()));
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '<') return bad = true, std::nullopt;
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const auto known = std::find_if(std::begin(kEntities), std::end(kEntities),
                                        [&](const auto& e) { return raw.substr(i).starts_with(e.first); });
        if (known == std::end(kEntities)) return bad = true, std::nullopt;
        text += known->second;
        i += known->first.size() - 1;
    }
    return text;
}

}  // namespace

std::optional<AddOnPackage> ParseAddOnXml(std::string xml) {
    for (std::size_t at; (at = xml.find("<!--")) != std::string::npos;) {
        const std::size_t end = xml.find("-->", at + 4);
        if (end == std::string::npos) return std::nullopt;
        xml.erase(at, end + 3 - at);
    }
    // A document left open is one the simulator's reading refuses.
    const std::size_t document = xml.find("<SimBase.Document");
    if (xml.find("<![CDATA[") != std::string::npos || document == std::string::npos ||
        xml.find("</SimBase.Document>", document) == std::string::npos)
        return std::nullopt;
    AddOnPackage package;
    bool bad = false;
    package.name = ElementText(xml, "AddOn.Name", bad).value_or("");
    const std::string open = "<AddOn.Component>", close = "</AddOn.Component>";
    for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos;) {
        const std::size_t end = xml.find(close, at);
        if (end == std::string::npos) return std::nullopt;
        const std::string_view component = std::string_view(xml).substr(at, end - at);
        const auto category = ElementText(component, "Category", bad);
        const auto path = ElementText(component, "Path", bad);
        if (category && path && EqualsNoCase(std::string_view(*category), std::string_view("Scenery")))
            package.sceneryPaths.push_back(*path);
        at = end;
    }
    if (bad || OtherForm(xml, "AddOn.Component")) return std::nullopt;
    return package;
}

}  // namespace zorvanta
