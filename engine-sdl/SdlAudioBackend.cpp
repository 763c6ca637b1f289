/*
 * Maps the engine's clip and voice ids onto SDL_mixer. Loading a clip only registers its path; the
 * first play as music or as a sound decodes it and keeps the result for later plays. Music and
 * sounds draw their voice ids from one counter, so calls that take a voice compare it with the
 * current music first and then search the channel records. Volumes and pause flags are kept here
 * beside the mixer's own state, which lets group changes and the global pause be reapplied to
 * running voices. Ids of 0 mean that nothing was loaded or started.
 */
#include "engine-sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannelCount = 16;
// Samples per mixing chunk: about 23 ms at 44.1 kHz on a real device. SDL's audio
// thread sleeps a chunk at a time and, when the device closes, waits two chunks for
// the sound to drain; nobody hears the silent driver, so it takes short chunks and
// the game quits without waiting on it.
constexpr int kChunkSamples = 1024;
constexpr int kSilentChunkSamples = 128;

// SDL_GetHint also sees the matching environment variable, so a driver chosen outside the program
// counts too. It returns null when neither is set.
bool SilentDriverChosen() {
    const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    return hint && SDL_strcasecmp(hint, "dummy") == 0;
}

// 0.25 s becomes 250 ms. Zero, negative and NaN times fail the comparison and give 0.
int ToMilliseconds(float seconds) {
    return seconds > 0 ? static_cast<int>(std::lround(seconds * 1000.0f)) : 0;
}

// Gain 0.5 becomes 64, half of the mixer's maximum of 128; gains outside 0 to 1 are clamped first.
int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// One file in up to two decoded forms, since the same clip may be played both as a sound and as
// music. Each form has its own failure flag, so a file that will not decode is tried and logged
// once, not at each play. The destructor calls into SDL_mixer and so must run before the device
// closes.
struct SdlAudioBackend::Clip {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    bool chunkFailed = false;
    bool musicFailed = false;
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
};

// The channel records are sized to match the mixer's channels, so one index serves both. When the
// device fails to open the list stays empty and loops over it do nothing.
SdlAudioBackend::SdlAudioBackend() {
    open = OpenDevice();
    if (!open) return;
    Mix_AllocateChannels(kChannelCount);
    channels.assign(kChannelCount, Channel{});
    ApplyMusicVolume();
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open) {
        // Playback stops before the clips are freed, because Mix_FreeMusic would otherwise wait
        // for a track that is still fading out.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    clips.clear();  // chunks and tracks go before the device closes
    if (open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Makes up to two attempts, the second with the driver forced to "dummy". Each attempt asks again
// which driver is chosen, so the fallback gets the short chunk of 128 samples.
bool SdlAudioBackend::OpenDevice() {
    auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        int chunk = SilentDriverChosen() ? kSilentChunkSamples : kChunkSamples;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, chunk) == 0) return true;
        // SDL reads the driver hint when the audio subsystem starts, so a failed attempt has to
        // shut it down for the next one to pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    // Missing Ogg support is only logged: the device can still open and play other formats.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        LogWarning("Audio: Ogg Vorbis support is missing: {}", Mix_GetError());
    if (!tryOpen()) {
        // No sound device (a server, a container): keep the game's timing by
        // running the mixer on SDL's silent driver.
        LogWarning("Audio: no sound device ({}); using the dummy driver", SDL_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!tryOpen()) {
            LogError("Audio: the dummy driver failed too ({}); the game runs without sound",
                     SDL_GetError());
            // The destructor skips its mixer cleanup when the backend is not open, so Mix_Init is
            // undone here.
            Mix_Quit();
            return false;
        }
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    LogInfo("Audio: driver {}", driver);
    return true;
}

// The path is the key exactly as written, so two spellings of one file get two ids. Missing files
// are not remembered, and a later call looks on disk again.
AudioClipId SdlAudioBackend::LoadClip(const std::string& path) {
    if (auto it = clipByPath.find(path); it != clipByPath.end()) return it->second;
    std::error_code ec;
    // The error_code overload reports file system errors as a false result instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        LogWarning("Audio clip not found: {}", path);
        return 0;
    }
    auto clip = std::make_unique<Clip>();
    clip->path = path;
    clips.push_back(std::move(clip));
    // Taken after the push, so the first clip gets id 1 and 0 stays free for failure. Clips are
    // not removed before the destructor, which keeps ids valid.
    auto id = static_cast<AudioClipId>(clips.size());
    clipByPath.emplace(path, id);
    return id;
}

