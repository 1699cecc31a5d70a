// Catches a scanner's numbers wherever the focus is in the program's windows, except in an
// open edit field (a socket's name being typed): there the scanner types as any keyboard
// does. A field for a radio's number (the number field, the find field) shows a scan's keys
// as they come, and a whole scan is then read by the keys' places as anywhere else, in
// place of what the layout typed. The keys of a scan pass on to the focused
// widget as they come (a button or a tile does nothing with a letter); the Enter or Tab
// that ends it is the catcher's, so that it neither presses a button nor moves the focus.
// A scan is read by the keys' places, as a scanner means it (see key_positions.h).
#pragma once

#include "scan_keys.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;

namespace tervik {

class ScanCatcher : public QObject {
 public:
  // `now_ms` tells the time of each key; `scanned` hears each number scanned.
  ScanCatcher(std::function<qint64()> now_ms, std::function<void(const QString&)> scanned);
  ~ScanCatcher() override;

  // A scan ending in `field` is the number scanned too: the field is emptied of what the
  // layout typed.
  void reads_in(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<qint64()> now_ms_;
  std::function<void(const QString&)> scanned_;
  ScanKeys keys_;
  std::vector<QPointer<QLineEdit>> number_fields_;
};

}  // namespace tervik
