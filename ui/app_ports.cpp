// Filling the port selector.
#include "app.h"

#include <QComboBox>
#include <algorithm>

namespace tervik {

void App::refresh() {
  const auto ports = services_.find();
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
}

}  // namespace tervik
