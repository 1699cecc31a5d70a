// Standard input a byte at a time, UTF-8 whatever it comes from: a pipe, a file or a
// scanner's bytes are read as they are (UTF-8 expected); a Windows console is read as the
// characters typed, as its input code page (CP866 on a Russian desk) would make other
// bytes of a Russian letter. One file a platform; free of Qt.
#pragma once

namespace tervik::cli {

// The next byte into `byte`; false once the input has ended or a read failed (then
// input_paused() tells the two apart, and std::cin is cleared to read again).
bool next_input_byte(char& byte);

}  // namespace tervik::cli
