#pragma once

#include <string>
#include <vector>

#include "audio/AudioLibrary.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "scenes/Sounds.h"

namespace stampede {

// A scene's sound controller as the root `name`: a looped music source
// (child "Music") playing one of `tracks`, and the button-click pool.
template <class Controller, class Pool>
Controller& buildSoundController(const std::string& name, const std::vector<engine::AudioClipPtr>& tracks) {
    // Rapid clicks closer than this sound once.
    constexpr float kClickMinInterval = 0.08f;
    auto& root = engine::GameObject::Create(name);
    auto& controller = root.template AddComponent<Controller>();
    auto& music = engine::GameObject::Create("Music", &root).template AddComponent<engine::AudioSource>();
    music.loop = true;
    controller.audioMusic = &music;
    controller.musicSounds = tracks;
    Pool clicks;
    clicks.type = AudioLibrary::ButtonClick;
    clicks.name = "Button clicks";
    clicks.clips = sounds::buttonClicks();
    clicks.minInterval = kClickMinInterval;
    controller.pool.push_back(std::move(clicks));
    return controller;
}

}  // namespace stampede
