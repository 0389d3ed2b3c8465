// The reading of a package's add-on.xml: its name and its scenery components' paths, or nothing
// for a shape the reading does not know.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/library/add_on_xml.h"

using namespace zorvanta;

namespace {

// Wraps a fragment in the XML declaration and the root element. The fragment goes in unchanged, so
// a case can leave an element or a comment open inside an otherwise complete document.
std::string Document(const std::string& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AddOnXml\" version=\"4,0\" "
           "id=\"add-on\">\r\n" +
           inside + "</SimBase.Document>\r\n";
}

// Category and path are inserted without escaping. Cases rely on that to pass blanks, entities, a
// bare ampersand or markup through to the parser, so escaping here would turn the refusal cases
// into valid documents.
std::string Component(const std::string& category, const std::string& path) {
    return "  <AddOn.Component>\r\n    <Category>" + category + "</Category>\r\n    <Path>" + path +
           "</Path>\r\n  </AddOn.Component>\r\n";
}

// What a successful reading should hold. An empty name or an empty path list is still a success,
// which differs from having no Read at all.
struct Read {
    std::string name;
    std::vector<std::string> paths;
};

}  // namespace

// Separates three outcomes: a full reading, a reading with parts absent, and a refusal. A missing
// name or a component without a path is tolerated, while a shape that could be misread, such as a
// path given twice or a tag with attributes, refuses the whole document. Category texts match in
// any letter case, so "sCeNeRy" counts, but element names do not: a lower-case category element is
// refused. An unfamiliar element such as PathList is skipped even though its name starts like
// Path.
TEST(AddOnXml, NameAndSceneryPathsOrNothing) {
    const std::string name = "  <AddOn.Name>Zorvanta</AddOn.Name>\r\n";
    struct Case {
        const char* name;
        std::string xml;
        // nullopt means that the whole document must be refused, even when its name element alone
        // could have been read.
        std::optional<Read> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"one scenery component", Document(name + Component("Scenery", "C:\\Z\\Scenery")), Read{"Zorvanta", {"C:\\Z\\Scenery"}}},
        {"scenery among others, in order", Document(name + Component("SimObjects", "C:\\Z\\Aircraft") + Component("Scenery", "A") + Component("scenery", "B")),
         Read{"Zorvanta", {"A", "B"}}},
        {"blanks around the texts", Document("<AddOn.Name>  Zorvanta \r\n</AddOn.Name>" + Component(" Scenery ", "  ..\\Z  ")), Read{"Zorvanta", {"..\\Z"}}},
        {"no name", Document(Component("Scenery", "C:\\Z")), Read{"", {"C:\\Z"}}},
        {"no scenery", Document(name + Component("Texture", "C:\\Z")), Read{"Zorvanta", {}}},
        {"a component without a path", Document(name + "  <AddOn.Component>\r\n    <Category>Scenery</Category>\r\n  </AddOn.Component>\r\n"), Read{"Zorvanta", {}}},
        {"entities", Document("<AddOn.Name>A &amp; B &lt;&gt; &quot;&apos;</AddOn.Name>" + Component("Scenery", "C:\\A&amp;B")), Read{"A & B <> \"'", {"C:\\A&B"}}},
        {"comments left out", Document(name + "<!-- " + Component("Scenery", "C:\\Old") + " -->" + Component("Scenery", "C:\\New")), Read{"Zorvanta", {"C:\\New"}}},
        {"UTF-8 letters as they are", Document(name + Component("Scenery", "C:\\Fl\xC3\xBCg")), Read{"Zorvanta", {"C:\\Fl\xC3\xBCg"}}},
        {"no SimBase.Document", "<?xml version=\"1.0\"?>\r\n<Other>" + Component("Scenery", "C:\\Z") + "</Other>", std::nullopt},
        {"a comment left open", Document(name + "<!-- " + Component("Scenery", "C:\\Z")), std::nullopt},
        {"a component left open", Document(name + "  <AddOn.Component>\r\n    <Category>Scenery</Category>\r\n"), std::nullopt},
        {"a component with attributes", Document(name + "<AddOn.Component id=\"1\">" + Component("Scenery", "C:\\Z")), std::nullopt},
        {"CDATA", Document(name + Component("Scenery", "<![CDATA[C:\\Z]]>")), std::nullopt},
        {"markup in a path", Document(name + Component("Scenery", "C:\\<b>Z</b>")), std::nullopt},
        {"an unknown entity", Document(name + Component("Scenery", "C:\\A&nbsp;B")), std::nullopt},
        {"an element left open", Document("<AddOn.Name>Zorvanta" + Component("Scenery", "C:\\Z")), std::nullopt},
        // Untidy forms of hand-written files.
        {"texts on lines of their own", Document("<AddOn.Name>\r\n  Zorvanta\r\n</AddOn.Name>\r\n<AddOn.Component>\r\n<Category>\r\n\tSCENERY\r\n</Category>\r\n<Path>\r\n\tC:\\Z\r\n</Path>\r\n</AddOn.Component>\r\n"),
         Read{"Zorvanta", {"C:\\Z"}}},
        {"a component on one line", Document("<AddOn.Component><Path>C:\\Z</Path><Category>sCeNeRy</Category></AddOn.Component>"), Read{"", {"C:\\Z"}}},
        {"entities in the name and the path", Document("<AddOn.Name>Zorvanta &amp; Co &lt;2&gt;</AddOn.Name>" + Component("Scenery", "C:\\Zorvanta &amp; Co")),
         Read{"Zorvanta & Co <2>", {"C:\\Zorvanta & Co"}}},
        {"a bare ampersand", Document(name + Component("Scenery", "C:\\Zorvanta & Co")), std::nullopt},
        {"a character reference", Document(name + Component("Scenery", "C:\\&#90;orvanta")), std::nullopt},
        {"a path given twice", Document(name + "<AddOn.Component><Category>Scenery</Category><Path>A</Path><Path>B</Path></AddOn.Component>"), std::nullopt},
        {"a category given twice", Document(name + "<AddOn.Component><Category>Texture</Category><Category>Scenery</Category><Path>A</Path></AddOn.Component>"), std::nullopt},
        {"a path left open", Document(name + "<AddOn.Component><Category>Scenery</Category><Path>C:\\Z</AddOn.Component>"), std::nullopt},
        {"the document left open", "<SimBase.Document>" + name + Component("Scenery", "C:\\Z"), std::nullopt},
        {"attributes on a path", Document(name + "<AddOn.Component><Category>Scenery</Category><Path type=\"abs\">C:\\Z</Path></AddOn.Component>"), std::nullopt},
        {"a blank in a category's tag", Document(name + "<AddOn.Component><Category >Scenery</Category><Path>C:\\Z</Path></AddOn.Component>"), std::nullopt},
        {"an empty path", Document(name + "<AddOn.Component><Category>Scenery</Category><Path/></AddOn.Component>"), std::nullopt},
        {"an element named in other letter case", Document(name + "<AddOn.Component><category>Scenery</category><Path>C:\\Z</Path></AddOn.Component>"), std::nullopt},
        {"a component's tag broken over lines", Document(name + "<AddOn.Component\r\n>" + Component("Scenery", "C:\\Z")), std::nullopt},
        {"elements whose names start alike", Document(name + "<AddOn.Component><Category>Scenery</Category><PathList>X</PathList><Path>C:\\Z</Path></AddOn.Component>"),
         Read{"Zorvanta", {"C:\\Z"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<AddOnPackage> read = ParseAddOnXml(c.xml);
        // ASSERT leaves the test at the first row where one side has a value and the other has
        // none. That keeps the dereferences of c.expected below valid, at the price of not running
        // the later rows.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.name;
        // Both sides are empty here, so the refusal was the expected one and there is nothing to
        // compare.
        if (!read) continue;
        EXPECT_EQ(read->name, c.expected->name) << c.name;
        // Vector equality covers count, order and text, so an extra path from a non-scenery
        // component or from a comment fails here.
        EXPECT_EQ(read->sceneryPaths, c.expected->paths) << c.name;
    }
}
