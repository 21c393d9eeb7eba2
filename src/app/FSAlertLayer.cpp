/*
 * Builds dialogs and toasts, shows them over a parent node and takes them down again. The static
 * show functions share one path: create a layer, let setStyle or setToast lay out its children and
 * store its state, then hand it to the parent through attach. A dialog ends in menuAlertOK or
 * menuAlertCancel, reached from a button or from pressBack, while a toast ends in cbFinishToast
 * when its timer fires. Both ways meet in closeAlertLayer, which removes the layer from its
 * parent.
 */
#include "app/FSAlertLayer.h"

#include "app/MyGame.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/SceneRunner.h"

namespace {

const engine::Size BOX_NORMAL{320.0f, 250.0f};
const engine::Size BOX_BIG{448.0f, 675.0f};
const engine::Size BOX_TOAST{320.0f, 150.0f};
// One key serves schedule and unschedule; if the two differed, cbFinishToast would not stop the
// timer that setToast started.
const char* const TOAST_TIMER = "cbFinishToast";

// The box behind the text; missing pictures leave the dialog without one.
void addBox(engine::Node& layer, const engine::Size& size, const engine::Vec2& centre) {
    auto box = engine::NineSliceSprite::create(MyGame::getSprFileName("alert_bg"));
    if (!box) return;
    box->setContentSize(size);
    // With the anchor in the middle, the position below is the box's centre and not a corner.
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(centre);
    layer.addChild(box, 0, FSAlertLayer::TAG_BOX);
}

}  // namespace

FSAlertLayer::FSAlertLayer() : engine::ColorLayer(engine::Color4B{0, 0, 0, 100}) {}

std::shared_ptr<FSAlertLayer> FSAlertLayer::create() {
    auto layer = std::make_shared<FSAlertLayer>();
    layer->setTouchEnabled(true);
    return layer;
}

bool FSAlertLayer::onTouchBegan(const engine::Touch&) {
    // Every touch that reaches the dimming layer is taken, so nothing beneath the dialog reacts;
    // the dialog's own buttons lie above it and see their touches first.
    return true;
}

void FSAlertLayer::attach(std::shared_ptr<FSAlertLayer> layer, engine::Node* parent) {
    // Ownership passes to the parent here, so the show functions leave the layer alone afterwards.
    parent->addChild(std::move(layer), Z_ORDER);
}

void FSAlertLayer::showDlgConfirm(const std::string& text, engine::Node* parent, Callback ok, Callback cancel) {
    if (parent == nullptr) return;
    auto layer = create();
    if (!layer) return;
    layer->setStyle(STYLE_NORMAL, text, parent, std::move(ok), std::move(cancel));
    attach(std::move(layer), parent);
}

void FSAlertLayer::showDlgMsg(const std::string& text, engine::Node* parent, Callback ok) {
    if (parent == nullptr) return;
    auto layer = create();
    if (!layer) return;
    // The empty cancel callback makes setStyle leave out the cancel button and pressBack answer
    // with OK.
    layer->setStyle(STYLE_NORMAL, text, parent, std::move(ok), {});
    attach(std::move(layer), parent);
}

void FSAlertLayer::showDlgMsgBig(const std::string& text, engine::Node* parent, Callback ok) {
    if (parent == nullptr) return;
    auto layer = create();
    if (!layer) return;
    layer->setStyle(STYLE_BIG, text, parent, std::move(ok), {});
    attach(std::move(layer), parent);
}

void FSAlertLayer::showToast(const std::string& text, engine::Node* parent, float duration, float fontSize,
                             float heightRatio) {
    if (parent == nullptr) return;
    auto layer = create();
    if (!layer) return;
    // setToast takes the font size before the duration, the reverse of showToast; both are floats,
    // so a swap would still compile.
    layer->setToast(STYLE_BIG, text, parent, fontSize, duration, heightRatio);
    attach(std::move(layer), parent);
}

