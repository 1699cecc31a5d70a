// Starting the Python radios and reading back what each says.
#include "python_radios.h"

#include <QFile>

#include <algorithm>

namespace tervik::bench {

PythonRadios::PythonRadios(int count, std::span<const std::uint8_t> image) {
  const QString image_path = dir_.filePath("image.bin");
  QFile file(image_path);
  // A failed write leaves both lists empty, and finish() then reports same as false.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size())) !=
          static_cast<qint64>(image.size()))
    return;
  // Closing flushes the image out of the buffer before any radio can open the file.
  file.close();
  // All started before any is waited for: their interpreters start side by side.
  for (int i = 0; i < count; ++i) {
    radios_.push_back(std::make_unique<QProcess>());
    radios_.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    radios_.back()->start(PYTHON_RADIO, {image_path});
  }
  std::vector<std::string> devices;
  for (auto& radio : radios_) {
    // One wait lasts up to 20 seconds and can end on part of a line, hence the loop.
    while (!radio->canReadLine() && radio->waitForReadyRead(20000)) {
    }
    if (!radio->canReadLine()) return;
    devices.push_back(radio->readLine().trimmed().toStdString());
  }
  // Set only once every radio has named its device, so callers see a full list or none.
  devices_ = std::move(devices);
}

PythonRadios::Result PythonRadios::finish() {
  Result result{0, 1e9, 1e18, 0, 0, !radios_.empty() && devices_.size() == radios_.size()};
  double latest_first_in = 0;
  for (auto& radio : radios_) {
    if (!radio->waitForFinished(60000)) radio->kill(), radio->waitForFinished();
    // The constructor has already taken the device line, which leaves one such as "14.2 100.0
    // 114.2 same": own time, first byte in, last byte out, verdict.
    const auto words = radio->readAllStandardOutput().trimmed().split(' ');
    const bool ended_well = radio->exitStatus() == QProcess::NormalExit && radio->exitCode() == 0;
    // -1 marks an answer that is not four words; it clears same and keeps the missing words from
    // being read.
    const double own = words.size() == 4 ? words[0].toDouble() : -1;
    result.same = result.same && ended_well && own > 0 && words[3] == "same";
    if (own > 0) {
      result.first_in = std::min(result.first_in, words[1].toDouble());
      latest_first_in = std::max(latest_first_in, words[1].toDouble());
      result.last_out = std::max(result.last_out, words[2].toDouble());
    }
    result.longest = std::max(result.longest, own);
    result.shortest = std::min(result.shortest, own);
  }
  result.first_in_spread = latest_first_in - result.first_in;
  return result;
}

}  // namespace tervik::bench
