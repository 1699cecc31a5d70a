// The report a user sends to whoever helps them: plain text, made only when asked.
// The report room includes the engine's run events, the texts and the diagnosis' facts;
// free of Qt.
#pragma once

#include "run_record.h"
#include "system_bus.h"
#include "usb_adapters.h"

#include <optional>
#include <string>
#include <vector>

namespace tervik {

struct PortFacts {
  std::string name, location, description, manufacturer, vid_pid, serial;
  bool chosen = false;
};

struct ReportFacts {
  std::string made_at;  // local date and time
  std::string version;
  std::string info;  // the image's information line
  std::string image_sha256;
  std::string os;
  std::string qt;
  std::vector<PortFacts> ports;
  std::vector<std::string> diagnosis;  // the cable's diagnosis lines now in force
  // What surrounds the cable, as the system told it (nullopt: it did not say).
  std::optional<bool> modem_manager;
  std::optional<LoginSession> session;
  std::vector<UsbAdapterRecord> adapters;  // the radio cable's, with their drivers
};

std::string render_report(const ReportFacts& facts, const RunRecord& run);

}  // namespace tervik