void FSAlertLayer::setStyle(int style, const std::string& text, engine::Node* target, Callback ok,
                            Callback cancel) {
    const engine::Size visible = engine::SceneRunner::current().getVisibleSize();
    // Integer halves keep the centre on whole units: a visible width of 481 gives 240.
    const int halfW = static_cast<int>(visible.width) / 2;
    const int halfH = static_cast<int>(visible.height) / 2;
    const bool big = style == STYLE_BIG;
    const engine::Size& boxSize = big ? BOX_BIG : BOX_NORMAL;

    mTarget = target;
    mOkCallback = std::move(ok);
    // This must be set before the button code below, which tests the member because the parameter
    // has been moved from.
    mCancelCallback = std::move(cancel);

    addBox(*this, boxSize, engine::Vec2(static_cast<float>(halfW), static_cast<float>(halfH)));

    auto okButton = engine::ImageMenuItem::create("ok.png", "ok_clicked.png", "",
                                                  [this](engine::MenuItem* sender) { menuAlertOK(sender); });
    const engine::Size okSize = okButton ? okButton->getContentSize() : engine::Size{};
    // The OK button's lower edge lies 10 units above the box's lower edge.
    const float buttonY = static_cast<float>(static_cast<int>(
        halfH - static_cast<int>(boxSize.height) / 2 + static_cast<int>(okSize.height) / 2 + 10));

    auto menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    if (okButton) {
        okButton->setTag(TAG_OK);
        okButton->setPosition(static_cast<float>(halfW), buttonY);
        menu->addItem(okButton);
    }
    // With two buttons, both move away from the centre by half the OK width plus 10. For a centre
    // at 240 and an OK width of 100 they lie at 180 and 300, a gap of 20 if both are equally wide.
    if (mCancelCallback) {
        auto cancelButton = MyGame::makeMenuItem(this, "cancel", &FSAlertLayer::menuAlertCancel, 0);
        if (cancelButton) {
            cancelButton->setTag(TAG_CANCEL);
            cancelButton->setPosition(static_cast<float>(halfW) + okSize.width / 2.0f + 10.0f, buttonY);
            menu->addItem(cancelButton);
        }
        if (okButton) okButton->setPosition(static_cast<float>(halfW) - okSize.width / 2.0f - 10.0f, buttonY);
    }
    addChild(menu, 0, TAG_MENU);

    // The text leaves room for the button and 30 units more: in the normal box with a button 60
    // high, the area is 250 * 0.95 - 90 = 147.5 high.
    const engine::Size area{boxSize.width * 0.92f, boxSize.height * 0.95f - (okSize.height + 30.0f)};
    auto label = engine::Label::create(text, MyGame::getFontName(), big ? 15.0f : 27.0f, area,
                                       big ? engine::TextHAlign::Left : engine::TextHAlign::Center,
                                       big ? engine::TextVAlign::Top : engine::TextVAlign::Center);
    // A long message (a save report with its validation text) gets a smaller font rather than
    // losing lines; a text that fits keeps the style's size.
    label->setShrinkToFit(true);
    label->setAnchorPoint({0.5f, 0.5f});
    // Moving the text up by half the button height keeps it clear of the button.
    label->setPosition(static_cast<float>(halfW),
                       static_cast<float>(halfH + static_cast<int>(okSize.height) / 2));
    addChild(label);
}

void FSAlertLayer::setToast(int /*style*/, const std::string& text, engine::Node* target, float fontSize,
                            float duration, float heightRatio) {
    const engine::Size visible = engine::SceneRunner::current().getVisibleSize();
    const float centreX = static_cast<float>(static_cast<int>(visible.width) / 2);
    // y runs upwards, so a ratio of 0.25 in a height of 800 puts the centre at 200, in the lower
    // part of the screen.
    const float centreY = visible.height * heightRatio;

    mTarget = target;
    mIsToast = true;

    addBox(*this, BOX_TOAST, engine::Vec2(centreX, centreY));

    const engine::Size area{BOX_TOAST.width * 0.92f, BOX_TOAST.height * 0.95f};
    auto label = engine::Label::create(text, MyGame::getFontName(), fontSize, area, engine::TextHAlign::Center,
                                       engine::TextVAlign::Center);
    label->setShrinkToFit(true);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(centreX, centreY);
    addChild(label);

    // The interval is the whole duration, so the first firing already ends the toast.
    schedule(TOAST_TIMER, [this](float elapsed) { cbFinishToast(elapsed); }, duration);
}

void FSAlertLayer::menuAlertOK(engine::MenuItem*) {
    if (mTarget != nullptr && mOkCallback) mOkCallback();
    closeAlertLayer();
}

void FSAlertLayer::menuAlertCancel(engine::MenuItem*) {
    if (mTarget != nullptr && mCancelCallback) mCancelCallback();
    closeAlertLayer();
}

void FSAlertLayer::pressBack() {
    if (mIsToast) return;
    if (mCancelCallback) {
        // The handlers ignore their sender, so null can stand in for the button.
        menuAlertCancel(nullptr);
    } else {
        menuAlertOK(nullptr);
    }
}

// Searches below root but does not test root itself. A later find replaces an earlier one, and a
// dialog nested in another wins over it, because a node is noted before its children are searched.
FSAlertLayer* FSAlertLayer::findTopmost(engine::Node& root) {
    // Children are kept in drawing order, so the last dialog met depth-first is the front one.
    FSAlertLayer* topmost = nullptr;
    for (const auto& child : root.getChildren()) {
        // A hidden node is skipped with its whole subtree.
        if (!child->isVisible()) continue;
        if (auto* dialog = dynamic_cast<FSAlertLayer*>(child.get())) topmost = dialog;
        if (FSAlertLayer* inner = findTopmost(*child)) topmost = inner;
    }
    return topmost;
}

void FSAlertLayer::closeAlertLayer() { removeFromParent(true); }

void FSAlertLayer::cbFinishToast(float) {
    unschedule(TOAST_TIMER);
    closeAlertLayer();
}
