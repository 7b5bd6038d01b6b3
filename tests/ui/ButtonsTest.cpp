// The configurable button's press: which click sound each setting plays, and the callback after it.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "app/audio/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "ui/ButtonCommon.h"

namespace sv {
namespace {

class ButtonsTest : public test::UiTest {
protected:
    void SetUp() override { SetUpEngine(false); }

    // Two zero samples are enough, because the checks compare clip pointers and not sound.
    static std::shared_ptr<AudioClip> Clip(const char* name) { return AudioClip::Create(name, {0.0f, 0.0f}); }
};

TEST_F(ButtonsTest, PressPlaysTheClipOfItsSoundSettingAndThenRunsTheCallback) {
    GameObject& audioObject = GameObject::Create("Audio");
    AudioManager& audio = audioObject.AddComponent<AudioManager>();
    audio.audioClipUIButtonNext = Clip("next");
    audio.audioClipUIButtonBack = Clip("back");
    audio.audioClipUIButtonScroll = Clip("scroll");

    GameObject& object = GameObject::CreateWith<RectTransform>("Button");
    ButtonCommon& button = object.AddComponent<ButtonCommon>();
    // Without clips of its own the button sounds the audio service's interface clicks.
    EXPECT_EQ(button.ClipFor(ButtonSfx::Default), audio.audioClipUIButtonNext);
    EXPECT_EQ(button.ClipFor(ButtonSfx::Back), audio.audioClipUIButtonBack);
    EXPECT_EQ(button.ClipFor(ButtonSfx::Tab), audio.audioClipUIButtonScroll);
    EXPECT_EQ(button.ClipFor(ButtonSfx::None), nullptr);
    // A value outside the named settings gives no clip instead of falling back to the default one.
    EXPECT_EQ(button.ClipFor(static_cast<ButtonSfx>(7)), nullptr);

    auto own = Clip("own default");
    auto ownBack = Clip("own back");
    auto ownTab = Clip("own tab");
    // Once set, the button's own clips win over the audio manager's for the same settings.
    button.SetClips(own, ownBack, ownTab);
    EXPECT_EQ(button.ClipFor(ButtonSfx::Default), own);
    EXPECT_EQ(button.ClipFor(ButtonSfx::Back), ownBack);
    EXPECT_EQ(button.ClipFor(ButtonSfx::Tab), ownTab);

    int presses = 0;
    // The counter is captured by reference, so the button must not be pressed after this test's
    // body ends.
    button.callback.Subscribe(object, [&] { ++presses; });
    // None silences the click but must not swallow the press: the callback runs for this press and
    // for the Back one, which makes two. Only the count is checked here, not the order of sound
    // and callback.
    button.SetSfx(ButtonSfx::None);
    button.OnPressed();
    button.SetSfx(ButtonSfx::Back);
    button.OnPressed();
    EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace sv
