// Linux: libcanberra, opened with dlopen when the first sound is played, so that neither
// the build nor the package needs it; its context lives as long as the program.
#include "result_sound.h"

#include <dlfcn.h>

#include <cstdint>

namespace tervik {

namespace {

struct Canberra {
  using Create = int (*)(void** context);
  using Play = int (*)(void* context, std::uint32_t id, ...);  // property pairs, then null
  Play play = nullptr;
  void* context = nullptr;

  Canberra() {
    void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    const auto create = reinterpret_cast<Create>(dlsym(library, "ca_context_create"));
    play = reinterpret_cast<Play>(dlsym(library, "ca_context_play"));
    if (!create || !play || create(&context) != 0) context = nullptr;
  }
};

}  // namespace

void play_result_sound(ResultSound sound) {
  static const Canberra canberra;
  if (!canberra.context) return;
  const char* event = sound == ResultSound::done ? "complete" : "dialog-error";
  canberra.play(canberra.context, 0, "event.id", event, "event.description",
                sound == ResultSound::done ? "Radio updated" : "Radio not updated",
                static_cast<const char*>(nullptr));
}

}  // namespace tervik
