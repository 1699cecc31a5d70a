// The text printed to standard error when the program fails at start-up or in its event
// loop: each error's type and message, then the errors nested inside it.
#pragma once

#include <exception>
#include <string>

namespace tervik {

std::string describe_failure(std::exception_ptr failure);

}  // namespace tervik
