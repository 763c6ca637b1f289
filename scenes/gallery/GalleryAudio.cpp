/*
 * Plays the gallery's looping music and one-shot effects through two audio sources, with musicOn
 * remembering the last switch setting so that one made before Start still holds.
 */
#include "scenes/gallery/GalleryAudio.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"

namespace scenes::gallery {

using namespace engine;

std::shared_ptr<AudioClip> GalleryAudio::ClipIfPresent(const char* path) {
    World* world = World::CurrentOrNull();
    ContentFolder* content = world ? world->services.content : nullptr;
    if (!content || !content->Exists(path)) return nullptr;
    return AudioClip::FromContent(*content, path);
}

void GalleryAudio::Start() {
    if (AudioSource* source = music.Get(); source && source->clip && musicOn) source->Play();
}

void GalleryAudio::SetMusicLevel(float percent) {
    // The percentage is taken as a linear gain and then converted, so 50 becomes 0.5, about -6 dB.
    mixer.SetFloat("BGMVolume", GainToDecibels(std::clamp(percent, 0.0f, 100.0f) / 100.0f));
}

void GalleryAudio::SetMusicOn(bool on) {
    musicOn = on;
    AudioSource* source = music.Get();
    if (!source) return;
    if (!on) {
        source->Pause();
    } else if (source->clip) {
        source->UnPause();
        // UnPause resumes a paused track where it stopped; a track that was never started needs
        // Play instead.
        if (!source->isPlaying()) source->Play();
    }
}

void GalleryAudio::PlayEffect(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* source = effects.Get(); source && clip) source->PlayOneShot(clip);
}

}  // namespace scenes::gallery
