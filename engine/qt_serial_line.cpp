// QSerialPort behind the engine's SerialLine, with the traps of its blocking API handled.
#include "qt_serial_line.h"

#include "desk_access.h"
#include "port_line.h"
#include "link_format.h"
#include "messages.h"
#include "port_holders.h"
#include "radio_cable.h"
#include "update.h"

#include <QElapsedTimer>
#include <QSerialPortInfo>
#include <QThread>

namespace tervik {

namespace {

constexpr int READ_TIMEOUT_MS = static_cast<int>(READ_TIMEOUT_S * 1000);
constexpr qint64 WRITE_TIMEOUT_MS = static_cast<qint64>(WRITE_TIMEOUT_S * 1000);
}  // namespace

QtSerialLine::QtSerialLine(const std::string& port_name) : name_(port_name) {
  port_.setPortName(QString::fromStdString(port_name));
  port_.setBaudRate(BAUD);
  if (!port_.open(QIODevice::ReadWrite) &&
      !(refused_for_a_stale_lock() && port_.open(QIODevice::ReadWrite)))
    fail_open();
  refuse_if_held();
}

// A program that holds the port without a lock (or through another name of it) would read
// the radio's answers too, and the update would fail as if the radio were faulty: go no
// further, and say who it is.
void QtSerialLine::refuse_if_held() {
  auto holders = named_holders(name_);
  if (holders.empty()) return;
  port_.close();
  throw SerialError(Outcome::port_held, text::port_held(name_, holders));
}

// Qt refuses a port whose lock file is fresh even when the program that wrote it has
// ended: such a lock holds nothing, and goes, as other serial programs treat it.
bool QtSerialLine::refused_for_a_stale_lock() {
  const auto error = port_.error();
  if (error != QSerialPort::PermissionError && error != QSerialPort::OpenError) return false;
  if (!remove_stale_locks(name_)) return false;
  port_.clearError();
  return true;
}

QtSerialLine::~QtSerialLine() {
  port_.close();
}

bool QtSerialLine::on_radio_adapter() const {
  const QSerialPortInfo info(port_);
  return info.hasVendorIdentifier() && info.vendorIdentifier() == RADIO_ADAPTER_VID;
}

void QtSerialLine::fail_open() {
  const auto error = port_.error();
  PortAccess access;
  if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError) {
    access.holders = named_holders(name_);
    const auto rights = port_rights(name_);
    access.denied = rights.denied;
    access.group = rights.group;
    if (access.denied) access.away_from_desk = refused_away_from_desk(name_);
  }
  if (error != QSerialPort::DeviceNotFoundError) access.refusing_driver = refusing_driver(name_);
  const std::string detail = port_.errorString().toStdString();
  throw open_failure(error, name_, detail, on_radio_adapter(), access);
}

void QtSerialLine::fail() {
  throw line_failure(port_.error(), name_, port_.errorString().toStdString(),
                     [this] { return port_left_the_system(); });
}

// The radio cable's chip pulled while a block is written: its driver refuses the write
// ("No such device") a moment before the system drops the port. A short wait tells that
// from a port that failed and stays.
bool QtSerialLine::port_left_the_system() const {
  constexpr qint64 settle_ms = 1000;
  QElapsedTimer timer;
  timer.start();
  while (!QSerialPortInfo(port_).isNull()) {
    if (timer.elapsed() >= settle_ms) return false;
    QThread::msleep(50);
  }
  return true;
}

SerialError line_failure(QSerialPort::SerialPortError error, const std::string& port_name,
                         const std::string& detail, const std::function<bool()>& port_gone) {
  switch (error) {
    case QSerialPort::TimeoutError:
      return SerialError(Outcome::link_lost, text::write_timed_out(port_name), detail);
    // A pulled cable: Windows reports the resource gone; Linux (Qt 6.4) a read error
    // with a stale system text, while the port still looks open.
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
      return SerialError(Outcome::link_lost, text::link_lost(port_name), detail);
    default:
      if (port_gone()) return SerialError(Outcome::link_lost, text::link_lost(port_name), detail);
      return SerialError(Outcome::link_lost, text::port_failed(port_name, detail), detail);
  }
}

std::optional<std::uint8_t> QtSerialLine::read_byte() {
  // waitForReadyRead only polls the device: with bytes already in Qt's buffer it would
  // still sit out its whole time-out, so take what is buffered first.
  if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(READ_TIMEOUT_MS)) {
    if (port_.error() != QSerialPort::TimeoutError) fail();  // the link is gone: no retry
    port_.clearError();
    return std::nullopt;
  }
  char byte = 0;
  if (!port_.getChar(&byte)) fail();
  return static_cast<std::uint8_t>(byte);
}

void QtSerialLine::write(std::span<const std::uint8_t> bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  if (port_.write(reinterpret_cast<const char*>(bytes.data()), size) != size) fail();
  // waitForBytesWritten is content once the driver took some of the data; the write is
  // done only when Qt's buffer is empty.
  QElapsedTimer timer;
  timer.start();
  while (port_.bytesToWrite() > 0) {
    const qint64 left = WRITE_TIMEOUT_MS - timer.elapsed();
    if (left <= 0) throw SerialError(Outcome::link_lost, text::write_timed_out(name_));
    if (!port_.waitForBytesWritten(static_cast<int>(left))) fail();
  }
}

void QtSerialLine::discard_input() {
  // Drops Qt's buffer and the driver's alike.
  port_.clear(QSerialPort::Input);
}

namespace {

OpenFault fault_of(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return OpenFault::not_found;
    // Qt reports a port held by another program (a lock, or the port opened exclusively)
    // and one the user may not open alike: the system tells them apart.
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
      return OpenFault::refused;
    // A recent Windows driver for the radio cable's adapters fails when the port's
    // settings are applied, which Qt reports as an unknown error.
    default:
      return OpenFault::other;
  }
}

}  // namespace

SerialError open_failure(QSerialPort::SerialPortError error, const std::string& port_name,
                         const std::string& detail, bool radio_adapter, const PortAccess& access) {
  return open_failure(fault_of(error), port_name, detail, radio_adapter, access);
}

std::unique_ptr<SerialLine> open_port_line(const std::string& port_name) {
  return std::make_unique<QtSerialLine>(port_name);
}

}  // namespace tervik
