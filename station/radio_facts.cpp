// The port list and the device tree, read once as a run starts.
#include "radio_facts.h"

#include "fw.h"
#include "ports.h"
#include "socket_labels.h"
#include "usb_socket.h"

#include <QSysInfo>

namespace tervik {

namespace {

// A port may be given as the record's device, as its location, or with the folder in front: for
// "/dev/ttyUSB3", mid(5) cuts the first five characters and leaves "ttyUSB3" to compare with the
// device.
bool same_port(const PortRecord& record, const std::string& port) {
  const QString name = QString::fromStdString(port);
  return record.device == name || record.location == name ||
         (name.startsWith("/dev/") && record.device == name.mid(5));
}

}  // namespace

RadioRecord radio_record_for(const std::string& port) {
  return radio_record_for(port, find_ports());
}

RadioRecord radio_record_for(const std::string& port, const std::vector<PortRecord>& ports) {
  RadioRecord radio;
  mark_start(radio);
  radio.host = QSysInfo::machineHostName().toStdString();
  radio.port = port;
  radio.socket = usb_socket(port);
  if (!radio.socket.empty()) radio.label = SocketLabels().label(radio.socket);
  // The first matching record wins. When none matches, the adapter's fields keep their defaults
  // and the record is still returned with its host, port, socket and program image.
  for (const auto& record : ports) {
    if (!same_port(record, port)) continue;
    radio.vid = record.vid;
    radio.pid = record.pid;
    radio.serial = record.serial.toStdString();
    radio.manufacturer = record.manufacturer.toStdString();
    radio.product = record.description.toStdString();
    break;
  }
  radio.version = TERVIK_VERSION;
  radio.image_sha256 = image_sha256();
  return radio;
}

}  // namespace tervik
