/*
 * Exercises the dialogs and toasts that FSAlertLayer puts on a layer: their geometry, the fitting
 * of text, the handling of touches and the ways they close. The fixture runs a scene holding one
 * ParentLayer; a test opens a dialog on it through a static show function and finds it again by
 * searching the parent's children. It then taps or lets time pass and reads the outcome from the
 * parent's touch count and event list. Pointers from dialog() are borrowed from the parent, so
 * they must be fetched again once a dialog may have closed.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "app/FSAlertLayer.h"

namespace {

// A layer under the dialog that counts the touches it receives and the callbacks it is given.
class ParentLayer : public engine::Layer {
public:
    // Touches have to be enabled here, or a count of zero would prove nothing about the dialog;
    // the toast test taps once more after the toast is gone and expects one.
    ParentLayer() { setTouchEnabled(true); }
    bool onTouchBegan(const engine::Touch&) override {
        ++touches;
        return true;
    }
    // Looks for the dialog at the moment of the call, so the recorded text tells whether the
    // callback ran before or after the dialog left its parent.
    void cbOk() { events.push_back(std::string("ok, dialog attached: ") + (dialog() ? "yes" : "no")); }
    void cbCancel() { events.push_back("cancel"); }
    // Returns the first FSAlertLayer among the children, or null without one. With two attached
    // the second stays hidden, which is why tests that chain dialogs also check dialogCount().
    FSAlertLayer* dialog() const {
        for (const auto& child : getChildren())
            if (auto* d = dynamic_cast<FSAlertLayer*>(child.get())) return d;
        return nullptr;
    }
    int dialogCount() const {
        int n = 0;
        for (const auto& child : getChildren()) n += dynamic_cast<FSAlertLayer*>(child.get()) != nullptr;
        return n;
    }
    int touches = 0;
    std::vector<std::string> events;
};

class AlertTest : public SceneFixture {
protected:
    // The base fixture has to be set up first, as the picture helpers and the runner used below
    // come from it. The 80 by 60 size of the buttons enters the positions the tests expect, so
    // changing it here changes those numbers.
    void SetUp() override {
        SceneFixture::SetUp();
        writePicture("alert_bg.png", 90, 90);
        writePicture("ok.png", 80, 60);
        writePicture("ok_clicked.png", 80, 60);
        writeButton("cancel", 80, 60);
        auto scene = engine::Scene::create();
        auto layer = std::make_shared<ParentLayer>();
        // A plain pointer for the tests to use. The layer is owned through the scene, so the
        // pointer is good only while that scene lives.
        parent = layer.get();
        scene->addChild(layer);
        runner().runWithScene(scene);
    }

    // Null when the dialog has no menu, as is the case for a toast.
    engine::Menu* menuOf(FSAlertLayer* d) const {
        return dynamic_cast<engine::Menu*>(d->getChildByTag(FSAlertLayer::TAG_MENU));
    }
    // Finds the text by type, not by tag, and returns the first label; a second one in the same
    // dialog would go unnoticed.
    engine::Label* labelOf(FSAlertLayer* d) const {
        for (const auto& child : d->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label;
        return nullptr;
    }

    ParentLayer* parent = nullptr;
};

TEST_F(AlertTest, MessageDialogGeometryWithA60UnitOkPicture) {
    FSAlertLayer::showDlgMsg("Saved", parent, &ParentLayer::cbOk);
    FSAlertLayer* dialog = parent->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 100001);
    EXPECT_EQ(dialog->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(dialog->getOpacity(), 100);
    EXPECT_EQ(dialog->className(), "FSAlertLayer");

    auto* box = dynamic_cast<engine::NineSliceSprite*>(dialog->getChildByTag(FSAlertLayer::TAG_BOX));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPictureName(), "alert_bg.png");
    EXPECT_EQ(box->getContentSize(), (engine::Size{320, 250}));
    EXPECT_EQ(box->getPosition(), (engine::Vec2{240, 400}));

    engine::Menu* menu = menuOf(dialog);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), (engine::Vec2{0, 0}));
    ASSERT_EQ(menu->getChildren().size(), 1u);
    auto* ok = dynamic_cast<engine::ImageMenuItem*>(menu->getChildByTag(FSAlertLayer::TAG_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getNormalPictureName(), "ok.png");
    // From the box centre half the box height is taken off, then half the picture height and a
    // margin of 10 are added back, so the position follows the height of the OK picture.
    EXPECT_EQ(ok->getPosition(), (engine::Vec2{240, 315}));  // 400 - 125 + 30 + 10

    engine::Label* label = labelOf(dialog);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Saved");
    EXPECT_EQ(label->getFontName(), "DroidSans");
    EXPECT_FLOAT_EQ(label->getFontSize(), 27.0f);
    EXPECT_EQ(label->getPosition(), (engine::Vec2{240, 430}));
    // The width is 320 x 0.92. A toast, which has no buttons, gets 0.95 of its box height without
    // the 90 taken off here, and its text stays at the box centre instead of moving by 30.
    EXPECT_FLOAT_EQ(label->getArea().width, 294.4f);
    EXPECT_FLOAT_EQ(label->getArea().height, 147.5f);  // 250 x 0.95 - 90
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlign::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlign::Center);
}

TEST_F(AlertTest, ALongMessageGetsASmallerFontSoThatEveryLineLiesInsideItsArea) {
    // The editor's save report: the saved line, an empty line and the validation message. At 27
    // it needs five lines of 33.75 in an area 147.5 high.
    FSAlertLayer::showDlgMsg("Level saved.\n\nThe yellow dot shoud have one or more yellow line", parent,
                             &ParentLayer::cbOk);
    engine::Label* label = labelOf(parent->dialog());
    ASSERT_NE(label, nullptr);
    // Four lines at 27 would take 135 and fit into 147.5, but five take 168.75. The size therefore
    // drops until the validation message wraps into two lines instead of three.
    EXPECT_LT(label->getFontSize(), 27.0f);
    EXPECT_GE(label->getFontSize(), 12.0f);
    EXPECT_EQ(label->getContentSize(), (engine::Size{294.4f, 147.5f}));
    // The saved line, the empty line, which counts as a line of its own, and two lines of the
    // validation message.
    ASSERT_EQ(label->getLines().size(), 4u);
    EXPECT_EQ(label->getLines()[0], "Level saved.");
    engine::FixedWidthTextRenderer text;
    // Measured at the size the label ended up with; at 27 the widths and heights would belong to
    // lines that are not drawn.
    const float lineHeight = text.lineHeight(label->getFontName(), label->getFontSize());
    // A line lies inside when its offset is not negative and offset plus extent stays within 294.4
    // by 147.5. The 1e-3 absorbs float rounding for a line that fits exactly.
    for (size_t i = 0; i < label->getLines().size(); ++i) {
        const engine::Vec2 offset = label->getLineOffset(i);
        const float width = text.measureWidth(label->getFontName(), label->getFontSize(), label->getLines()[i]);
        EXPECT_GE(offset.x, 0.0f) << i;
        EXPECT_LE(offset.x + width, 294.4f + 1e-3f) << i;
        EXPECT_GE(offset.y, 0.0f) << i;
        EXPECT_LE(offset.y + lineHeight, 147.5f + 1e-3f) << i;
    }
}

TEST_F(AlertTest, ALongToastShrinksAndAShortOneKeepsItsSize) {
    FSAlertLayer::showToast("Deleted", parent, 1.0f, 20.0f, 0.5f);
    EXPECT_FLOAT_EQ(labelOf(parent->dialog())->getFontSize(), 20.0f);
    // The first toast lasts 1.0, so after 1.1 it is gone and dialog() can only find the second
    // one.
    wait(1.1, 0.1);
    // Seven lines of 25 at 20 in an area 142.5 high; seven of 20 at 16 fit.
    FSAlertLayer::showToast("one\ntwo\nthree\nfour\nfive\nsix\nseven", parent, 1.0f, 20.0f, 0.5f);
    ASSERT_EQ(parent->dialogCount(), 1);
    // At 17 the seven lines would take 7 x 21.25 = 148.75, still above 142.5, so 16 is the largest
    // whole size that fits.
    EXPECT_FLOAT_EQ(labelOf(parent->dialog())->getFontSize(), 16.0f);
}

TEST_F(AlertTest, ToastTextBreaksBetweenWordsAndALinkAfterASlash) {
    // The line break in the text is kept. The link has no spaces to wrap at, so it is split after
    // a slash, and the slash stays on the first part.
    FSAlertLayer::showToast("No program to open\nhttps://pelmora.com/vorda/ranking", parent, 2.0f, 18.0f, 0.5f);
    const std::vector<std::string> link = {"No program to open", "https://pelmora.com/vorda/", "ranking"};
    EXPECT_EQ(labelOf(parent->dialog())->getLines(), link);
    wait(2.1, 0.1);
    // Without line breaks in the message the wrap falls on a space, and that space belongs to
    // neither line.
    FSAlertLayer::showToast("Sharing the level needs the ranking page to be open first", parent, 2.0f, 20.0f, 0.5f);
    const std::vector<std::string> words = {"Sharing the level needs the", "ranking page to be open first"};
    EXPECT_EQ(labelOf(parent->dialog())->getLines(), words);
}

TEST_F(AlertTest, BigMessageIsLeftAndTopAlignedInTheTallBox) {
    FSAlertLayer::showDlgMsgBig("Help", parent, &ParentLayer::cbOk);
    FSAlertLayer* dialog = parent->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getChildByTag(FSAlertLayer::TAG_BOX)->getContentSize(), (engine::Size{448, 675}));
    // The exact half of 675 is 337.5 and would give 102.5, so the expected 103 depends on halving
    // in whole numbers.
    EXPECT_EQ(menuOf(dialog)->getChildByTag(FSAlertLayer::TAG_OK)->getPosition(),
              (engine::Vec2{240, 103}));  // 400 - 337 + 30 + 10 (halves truncated)
    engine::Label* label = labelOf(dialog);
    EXPECT_FLOAT_EQ(label->getFontSize(), 15.0f);
    EXPECT_FLOAT_EQ(label->getArea().width, 448 * 0.92f);
    // 641.25 - 90 = 551.25, by the same rule as in the small box.
    EXPECT_FLOAT_EQ(label->getArea().height, 675 * 0.95f - 90);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlign::Left);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlign::Top);
}

TEST_F(AlertTest, ConfirmationSpreadsTwoButtonsSymmetricallyAndCancelRunsOnlyItsCallback) {
    FSAlertLayer::showDlgConfirm("Delete?", parent, &ParentLayer::cbOk, &ParentLayer::cbCancel);
    FSAlertLayer* dialog = parent->dialog();
    ASSERT_NE(dialog, nullptr);
    engine::Menu* menu = menuOf(dialog);
    ASSERT_EQ(menu->getChildren().size(), 2u);
    auto* ok = menu->getChildByTag(FSAlertLayer::TAG_OK);
    auto* cancel = dynamic_cast<engine::ImageMenuItem*>(menu->getChildByTag(FSAlertLayer::TAG_CANCEL));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getNormalPictureName(), "cancel.png");
    EXPECT_EQ(ok->getPosition(), (engine::Vec2{190, 315}));  // OK is 80 wide: 240 -/+ (40 + 10)
    EXPECT_EQ(cancel->getPosition(), (engine::Vec2{290, 315}));

    // Both pictures are 80 wide, so OK covers x from 150 to 230 and Cancel from 250 to 330. The
    // tap at 290 can only hit Cancel.
    tap(290, 315);
    EXPECT_EQ(parent->events, std::vector<std::string>{"cancel"});
    EXPECT_EQ(parent->dialog(), nullptr);
    // The tap closes the dialog, yet it must not go on to the layer underneath.
    EXPECT_EQ(parent->touches, 0);
    EXPECT_TRUE(playedEffects().empty());  // the buttons make no sound of their own
}

TEST_F(AlertTest, WithoutACancelCallbackThereIsNoCancelButton) {
    // An empty Callback for Cancel leaves the button out, and OK then stands in the middle at 240
    // instead of 190. The lambda for OK does nothing, but it is not an empty Callback.
    FSAlertLayer::showDlgConfirm("Sure?", parent, [] {}, FSAlertLayer::Callback{});
    ASSERT_NE(parent->dialog(), nullptr);
    EXPECT_EQ(menuOf(parent->dialog())->getChildByTag(FSAlertLayer::TAG_CANCEL), nullptr);
    EXPECT_EQ(menuOf(parent->dialog())->getChildByTag(FSAlertLayer::TAG_OK)->getPosition().x, 240);
}

TEST_F(AlertTest, OkRunsTheCallbackWhileTheDialogIsStillThenCloses) {
    FSAlertLayer::showDlgMsg("Saved", parent, &ParentLayer::cbOk);
    // One tap does both steps in order: the callback runs and still sees its dialog attached, then
    // the dialog is taken off the parent.
    tap(240, 315);
    EXPECT_EQ(parent->events, std::vector<std::string>{"ok, dialog attached: yes"});
    EXPECT_EQ(parent->dialog(), nullptr);
    wait(0.1);  // the removed dialog is released after the frame
    EXPECT_EQ(parent->dialogCount(), 0);
}

TEST_F(AlertTest, ACallbackMayOpenTheNextDialog) {
    // The second dialog is added while the first is still attached, because OK closes only after
    // its callback. Closing must remove the first and not the newest, so one dialog remains and it
    // is the second.
    FSAlertLayer::showDlgMsg("first", parent, [this] { FSAlertLayer::showDlgMsg("second", parent, {}); });
    tap(240, 315);
    ASSERT_EQ(parent->dialogCount(), 1);
    EXPECT_EQ(labelOf(parent->dialog())->getString(), "second");
    tap(240, 315);  // an empty OK callback simply closes
    EXPECT_EQ(parent->dialogCount(), 0);
}

TEST_F(AlertTest, TheDialogSwallowsTouchesOutsideItsButtons) {
    FSAlertLayer::showDlgMsg("Saved", parent, &ParentLayer::cbOk);
    // The first tap lies outside the box and the second on its text, so neither hits OK. The
    // dialog takes both and stays open.
    tap(20, 20);
    tap(240, 430);
    EXPECT_EQ(parent->touches, 0);
    EXPECT_TRUE(parent->events.empty());
    EXPECT_NE(parent->dialog(), nullptr);
}

TEST_F(AlertTest, ToastClosesItselfAfterItsDurationAndSwallowsTouchesMeanwhile) {
    FSAlertLayer::showToast("Deleted", parent, 1.0f, 20.0f, 0.5f);
    FSAlertLayer* toast = parent->dialog();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLocalZOrder(), 100001);
    EXPECT_EQ(toast->getChildByTag(FSAlertLayer::TAG_MENU), nullptr);
    auto* box = toast->getChildByTag(FSAlertLayer::TAG_BOX);
    EXPECT_EQ(box->getContentSize(), (engine::Size{320, 150}));
    EXPECT_EQ(box->getPosition(), (engine::Vec2{240, 400}));
    engine::Label* label = labelOf(toast);
    EXPECT_FLOAT_EQ(label->getFontSize(), 20.0f);
    EXPECT_FLOAT_EQ(label->getArea().width, 320 * 0.92f);
    EXPECT_FLOAT_EQ(label->getArea().height, 150 * 0.95f);
    EXPECT_EQ(label->getPosition(), (engine::Vec2{240, 400}));

    // 0.9 is short of the duration of 1.0, so the two taps still meet the toast, one on its box
    // and one far outside it.
    wait(0.9, 0.1);
    tap(240, 400);
    tap(10, 790);
    EXPECT_EQ(parent->touches, 0);
    EXPECT_EQ(parent->dialog(), toast);
    // 0.9 + 0.2 = 1.1 passes the duration. The tap at (10, 790), swallowed before, now reaches the
    // parent.
    wait(0.2, 0.1);
    EXPECT_EQ(parent->dialog(), nullptr);
    EXPECT_TRUE(parent->events.empty());
    tap(10, 790);
    EXPECT_EQ(parent->touches, 1);
}

TEST_F(AlertTest, ToastHeightFollowsTheRatio) {
    // The ratio is a share of the screen height of 800: 0.25 gives 200, as the 0.5 of the other
    // toasts gives 400.
    FSAlertLayer::showToast("Stored", parent, 2.0f, 20.0f, 0.25f);
    EXPECT_EQ(parent->dialog()->getChildByTag(FSAlertLayer::TAG_BOX)->getPosition(), (engine::Vec2{240, 200}));
}

TEST_F(AlertTest, WithoutPicturesTheDialogStillShowsItsTextAndSwallowsTouches) {
    std::filesystem::remove(mAssets.root() / "res" / "alert_bg.png");
    std::filesystem::remove(mAssets.root() / "res" / "ok.png");
    // The cache is cleared after the files are removed, or a picture loaded earlier could still be
    // served from it. The box is then left out altogether, while the label and the swallowing of
    // touches need no picture.
    engine::Renderer::current().clearPictureCache();
    FSAlertLayer::showDlgMsg("No pictures", parent, &ParentLayer::cbOk);
    ASSERT_NE(parent->dialog(), nullptr);
    EXPECT_EQ(parent->dialog()->getChildByTag(FSAlertLayer::TAG_BOX), nullptr);
    EXPECT_EQ(labelOf(parent->dialog())->getString(), "No pictures");
    tap(240, 400);
    EXPECT_EQ(parent->touches, 0);
}

}  // namespace
