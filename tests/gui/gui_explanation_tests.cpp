// Explanations and previews: what a press on each radio button shows, and what it checks.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/control_ids.h"
#include "common/design_table.h"
#include "common/explanation_texts.h"
#include "driver.h"

namespace {

using gui::App;
using gui::Installation;
using zorvanta::Radio;

using testdesign::Explained;
using testdesign::ExplainedOf;
using testdesign::kExplained;
using testdesign::kLightsText;

// The visible preview panels' IDs.
std::vector<int> VisiblePanels(App& app) {
    std::vector<int> visible;
    for (int id : testdesign::kPanelIds)
        if (app.Visible(id)) visible.push_back(id);
    return visible;
}

// The explanation and the one visible panel are those of the button last pressed.
void ExpectShows(App& app, const Explained& e) {
    EXPECT_EQ(app.Text(IDC_LABEL_MSG), e.text) << "explanation after a press on " << e.name;
    EXPECT_EQ(VisiblePanels(app), std::vector<int>{e.panel}) << "visible panels after a press on " << e.name;
}

void ExpectShowsNothing(App& app) {
    EXPECT_EQ(app.Text(IDC_LABEL_MSG), "");
    EXPECT_EQ(VisiblePanels(app), std::vector<int>{});
}

// An FSX installation whose stored choices are the defaults, started.
class Explanations : public ::testing::Test {
protected:
    void SetUp() override {
        gui::MouseMove(0, 0);
        key_.emplace("FSX", std::vector<gui::RegValue>{{"Season", REG_SZ, "early"},
                                                       {"Static", REG_SZ, "true"},
                                                       {"Lights", REG_SZ, "false"},
                                                       {"LOD85", REG_SZ, "false"}});
        app_.emplace(install_.Program());
        ASSERT_TRUE(app_->Main()) << "the main window did not appear";
        ExpectShowsNothing(*app_);
    }
    void TearDown() override {
        app_.reset();
        key_.reset();
    }
    Installation install_{"FSX"};
    std::optional<gui::ProductKey> key_;
    std::optional<App> app_;
};

TEST_F(Explanations, EachMouseButtonOnEachRadioShowsItsTextAndPanelAndOnlyLeftChecks) {
    App& app = *app_;
    // Neighbours in this order show different texts, so each press must run its own handler
    // to pass; the right and middle passes meet checked and unchecked buttons, the left pass
    // meets only unchecked ones.
    constexpr Radio kOrder[] = {Radio::SeasonLate,        Radio::LightsOn, Radio::SeasonEarly,     Radio::LightsOff,
                                Radio::StaticDeactivated, Radio::Lod85,    Radio::StaticActivated, Radio::Lod45};
    struct Pass {
        int button;  // 1 left, 2 middle, 3 right
        const char* name;
    };
    constexpr Pass kPasses[] = {{3, "right"}, {2, "middle"}, {1, "left"}};
    std::array<bool, std::size(testdesign::kPanelIds)> shot{};
    for (const Pass& pass : kPasses) {
        for (Radio r : kOrder) {
            const Explained& e = ExplainedOf(r);
            SCOPED_TRACE(std::string(pass.name) + " press on " + e.name);
            const auto before = app.Choices();
            app.PostPress(gui::RadioId(r), pass.button);
            ASSERT_TRUE(app.PostedHandled()) << "the press was not handled";
            auto expected = before;
            if (pass.button == 1) expected.Check(r);
            EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(expected));
            ExpectShows(app, e);
            const auto panel = static_cast<std::size_t>(e.panel - IDC_PANEL_SEASON_EARLY);
            if (pass.button == 1 && !shot[panel]) {
                shot[panel] = true;
                gui::Screenshot(std::string("preview-") + std::to_string(panel + 1) + "-" + e.name);
            }
        }
    }
    // Presses on buttons that are already checked show their text and panel again.
    EXPECT_EQ(
        gui::Describe(app.Choices()),
        gui::Describe(gui::ChoicesOf({Radio::SeasonEarly, Radio::LightsOff, Radio::StaticActivated, Radio::Lod45})));
    for (Radio r : {Radio::SeasonEarly, Radio::LightsOff, Radio::StaticActivated, Radio::Lod45}) {
        const Explained& e = ExplainedOf(r);
        SCOPED_TRACE(std::string("left press on the checked ") + e.name);
        const auto before = app.Choices();
        app.PostPress(gui::RadioId(r), 1);
        ASSERT_TRUE(app.PostedHandled()) << "the press was not handled";
        EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(before));
        ExpectShows(app, e);
    }
}

TEST_F(Explanations, ArrowKeysChangeTheCheckButNotTheExplanation) {
    App& app = *app_;
    app.PostPress(IDC_RADIO_SEASON_EARLY, 1);
    ExpectShows(app, ExplainedOf(Radio::SeasonEarly));
    ASSERT_EQ(app.Focus(), app.Control(IDC_RADIO_SEASON_EARLY)) << "a left press focuses the button";

    ASSERT_TRUE(gui::Key("Down"));
    EXPECT_TRUE(gui::WaitUntil([&] { return app.Checked(IDC_RADIO_SEASON_LATE); }, 3000))
        << "the Down key moves the check to the late season";
    ASSERT_TRUE(app.InputHandled()) << "the Down key was not handled";
    EXPECT_FALSE(app.Checked(IDC_RADIO_SEASON_EARLY));
    ExpectShows(app, ExplainedOf(Radio::SeasonEarly));

    // Back to the season group, whose stop is now the late season.
    ASSERT_TRUE(gui::Key("shift+Tab"));
    ASSERT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(IDC_RADIO_SEASON_LATE); }, 3000));
    ASSERT_TRUE(gui::Key("Up"));
    EXPECT_TRUE(gui::WaitUntil([&] { return app.Checked(IDC_RADIO_SEASON_EARLY); }, 3000));
    ASSERT_TRUE(app.InputHandled()) << "the Up key was not handled";
    ExpectShows(app, ExplainedOf(Radio::SeasonEarly));
}