SdlAudioBackend::Clip* SdlAudioBackend::FindClip(AudioClipId clip) {
    if (clip <= 0 || clip > static_cast<AudioClipId>(clips.size())) return nullptr;
    return clips[clip - 1].get();
}

AudioVoiceId SdlAudioBackend::PlayMusic(AudioClipId clipId, bool loop, float fadeInSeconds,
                                        float volume) {
    Clip* clip = FindClip(clipId);
    if (!open || !clip) return 0;
    if (!clip->music && !clip->musicFailed) {
        clip->music = Mix_LoadMUS(clip->path.c_str());
        if (!clip->music) {
            clip->musicFailed = true;
            LogWarning("Audio: cannot play music {}: {}", clip->path, Mix_GetError());
        }
    }
    // A track that cannot be decoded leaves the music now playing, and its voice, untouched.
    if (!clip->music) return 0;
    musicSourceVolume = std::clamp(volume, 0.0f, 1.0f);
    musicPaused = false;
    // Set before the start so that the first samples, or the end of the fade-in, have the right
    // loudness.
    ApplyMusicVolume();
    // For music the mixer counts plays, so 1 means once; for channels it counts repeats, where
    // once is 0.
    int loops = loop ? -1 : 1;
    int started = fadeInSeconds > 0
                      ? Mix_FadeInMusic(clip->music, loops, ToMilliseconds(fadeInSeconds))
                      : Mix_PlayMusic(clip->music, loops);
    if (started != 0) {
        LogWarning("Audio: cannot play music {}: {}", clip->path, Mix_GetError());
        musicVoice = 0;
        return 0;
    }
    if (pausedAll) Mix_PauseMusic();
    // Overwriting the voice makes the previous track's id stale, so a late Stop on it cannot end
    // the new track.
    musicVoice = nextVoice++;
    return musicVoice;
}

void SdlAudioBackend::StopMusic(float fadeOutSeconds) {
    musicVoice = 0;
    musicPaused = false;
    if (!open) return;
    if (fadeOutSeconds > 0 && Mix_PlayingMusic())
        Mix_FadeOutMusic(ToMilliseconds(fadeOutSeconds));
    else
        Mix_HaltMusic();
}

