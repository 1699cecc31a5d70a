// One radio's record with every field filled, as a Windows bench would keep it: for the
// tests of what the system's log is told.
#pragma once

#include "radio_record.h"

namespace tervik::test {

inline RadioRecord sample_radio(Outcome outcome) {
  RadioRecord radio;
  radio.outcome = outcome;
  radio.radio = "24A0137";
  radio.socket = "Port_#0003.Hub_#0002";
  radio.label = "Стол 3";
  radio.port = "COM5";
  radio.vid = 0x1A86;
  radio.pid = 0x7523;
  radio.serial = "A1";
  radio.version = "3.25";
  radio.image_sha256 = std::string(64, 'f');
  radio.blocks = 154;
  radio.line = "[OK] Готово! Выключите и включите рацию обычно.";
  return radio;
}

}  // namespace tervik::test
