// Windows: the system's own sounds, as the user's sound scheme has them: "Asterisk" for
// an updated radio, "Critical Stop" for a failed one. MessageBeep returns at once.
#include "result_sound.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tervik {

void play_result_sound(ResultSound sound) {
  MessageBeep(sound == ResultSound::done ? MB_ICONASTERISK : MB_ICONHAND);
}

}  // namespace tervik
