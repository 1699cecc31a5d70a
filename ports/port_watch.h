// Follows the system's serial ports for the selector: a burst of device events becomes
// one look at the ports a short while after the last event, and the selector is listed
// again only when the port records really changed, so that a choice made by hand stays
// until then.
#pragma once

#include "ports.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace tervik {

class PortWatch : public QObject {
 public:
  using Show = std::function<void(const std::vector<PortRecord>&)>;
  struct Delays {
    int settle_ms = 250;  // after the last event of a burst
    int again_ms = 400;   // a second look, when a new port's record was still incomplete
  };

  // `looked`, if given, runs after every look, whether or not the ports changed.
  PortWatch(PortFinder find, Show show, Delays delays, QObject* parent,
            std::function<void()> looked = {});

  // What the selector lists now, after any refresh ("↻" included).
  void shown(std::vector<PortRecord> ports);
  // A device event: the ports may have changed.
  void touched();

 private:
  void look(bool again);
  bool has_incomplete_new_port(const std::vector<PortRecord>& ports) const;

  PortFinder find_;
  Show show_;
  std::function<void()> looked_;
  std::vector<PortRecord> shown_;
  QTimer settle_;
  QTimer again_;
};

}  // namespace tervik
