// Platforms without a reader: no adapter is diagnosed.
#include "usb_adapters.h"

namespace tervik {

std::vector<UsbAdapterRecord> find_usb_adapters() {
  return {};
}

}  // namespace tervik
