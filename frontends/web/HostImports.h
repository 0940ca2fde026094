#pragma once
// What the page's JavaScript host (host/meanwhile.js) gives the game besides
// the WASI calls: the console, the vibration motor and the sound.
#include <cstdint>

extern "C" {
// level: 0 info, 1 warning, 2 error, 3 analytics event, 4 trace record (each one JSON line).
__attribute__((import_module("mw"), import_name("console_write"))) void mw_console_write(int32_t level, const char* text,
                                                                                       int32_t length);
// A haptic type by its name (HapticTypeName).
__attribute__((import_module("mw"), import_name("vibrate"))) void mw_vibrate(const char* type, int32_t length);
__attribute__((import_module("mw"), import_name("vibrate_transient"))) void mw_vibrate_transient(float intensity,
                                                                                               float sharpness);
// Sound (host/audio.js). A sound's samples (mono, 22050 Hz) come once, with
// its first play; later plays pass its id alone (samples null, length 0).
__attribute__((import_module("mw"), import_name("audio_effect"))) void mw_audio_effect(int32_t id, const float* samples,
                                                                                     int32_t length);
// id 0 stops the music.
__attribute__((import_module("mw"), import_name("audio_music"))) void mw_audio_music(int32_t id, const float* samples,
                                                                                   int32_t length, int32_t loop);
__attribute__((import_module("mw"), import_name("audio_volumes"))) void mw_audio_volumes(float effects, float music);
__attribute__((import_module("mw"), import_name("audio_paused"))) void mw_audio_paused(int32_t paused);
}
