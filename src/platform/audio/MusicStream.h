#pragma once
// The device's music channel: plays one streamed clip at a time from its file (SDL_mixer's music
// reads the file through the content files as it plays, a few kilobytes ahead). The audio source
// that started it owns it; starting another takes the channel over. Without a device nothing
// plays and every call is a no-op.

namespace nl {

class AudioClip;

class MusicStream {
public:
    /// Plays the streamed `clip` for `owner` (once or looping), stopping what played; false (and
    /// a log line when a device is open) when nothing could be started.
    static bool Play(const void* owner, const AudioClip& clip, bool loop, float volume);
    /// Stops and closes the music if `owner` plays it.
    static void Stop(const void* owner);
    static void Pause(const void* owner);
    static void Resume(const void* owner);
    /// Volume 0..1 of `owner`'s music.
    static void SetVolume(const void* owner, float volume);
    /// True while `owner`'s music plays on the device (paused counts).
    static bool Plays(const void* owner);
    /// Stops whatever plays (the device is closing).
    static void StopAll();
};

}  // namespace nl
