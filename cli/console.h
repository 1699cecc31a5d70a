// The terminal tervik-cli talks to: the user's requests to stop (Ctrl-C, SIGTERM and a
// hang-up; Ctrl-C and Ctrl-Break on Windows), counted by a handler that does nothing
// else, outputs that nobody reads any more, and the encoding of what it prints. One file
// a platform.
#pragma once

#include <cstdio>
#include <memory>

namespace tervik::cli {

// The messages are UTF-8 and the status lines use the terminal's control sequences: a
// Windows console takes both only when told.
void use_utf8_output();

// Bytes written to `out` reach it as they are (Windows would turn each LF into CR LF).
void use_binary_output(std::FILE* out);

// Whether standard output is a terminal (a console on Windows), not a pipe or a file.
bool output_is_terminal();

// The terminal's width in columns where stdout is a terminal that says it, else 0.
int terminal_columns();

// Standard input may be a terminal this process may not read for now (a station started
// in the background of a shell): from read_input_in_background() on, such a read fails
// rather than stopping the whole program, and input_paused(), after a failed read, says
// whether the input may come later (having waited a moment) or has ended.
void read_input_in_background();
bool input_paused();

// Where standard input is a terminal, the program echoes the typing itself while this
// lives, below its status lines (see TypedLines): the terminal's own echo would be wiped
// by the next redraw, and its Enter would move the cursor a row the redraw does not know
// of. Ctrl-C still reaches the program. Elsewhere (a pipe, a file) nothing is changed and
// none is returned.
class OwnEcho {
 public:
  virtual ~OwnEcho() = default;
};
std::unique_ptr<OwnEcho> echo_typing_ourselves();

// Called first in main, before any thread is started: the requests' signals are held
// back from this thread and every thread to come, for catch_stop_requests() to take.
// The kernel gives a process's signal to any thread that does not hold it back, and one
// parked where its handler waits for it to wake (a library's thread in a bare futex,
// under a sanitizer) would keep a Ctrl-C from ever being counted.
void hold_stop_requests_for_this_thread();

// Starts counting; from then on the requests do not end the process by themselves (one
// that came before still ends it, as it would have). A
// hang-up (a dropped ssh session, a closed terminal window) is one request however often
// it is sent: the first Ctrl-C, never the second that would stop a write. An output
// nobody reads (`| tee` ended by the same Ctrl-C) no longer ends the process either: its
// writes fail, and output_closed() tells.
void catch_stop_requests();
// How many requests have come so far.
int stop_requests();

// Whether nobody can read `out` (stdout or stderr) any more: a pipe whose reader ended, a
// terminal hung up.
bool output_closed(std::FILE* out);
// What is written to `out` from now on goes nowhere, and never fails.
void stop_writing(std::FILE* out);

}  // namespace tervik::cli
