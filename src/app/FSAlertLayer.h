#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/ColorLayer.h"

namespace engine {
class MenuItem;
}

// The game's modal dialog: a dimming layer over the whole scene that swallows every touch below
// it and shows a box with a text and an OK button (and a cancel button when a cancel callback is
// given), or, as a toast, only a text that goes away by itself after a while.
//
// The callbacks act on the target, the node the dialog was added to, which owns the dialog and so
// outlives it. A callback runs before the dialog goes, so it may open another dialog on the same
// parent.
class FSAlertLayer : public engine::ColorLayer {
public:
    using Callback = std::function<void()>;

    static constexpr int Z_ORDER = 100001;
    static constexpr int TAG_BOX = 110;
    static constexpr int TAG_MENU = 101;
    static constexpr int TAG_OK = 102;
    static constexpr int TAG_CANCEL = 103;
    static constexpr int STYLE_NORMAL = 0;
    static constexpr int STYLE_BIG = 1;

    FSAlertLayer();
    static std::shared_ptr<FSAlertLayer> create();
    std::string className() const override { return "FSAlertLayer"; }

    // A confirmation with OK and cancel; an empty cancel callback means no cancel button.
    static void showDlgConfirm(const std::string& text, engine::Node* parent, Callback ok, Callback cancel);
    // A message with an OK button, in the normal box or in the big one (left- and top-aligned).
    static void showDlgMsg(const std::string& text, engine::Node* parent, Callback ok);
    static void showDlgMsgBig(const std::string& text, engine::Node* parent, Callback ok);
    // A text in a small box centred at the height ratio of the screen, closing after `duration`.
    static void showToast(const std::string& text, engine::Node* parent, float duration, float fontSize,
                          float heightRatio);

    // The same with member operations of the parent's class as the callbacks (null for none).
    template <class T>
    static void showDlgConfirm(const std::string& text, T* parent, void (T::*ok)(),
                               std::type_identity_t<void (T::*)()> cancel) {
        showDlgConfirm(text, parent, bind(parent, ok), bind(parent, cancel));
    }
    template <class T>
    static void showDlgMsg(const std::string& text, T* parent, void (T::*ok)()) {
        showDlgMsg(text, parent, bind(parent, ok));
    }
    template <class T>
    static void showDlgMsgBig(const std::string& text, T* parent, void (T::*ok)()) {
        showDlgMsgBig(text, parent, bind(parent, ok));
    }

    void setStyle(int style, const std::string& text, engine::Node* target, Callback ok, Callback cancel);
    void setToast(int style, const std::string& text, engine::Node* target, float fontSize, float duration,
                  float heightRatio);

    void menuAlertOK(engine::MenuItem* sender);
    void menuAlertCancel(engine::MenuItem* sender);
    void closeAlertLayer();
    void cbFinishToast(float elapsed);
    void cbEmpty() {}

    bool onTouchBegan(const engine::Touch& touch) override;

    // The back key on a dialog: cancel when it has a cancel button, else OK. A toast takes no
    // key; it goes by itself.
    void pressBack();
    bool isToast() const { return mIsToast; }
    // The frontmost visible dialog or toast under the node (the last one drawn), or null.
    static FSAlertLayer* findTopmost(engine::Node& root);

private:
    template <class T>
    static Callback bind(T* target, void (T::*operation)()) {
        if (operation == nullptr) return {};
        return [target, operation] { (target->*operation)(); };
    }
    static void attach(std::shared_ptr<FSAlertLayer> layer, engine::Node* parent);

    engine::Node* mTarget = nullptr;
    Callback mOkCallback;
    Callback mCancelCallback;
    bool mIsToast = false;
};
