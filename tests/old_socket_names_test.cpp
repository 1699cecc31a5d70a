// Sockets the settings name by Windows' old location: matched to no socket, said, and,
// while the sockets never for radios are known only so, no radio taken anywhere.
#include "location_path.h"
#include "old_socket_names.h"
#include "radio_sockets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervik {
namespace {

const std::string OLD = "Port_#0003.Hub_#0002", OTHER_OLD = "Port_#0001.Hub_#0002";
// The same socket by its location path, and another.
const std::string NOW = socket_of_location_path("PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)");
const std::string NEXT = "PCI1400-2.1";

TEST(OldSocketNames, AreMatchedToNoSocket) {
  const RadioSockets sockets({OLD}, {OTHER_OLD});
  for (const auto& socket : {NOW, NEXT, std::string()})
    EXPECT_FALSE(sockets.takes(socket)) << socket;
}

TEST(OldSocketNames, KeepEveryRadioOutWhileTheSocketsNeverForRadiosAreKnownOnlySo) {
  const struct {
    std::vector<std::string> for_radios, not_for_radios;
    bool waits;
    std::size_t notes;
  } cases[] = {
      {{}, {}, false, 0},
      {{NEXT}, {NOW}, false, 0},
      {{}, {OLD}, true, 2},  // the light's socket is not known
      {{OLD}, {OTHER_OLD}, true, 3},
      {{OLD}, {}, false, 1},      // named for radios: none matches, none taken
      {{NEXT}, {OLD}, false, 1},  // named again: only NEXT takes radios
      {{}, {OLD, NOW}, false, 1},
  };
  for (const auto& c : cases) {
    const RadioSockets sockets(c.for_radios, c.not_for_radios);
    EXPECT_EQ(waits_for_socket_names(sockets), c.waits)
        << c.for_radios.size() << "/" << c.not_for_radios.size();
    const auto notes = old_socket_notes(sockets);
    ASSERT_EQ(notes.size(), c.notes) << c.for_radios.size() << "/" << c.not_for_radios.size();
    for (std::size_t i = 0; i + (c.waits ? 1 : 0) < notes.size(); ++i)
      EXPECT_NE(notes[i].find("Port_#"), std::string::npos) << notes[i];
  }
}

TEST(OldSocketNames, AreSaidWithTheirList) {
  const auto notes = old_socket_notes(RadioSockets({}, {OLD}));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0],
            "Гнездо Port_#0003.Hub_#0002 в списке гнёзд не для раций названо по прежнему "
            "расположению Windows, номер хаба в котором меняется после перезагрузки: оно не "
            "совпадает ни с одним гнездом. Назовите гнёзда заново.");
  EXPECT_EQ(notes[1],
            "Пока гнёзда не названы заново, рации не принимаются ни в одно гнездо: гнездо не "
            "для раций (сигнальная лампа, реле) сейчас не известно.");
}

}  // namespace
}  // namespace tervik
