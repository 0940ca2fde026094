#pragma once
// What the page's JavaScript host (host/meanwhile.js) gives the game besides
// the WASI calls: the console and the vibration motor.
#include <cstdint>

extern "C" {
// level: 0 info, 1 warning, 2 error, 3 analytics event, 4 trace record (each one JSON line).
__attribute__((import_module("mw"), import_name("console_write"))) void mw_console_write(int32_t level, const char* text,
                                                                                       int32_t length);
// A haptic type by its name (HapticTypeName).
__attribute__((import_module("mw"), import_name("vibrate"))) void mw_vibrate(const char* type, int32_t length);
__attribute__((import_module("mw"), import_name("vibrate_transient"))) void mw_vibrate_transient(float intensity,
                                                                                               float sharpness);
}
