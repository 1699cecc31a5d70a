// Elsewhere: no sound.
#include "result_sound.h"

namespace tervik {

void play_result_sound(ResultSound) {}

}  // namespace tervik