// The help key, pressed for real (a posted key never becomes WM_HELP): the focused button's
// explanation and panel, whichever button is checked and whatever showed before.
TEST_F(Explanations, HelpKeyOnAFocusedRadioShowsItsExplanationAndChecksNothing) {
    App& app = *app_;
    const auto choices = app.Choices();
    // Focused with the keyboard: from Close, Tab, Tab reach the season group's checked button.
    app.PostPress(IDC_RADIO_LIGHTS_ON, 3);
    ASSERT_TRUE(gui::Key("Tab Tab"));
    ASSERT_TRUE(gui::WaitUntil([&] { return app.Focus() == app.Control(IDC_RADIO_SEASON_EARLY); }, 3000));
    ExpectShows(app, ExplainedOf(Radio::LightsOn));
    ASSERT_TRUE(gui::Key("F1"));
    EXPECT_TRUE(gui::WaitUntil([&] { return app.Text(IDC_LABEL_MSG) == ExplainedOf(Radio::SeasonEarly).text; }, 3000))
        << "F1 explains the focused button";
    ExpectShows(app, ExplainedOf(Radio::SeasonEarly));
    EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(choices));

    // An unchecked button, focused by a left press released outside it; a right press elsewhere
    // shows another explanation and leaves the focus.
    app.PostPress(IDC_RADIO_LOD_85, 1, POINT{-40, -30});
    app.PostPress(IDC_RADIO_STATIC_DEACTIVATED, 3);
    ASSERT_EQ(app.Focus(), app.Control(IDC_RADIO_LOD_85));
    ExpectShows(app, ExplainedOf(Radio::StaticDeactivated));
    ASSERT_TRUE(gui::Key("F1"));
    EXPECT_TRUE(gui::WaitUntil([&] { return app.Text(IDC_LABEL_MSG) == ExplainedOf(Radio::Lod85).text; }, 3000))
        << "F1 explains the focused button";
    ASSERT_TRUE(app.InputHandled()) << "the key was not handled";
    ExpectShows(app, ExplainedOf(Radio::Lod85));
    EXPECT_EQ(gui::Describe(app.Choices()), gui::Describe(choices)) << "F1 checks nothing";
}

TEST_F(Explanations, LeftPressReleasedOutsideTheButtonShowsButChangesNothing) {
    App& app = *app_;
    const RECT where = app.MainScreenRect();
    // Posted messages, as automation tools send them: released far outside the button.
    app.PostPress(IDC_RADIO_STATIC_DEACTIVATED, 1, POINT{-40, -30});
    ASSERT_TRUE(app.PostedHandled()) << "the press was not handled";
    EXPECT_FALSE(app.Checked(IDC_RADIO_STATIC_DEACTIVATED));
    EXPECT_TRUE(app.Checked(IDC_RADIO_STATIC_ACTIVATED));
    ExpectShows(app, ExplainedOf(Radio::StaticDeactivated));

    // Real X input: press on "Lights On", move to the empty right part of its group, release.
    const POINT on = app.ScreenCenter(IDC_RADIO_LIGHTS_ON);
    RECT box{};
    GetWindowRect(app.Control(IDC_GROUPBOX3), &box);
    ASSERT_TRUE(gui::MouseMove(on.x, on.y));
    ASSERT_TRUE(gui::MouseDown(1));
    ASSERT_TRUE(gui::MouseMove(box.right - 30, on.y));
    ASSERT_TRUE(gui::MouseUp(1));
    gui::MouseMove(0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return app.Text(IDC_LABEL_MSG) == kLightsText; }, 3000));
    ASSERT_TRUE(app.InputHandled()) << "the release was not handled";
    EXPECT_FALSE(app.Checked(IDC_RADIO_LIGHTS_ON));
    EXPECT_TRUE(app.Checked(IDC_RADIO_LIGHTS_OFF));
    ExpectShows(app, ExplainedOf(Radio::LightsOn));
    const RECT after = app.MainScreenRect();
    EXPECT_EQ(after.left, where.left) << "the window must not move";
    EXPECT_EQ(after.top, where.top);
}

TEST(ExplanationsHiddenLodGroup, PressesWhereTheHiddenGroupWouldBeShowNothing) {
    gui::MouseMove(0, 0);
    Installation install("PREPAR3D V4.x");
    gui::ProductKey key("PREPAR3D V4.x", {{"LOD85", REG_SZ, "true"}});
    {
        App app(install.Program());
        ASSERT_TRUE(app.Main()) << "the main window did not appear";
        ASSERT_FALSE(app.Visible(IDC_GROUPBOX1));
        const RECT where = app.MainScreenRect();
        for (int id : {IDC_RADIO_LOD_85, IDC_RADIO_LOD_45}) {
            for (int button : {1, 2, 3}) {
                SCOPED_TRACE("button " + std::to_string(button) + " on control " + std::to_string(id));
                const POINT p = app.ScreenCenter(id);
                ASSERT_TRUE(gui::MouseClick(p.x, p.y, button));
                ASSERT_TRUE(app.InputHandled()) << "the click was not handled";
                ExpectShowsNothing(app);
                EXPECT_TRUE(app.Checked(IDC_RADIO_LOD_85));
                EXPECT_FALSE(app.Checked(IDC_RADIO_LOD_45));
            }
        }
        gui::MouseMove(0, 0);
        const RECT after = app.MainScreenRect();
        EXPECT_EQ(after.left, where.left);
        EXPECT_EQ(after.top, where.top);
    }
}

}  // namespace
