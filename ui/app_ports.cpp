// Filling the port selector: at start-up, at each press of "↻", and whenever the
// system's ports change; and saying why the radio cable has no port, when it has none.
#include "app.h"
#include "port_watch.h"

#include <QComboBox>
#include <algorithm>

namespace tervik {

void App::refresh() {
  show_ports(services_.find());
  diagnose_adapters();
}

// Each cause once for each plug-in: a look that finds the same again says nothing, and
// once the port is there the cause is gone. The bus is asked about ModemManager only for
// a port that the package's rule does not guard.
void App::diagnose_adapters() {
  const auto findings = diagnose_asking(services_.adapters(), services_.modem_manager);
  for (const auto& finding : findings_.news(findings))
    logline(QString::fromStdString(finding_text(finding)));
}

void App::show_ports(const std::vector<PortRecord>& ports) {
  port_cb->clear();
  for (const auto& port : ports) port_cb->addItem(port_entry(port));
  if (const auto device = auto_port(ports)) {
    const auto chosen = std::find_if(ports.begin(), ports.end(),
                                     [&](const PortRecord& p) { return p.device == *device; });
    const int index = static_cast<int>(chosen - ports.begin());
    port_cb->setCurrentIndex(index);
    port_var = port_cb->itemText(index);
  }
  // A combo box shows nothing once emptied; the last choice stays in port_var and on
  // screen, so that the user still sees which port a press of the button will use.
  port_cb->setPlaceholderText(port_var);
  port_watch_->shown(ports);
}

void App::follow_ports() {
  port_watch_ = new PortWatch(
      services_.find, [this](const std::vector<PortRecord>& ports) { show_ports(ports); }, {}, this,
      [this] { diagnose_adapters(); });
  port_events_ = services_.watch([watch = port_watch_] { watch->touched(); });
}

}  // namespace tervik
