// The desktop's own short sound for a radio's result, heard across the workshop: one for
// an updated radio, another for a failed one. Free of Qt; one player a platform, picked by
// CMake: the freedesktop sound theme's "complete" and "dialog-error" through libcanberra
// on Linux (loaded when first needed: a machine without it, or without sound, loses
// nothing else), the system's own sounds on Windows, none elsewhere. The sound room
// includes no other room.
#pragma once

namespace tervik {

enum class ResultSound { done, failed };

// Starts the sound and returns at once.
void play_result_sound(ResultSound sound);

}  // namespace tervik
