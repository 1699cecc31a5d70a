// The classes' stable names.
#include "run_events.h"

namespace tervik {

// Each name is a string literal, so the pointer stays valid for the whole run and is not freed.
// Without a default label, compilers can warn of an enumerator left out.
const char* outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::done:
      return "done";
    case Outcome::no_answer:
      return "no_answer";
    case Outcome::erase_or_write_failed:
      return "erase_or_write_failed";
    case Outcome::link_lost:
      return "link_lost";
    case Outcome::port_missing:
      return "port_missing";
    case Outcome::port_held:
      return "port_held";
    case Outcome::port_denied:
      return "port_denied";
    case Outcome::port_unusable:
      return "port_unusable";
    case Outcome::interrupted:
      return "interrupted";
    case Outcome::failed:
      return "failed";
  }
  // Reached only by a value that matches no enumerator, such as a cast integer; running off the
  // end here would be undefined behaviour.
  return "failed";
}

}  // namespace tervik
