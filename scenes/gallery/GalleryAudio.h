#pragma once
// The gallery's sound: a looping music track on the mixer's music group, a click
// for the buttons and a pop for the burst. The Volume slider sets the music level
// (BGMVolume, in decibels) and the Music toggle pauses the track. Missing sound
// files are skipped quietly: the gallery is about the widgets.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"

namespace scenes::gallery {

class GalleryAudio : public engine::Behaviour {
  public:
    engine::AudioMixer mixer;
    engine::WeakRef<engine::AudioSource> music;    // on the music group
    engine::WeakRef<engine::AudioSource> effects;  // on the effects group
    std::shared_ptr<engine::AudioClip> click;
    std::shared_ptr<engine::AudioClip> pop;

    // 0..100 from the slider, as the music group's level.
    void SetMusicLevel(float percent);
    void SetMusicOn(bool on);
    void Click() { PlayEffect(click); }
    void Pop() { PlayEffect(pop); }

    // A clip of the content folder, or nullptr when the file is not there.
    static std::shared_ptr<engine::AudioClip> ClipIfPresent(const char* path);

  protected:
    void Start() override;

  private:
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
    bool musicOn = true;
};

}  // namespace scenes::gallery