AudioVoiceId SdlAudioBackend::PlaySound(AudioClipId clipId, AudioGroup group, float volume,
                                        bool loop) {
    Clip* clip = FindClip(clipId);
    if (!open || !clip) return 0;
    if (!clip->chunk && !clip->chunkFailed) {
        clip->chunk = Mix_LoadWAV(clip->path.c_str());
        if (!clip->chunk) {
            clip->chunkFailed = true;
            LogWarning("Audio: cannot play sound {}: {}", clip->path, Mix_GetError());
        }
    }
    if (!clip->chunk) return 0;
    // Pick the free channel ourselves so its volume is right before the first sample.
    int channel = -1;
    for (int i = 0; i < kChannelCount && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    // Mix_Playing also reports paused channels as busy, so a paused sound is not overwritten.
    if (channel < 0) return 0;  // every channel busy: this sound is dropped
    // Replacing the whole record drops the old voice id and any pause flag left by the previous
    // sound.
    channels[channel] = Channel{nextVoice++, group, std::clamp(volume, 0.0f, 1.0f), false};
    ApplyChannelVolume(channel);
    if (Mix_PlayChannel(channel, clip->chunk, loop ? -1 : 0) < 0) {
        LogWarning("Audio: cannot play sound {}: {}", clip->path, Mix_GetError());
        channels[channel].voice = 0;
        return 0;
    }
    if (pausedAll) Mix_Pause(channel);
    return channels[channel].voice;
}

// Finds the record, not proof of playback: a sound that ends by itself leaves its voice here until
// the channel is reused. Voice 0 is refused because idle channels hold it.
int SdlAudioBackend::ChannelOf(AudioVoiceId voice) const {
    if (!voice) return -1;
    for (int i = 0; i < static_cast<int>(channels.size()); ++i)
        if (channels[i].voice == voice) return i;
    return -1;
}

void SdlAudioBackend::Stop(AudioVoiceId voice, float fadeOutSeconds) {
    if (!voice) return;
    if (voice == musicVoice) {
        StopMusic(fadeOutSeconds);
        return;
    }
    int channel = ChannelOf(voice);
    if (!open || channel < 0) return;
    channels[channel].voice = 0;  // silent from the caller's side at once, even while fading
    if (fadeOutSeconds > 0)
        Mix_FadeOutChannel(channel, ToMilliseconds(fadeOutSeconds));
    else
        Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetVoicePaused(AudioVoiceId voice, bool paused) {
    if (!open || !voice) return;
    if (voice == musicVoice) {
        musicPaused = paused;
        // During a global pause the wish is only recorded; ResumeAll acts on it later.
        if (pausedAll) return;
        paused ? Mix_PauseMusic() : Mix_ResumeMusic();
        return;
    }
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    channels[channel].paused = paused;
    if (pausedAll) return;
    paused ? Mix_Pause(channel) : Mix_Resume(channel);
}

void SdlAudioBackend::SetVoiceVolume(AudioVoiceId voice, float volume) {
    if (!open || !voice) return;
    if (voice == musicVoice) {
        musicSourceVolume = std::clamp(volume, 0.0f, 1.0f);
        ApplyMusicVolume();
        return;
    }
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    channels[channel].volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyChannelVolume(channel);
}

// Mix_Playing and Mix_PlayingMusic stay true while paused, so the pause flags are checked as well.
bool SdlAudioBackend::IsPlaying(AudioVoiceId voice) const {
    if (!open || !voice || pausedAll) return false;
    if (voice == musicVoice) return !musicPaused && Mix_PlayingMusic();
    int channel = ChannelOf(voice);
    return channel >= 0 && !channels[channel].paused && Mix_Playing(channel);
}

void SdlAudioBackend::SetGroupVolume(AudioGroup group, float decibels) {
    // NaN would pass through std::clamp unchanged, so it is turned into silence first. The level
    // is stored even without a device, and GroupVolume reports it.
    float db = std::isnan(decibels) ? kSilentDecibels
                                    : std::clamp(decibels, kSilentDecibels, kFullDecibels);
    (group == AudioGroup::Music ? musicDecibels : effectsDecibels) = db;
    if (!open) return;
    if (group == AudioGroup::Music) ApplyMusicVolume();
    // Runs for the music group too, since PlaySound accepts any group. Channels with voice 0,
    // including stopped sounds still fading, keep their volume.
    for (int i = 0; i < static_cast<int>(channels.size()); ++i)
        if (channels[i].voice && channels[i].group == group) ApplyChannelVolume(i);
}

float SdlAudioBackend::GroupVolume(AudioGroup group) const {
    return group == AudioGroup::Music ? musicDecibels : effectsDecibels;
}

// The group's gain multiplies the sound's own volume: 0.5 times 0.5 is 0.25, or 32 of 128.
void SdlAudioBackend::ApplyChannelVolume(int channel) {
    const Channel& c = channels[channel];
    Mix_Volume(channel, ToMixVolume(DecibelsToGain(GroupVolume(c.group)) * c.volume));
}

void SdlAudioBackend::ApplyMusicVolume() {
    if (open) Mix_VolumeMusic(ToMixVolume(DecibelsToGain(musicDecibels) * musicSourceVolume));
}

// Leaves the single voices' pause flags alone, so ResumeAll can tell which ones to keep paused.
void SdlAudioBackend::PauseAll() {
    pausedAll = true;
    if (!open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudioBackend::ResumeAll() {
    pausedAll = false;
    if (!open) return;
    // A channel without a voice may hold a stopped sound whose fade was frozen by the pause, so it
    // resumes and finishes. A voice paused on its own stays paused.
    for (int i = 0; i < static_cast<int>(channels.size()); ++i)
        if (!channels[i].voice || !channels[i].paused) Mix_Resume(i);
    if (!musicPaused) Mix_ResumeMusic();
}

}  // namespace engine
