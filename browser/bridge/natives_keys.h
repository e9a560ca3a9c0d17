// The AWT key event's values as the kit takes them, with the constants read by name from
// java/awt/event/KeyEvent and java/awt/event/InputEvent at every call (nothing is cached).
#pragma once

#include <jni.h>
#include <stdint.h>

// 1 with the kit code (0x10000 + the AWT key code) and character of a key the kit knows: Enter
// carries 10, VK_UNDEFINED (a typed character) `character`, every other key 0xFFFF. 0, outputs
// unchanged, for any other key, a null `kit_code`, or a constant Java cannot give (its exception
// cleared). `kit_character` may be null.
int32_t MapAWTKeyCode(JNIEnv* env, int32_t key, int32_t character, int32_t* kit_code,
                      int32_t* kit_character);
// 1 with the kit's modifier bits (TKEYMOD_*, and 0x10 / 0x20 / 0x40 for mouse buttons 1 to 3) for
// the AWT modifiers, either spelling of each mask; 0 for a null output.
int32_t MapAWTModifiers(JNIEnv* env, int32_t modifiers, int32_t* kit_modifiers);
