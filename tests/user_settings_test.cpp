// The station's sockets as the user's settings keep them: a socket Windows named by its
// old location is read (to be said) and dropped once the user names sockets again.
#include "radio_sockets.h"
#include "socket_name.h"
#include "user_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervik {
namespace {

using Sockets = std::vector<std::string>;

// Two sockets as this system names them.
const std::string RADIOS = system_socket_form() == SocketForm::bus_path ? "1-1.1" : "PCI1400-2.1";
const std::string LIGHT = system_socket_form() == SocketForm::bus_path ? "1-1.4" : "PCI1400-2.4";

// The settings in a folder of the test's own, for as long as it lives.
class OwnSettings {
 public:
  OwnSettings() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path()); }

 private:
  QTemporaryDir dir_;
};

TEST(UserSettings, SocketsNamedTheOldWayAreReadAndDroppedOnceSocketsAreNamedAgain) {
  OwnSettings own;
  const std::string OLD = "Port_#0003.Hub_#0002", LIGHT_OLD = "Port_#0001.Hub_#0002";
  {
    auto settings = user_settings();
    settings.setValue("station/radio_sockets", QString::fromStdString(OLD + ", " + RADIOS));
    settings.setValue("station/not_radio_sockets", QString::fromStdString(LIGHT_OLD));
  }
  const RadioSockets read = chosen_radio_sockets();
  EXPECT_EQ(read.for_radios(), (Sockets{OLD, RADIOS}));
  EXPECT_EQ(read.not_for_radios(), Sockets{LIGHT_OLD});

  // The user names the light's socket anew: what is kept is only the named.
  keep_radio_sockets(RadioSockets(read.for_radios(), {LIGHT_OLD, LIGHT}));
  const RadioSockets kept = chosen_radio_sockets();
  EXPECT_EQ(kept.for_radios(), Sockets{RADIOS});
  EXPECT_EQ(kept.not_for_radios(), Sockets{LIGHT});
}

}  // namespace
}  // namespace tervik
