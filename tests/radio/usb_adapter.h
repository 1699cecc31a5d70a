// A fake USB serial adapter with the radio's vendor ID, shown by umockdev as /dev/ttyUSB0
// in place of the machine's own ports. The process must run under umockdev-wrapper.
#pragma once

#include <umockdev.h>

#include <stdexcept>
#include <string>

namespace tervik::test {

class UsbAdapter {
 public:
  explicit UsbAdapter(const char* fixture) : testbed_(umockdev_testbed_new()) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_file(testbed_, fixture, &error)) {
      const std::string why = error ? error->message : "unknown";
      g_clear_error(&error);
      g_object_unref(testbed_);
      throw std::runtime_error("umockdev fixture not loaded: " + why);
    }
    radio_end_ = umockdev_testbed_get_dev_fd(testbed_, DEVICE);
  }
  ~UsbAdapter() { g_object_unref(testbed_); }
  UsbAdapter(const UsbAdapter&) = delete;
  UsbAdapter& operator=(const UsbAdapter&) = delete;

  static constexpr const char* DEVICE = "/dev/ttyUSB0";
  // The radio's end of the cable; the testbed owns it.
  int radio_end() const { return radio_end_; }

 private:
  UMockdevTestbed* testbed_;
  int radio_end_ = -1;
};

}  // namespace tervik::test
