// The serial ports' lock folder of each test process (see private_locks.cpp).
#pragma once

#include <string>

// What the system refused, so that the folder is the machine's: "" when it is private.
const std::string& lock_folder_refusal();
