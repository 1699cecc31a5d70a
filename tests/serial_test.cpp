// The engine on a real serial line: QSerialPort over a pseudo-terminal, with the virtual
// radio at the other end.
#include "do_flash.h"
#include "errors.h"
#include "fw.h"
#include "messages.h"
#include "on_qthread.h"
#include "pty_pair.h"
#include "pty_radio.h"
#include "port_line.h"
#include "qt_serial_line.h"

#include <gtest/gtest.h>
#include <QtGlobal>

#include <chrono>
#include <mutex>
#include <thread>

namespace tervik::test {
namespace {

using namespace std::chrono_literals;

// Collects whatever Qt prints while it is alive.
class QtMessages {
 public:
  QtMessages() { previous_ = qInstallMessageHandler(&QtMessages::handle); }
  ~QtMessages() { qInstallMessageHandler(previous_); }
  static std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(seen_, {});
  }

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& m) {
    std::lock_guard lock(mutex_);
    seen_.push_back(m.toStdString());
  }
  inline static std::mutex mutex_;
  inline static std::vector<std::string> seen_;
  QtMessageHandler previous_ = nullptr;
};

TEST(QtSerialLine, ReadsBytesAlreadyBufferedWithoutWaiting) {
  Pty pty;
  QtSerialLine line(pty.device());
  pty.send(std::vector<std::uint8_t>{1, 2, 3});
  // The first read pulls all three into Qt's buffer; the others must come from there.
  EXPECT_EQ(line.read_byte(), 1);
  EXPECT_EQ(line.read_byte(), 2);
  EXPECT_EQ(line.read_byte(), 3);
  EXPECT_EQ(line.read_byte(), std::nullopt);
}

TEST(QtSerialLine, DiscardDropsQtsBufferAndTheDriversAlike) {
  Pty pty;
  QtSerialLine line(pty.device());
  pty.send(std::vector<std::uint8_t>{1, 2, 3});
  ASSERT_EQ(line.read_byte(), 1);  // 2 and 3 now wait in Qt's buffer
  pty.send(std::vector<std::uint8_t>{4});
  std::this_thread::sleep_for(50ms);  // and 4 in the driver's
  line.discard_input();
  EXPECT_EQ(line.read_byte(), std::nullopt);
}

TEST(QtSerialLine, WritesEveryByte) {
  Pty pty;
  QtSerialLine line(pty.device());
  std::vector<std::uint8_t> sent(20000);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> got;
  std::thread reader([&] {
    while (got.size() < sent.size()) {
      const auto in = pty.receive(2000);
      if (in.empty()) break;
      got.insert(got.end(), in.begin(), in.end());
    }
  });
  line.write(sent);
  reader.join();
  EXPECT_EQ(got, sent);
}

TEST(QtSerialLine, AWriteThatCannotGoOutFailsAfterItsTimeOut) {
  Pty pty;  // nobody reads the other end, so the line fills up
  QtSerialLine line(pty.device());
  EXPECT_THROW(line.write(std::vector<std::uint8_t>(1 << 20, 0x55)), SerialError);
}

TEST(QtSerialLine, AHangUpFailsAtOnceInsteadOfLookingLikeSilence) {
  Pty pty;
  QtSerialLine line(pty.device());
  pty.hang_up();
  EXPECT_THROW(line.read_byte(), SerialError);
}

// A failure on an open port: a cable pulled is told as the link lost, whichever way the
// driver reports it; only a port that stays is a port's own failure. (ch341 refuses a write
// with "No such device" while its port is still listed; ftdi_sio fails the read.)
TEST(QtSerialLine, AFailureOnAnOpenPortIsTheLinkLostWhenThePortWent) {
  const std::string lost = text::link_lost("ttyUSB0");
  const std::string failed = text::port_failed("ttyUSB0", "No such device");
  struct Case {
    QSerialPort::SerialPortError error;
    bool port_gone;
    std::string text;
    bool asked;  // whether the port's leaving is looked at (a wait of up to a second)
  };
  const Case cases[] = {
      {QSerialPort::WriteError, true, lost, true},
      {QSerialPort::DeviceNotFoundError, true, lost, true},
      {QSerialPort::UnknownError, true, lost, true},
      {QSerialPort::WriteError, false, failed, true},
      {QSerialPort::UnknownError, false, failed, true},
      {QSerialPort::ReadError, false, lost, false},
      {QSerialPort::ResourceError, false, lost, false},
      {QSerialPort::TimeoutError, false, text::write_timed_out("ttyUSB0"), false},
  };
  for (const auto& c : cases) {
    bool asked = false;
    const SerialError failure = line_failure(c.error, "ttyUSB0", "No such device", [&] {
      asked = true;
      return c.port_gone;
    });
    EXPECT_EQ(failure.outcome(), Outcome::link_lost) << c.error;
    EXPECT_EQ(failure.what(), c.text) << c.error << " gone=" << c.port_gone;
    EXPECT_EQ(asked, c.asked) << c.error;
    EXPECT_EQ(failure.detail(), "No such device");
  }
}

TEST(QtSerialLine, OpeningAMissingPortSaysSoWithItsNameAndTheFacilitysText) {
  const std::string name = "/dev/tervik-no-such-port-serial";
  try {
    QtSerialLine line(name);
    FAIL() << "opened a port that does not exist";
  } catch (const SerialError& e) {
    const std::string said = e.what();
    // The kind of failure and the port's name, then the facility's words apart: in
    // Russian for the user, as the facility said them for a support question.
    const std::string head = "Порт " + name + " не найден. ";
    EXPECT_EQ(said.substr(0, head.size()), head) << said;
    EXPECT_FALSE(e.detail().empty());
    EXPECT_TRUE(said.ends_with(" (нет такого файла или папки)")) << said;
  }
}

PortAccess seen(std::vector<std::string> holders, bool denied, std::string group) {
  PortAccess access;
  access.holders = std::move(holders);
  access.denied = denied;
  access.group = std::move(group);
  return access;
}

TEST(QtSerialLine, AFailedOpenIsExplainedByItsKindWhatTheSystemShowsAndTheAdapter) {
  const std::string advice =
      " Похоже, драйвер переходника USB-COM не справляется с портом: установите другую "
      "(часто более раннюю) версию драйвера и повторите.";
  const std::string not_opened = "Не удалось открыть порт COM5.";
  const std::string busy = "Порт COM5 открыт другой программой.";
  const PortAccess nothing_seen = seen({}, false, "");
  const PortAccess held = seen({"«minicom» (PID 1234)"}, false, "");
  const PortAccess held_twice = seen({"«minicom» (PID 1234)", "«cat» (PID 77)"}, false, "");
  const PortAccess denied = seen({}, true, "uucp");
  const PortAccess denied_unknown_group = seen({}, true, "");
  const PortAccess held_and_denied = seen({"«cat» (PID 77)"}, true, "");
  PortAccess denied_away = denied;
  denied_away.away_from_desk = true;
  struct Case {
    QSerialPort::SerialPortError error;
    bool radio_adapter;
    PortAccess access;
    std::string head;  // the text before the system's detail
    bool detail;       // the system's detail ends the text
    Outcome outcome;
  };
  const Case cases[] = {
      {QSerialPort::UnknownError, true, nothing_seen, not_opened + advice, true,
       Outcome::port_unusable},
      {QSerialPort::UnknownError, false, nothing_seen, not_opened, true, Outcome::port_unusable},
      {QSerialPort::UnsupportedOperationError, true, nothing_seen, not_opened + advice, true,
       Outcome::port_unusable},
      {QSerialPort::UnsupportedOperationError, false, nothing_seen, not_opened, true,
       Outcome::port_unusable},
      {QSerialPort::DeviceNotFoundError, true, nothing_seen, "Порт COM5 не найден.", true,
       Outcome::port_missing},
      {QSerialPort::PermissionError, true, nothing_seen, busy, true, Outcome::port_held},
      {QSerialPort::OpenError, true, nothing_seen, busy, true, Outcome::port_held},
      {QSerialPort::PermissionError, true, held,
       "Порт COM5 открыт программой «minicom» (PID 1234). Закройте её и повторите.", false,
       Outcome::port_held},
      {QSerialPort::PermissionError, false, held_twice,
       "Порт COM5 открыт программами «minicom» (PID 1234), «cat» (PID 77). Закройте их и "
       "повторите.",
       false, Outcome::port_held},
      {QSerialPort::PermissionError, true, held_and_denied,
       "Порт COM5 открыт программой «cat» (PID 77).", false, Outcome::port_held},
      {QSerialPort::PermissionError, true, denied,
       "Нет прав на порт COM5. Установите пакет Tervik: его правило udev даёт доступ к кабелю "
       "рации. Или войдите в группу uucp, которой принадлежит порт: sudo usermod -aG uucp $USER,",
       true, Outcome::port_denied},
      {QSerialPort::OpenError, true, denied_unknown_group,
       "Нет прав на порт COM5. Установите пакет Tervik: его правило udev даёт доступ к кабелю "
       "рации. Или войдите в группу, которой принадлежит порт (обычно dialout): sudo usermod "
       "-aG dialout $USER,",
       true, Outcome::port_denied},
      // The package's rule is in force, and serves only the user at the desk.
      {QSerialPort::PermissionError, true, denied_away,
       "Нет прав на порт COM5. Правило пакета Tervik даёт доступ к кабелю только тому, кто "
       "работает за этим компьютером, а программа запущена вне такого сеанса (по SSH или как "
       "служба). Войдите в группу uucp, которой принадлежит порт: sudo usermod -aG uucp $USER,",
       true, Outcome::port_denied},
  };
  for (const auto& c : cases) {
    const SerialError failure = open_failure(c.error, "COM5", "detail", c.radio_adapter, c.access);
    const std::string got = failure.what();
    EXPECT_EQ(failure.outcome(), c.outcome) << got;
    EXPECT_EQ(failure.detail(), "detail") << got;
    EXPECT_EQ(got.substr(0, c.head.size()), c.head) << c.error << " " << c.radio_adapter;
    EXPECT_EQ(got.find("драйвер") != std::string::npos, got.starts_with(not_opened + advice))
        << got;
    EXPECT_EQ(got.ends_with(" (detail)"), c.detail) << got;
  }
}

// Windows: the adapter's driver is a version known to refuse some adapters. It is named
// below whatever Qt made of the refusal, unless the port is gone or a holder is seen.
TEST(QtSerialLine, ARefusingDriverIsNamedBelowTheFailure) {
  PortAccess bad_driver = seen({}, false, "");
  bad_driver.refusing_driver = AdapterDriver{"3.8.2023.2", "wch.cn"};
  PortAccess held_with_bad_driver = bad_driver;
  held_with_bad_driver.holders = {"«putty» (PID 9)"};
  const std::string note = "\n" + text::driver_refuses("3.8.2023.2", "wch.cn");
  struct Case {
    QSerialPort::SerialPortError error;
    PortAccess access;
    bool named;
  };
  const Case cases[] = {
      {QSerialPort::UnknownError, bad_driver, true},
      {QSerialPort::OpenError, bad_driver, true},
      {QSerialPort::PermissionError, bad_driver, true},
      {QSerialPort::DeviceNotFoundError, bad_driver, false},
      {QSerialPort::PermissionError, held_with_bad_driver, false},
      {QSerialPort::UnknownError, seen({}, false, ""), false},
  };
  for (const auto& c : cases) {
    const SerialError failure = open_failure(c.error, "COM5", "detail", true, c.access);
    const std::string got = failure.what();
    EXPECT_EQ(got.ends_with(note), c.named) << c.error << "\n" << got;
    PortAccess without = c.access;
    without.refusing_driver.reset();
    const SerialError plain = open_failure(c.error, "COM5", "detail", true, without);
    EXPECT_EQ(failure.outcome(), plain.outcome()) << got;  // the note changes no class
    EXPECT_TRUE(got.starts_with(plain.what())) << got;
  }
  const std::string line = text::driver_refuses("3.8.2023.2", "wch.cn");
  for (const char* part : {"3.8.2023.2", "wch.cn", "«Откатить»", "Центр обновления Windows"})
    EXPECT_NE(line.find(part), std::string::npos) << part;
}

TEST(QtSerialLine, OnASilentLineProbesGoOutOneReadTimeOutApart) {
  // The radio's bootloader needs the probes 0.3 s apart; held here apart from the code.
  Pty pty;
  std::vector<double> arrivals;
  std::string error;
  std::thread radio([&] {
    const auto start = std::chrono::steady_clock::now();
    while (arrivals.size() < 6 && std::chrono::steady_clock::now() - start < 5s) {
      for (const auto byte : pty.receive(1000)) {
        if (byte != 0xFF) continue;
        const std::chrono::duration<double> at = std::chrono::steady_clock::now() - start;
        arrivals.push_back(at.count());
      }
    }
    pty.hang_up();  // ends the run at once
  });
  ASSERT_TRUE(on_qthread(
      [&] {
        try {
          SteadyClock clock;
          flash_image(
              pty.device(), open_port_line, clock, FW(), [](const std::string&) {}, [](double) {});
        } catch (const std::exception& e) {
          error = e.what();
        }
      },
      10000));
  radio.join();
  EXPECT_EQ(error, text::link_lost(pty.device()));
  ASSERT_EQ(arrivals.size(), 6u);
  // A loaded machine delays single arrivals, which shortens one gap and lengthens the
  // next; their mean is moved only by the first and the last arrival, a fifth as much.
  const double mean = (arrivals.back() - arrivals.front()) / double(arrivals.size() - 1);
  EXPECT_GE(mean, 0.3 - 0.01);
  EXPECT_LE(mean, 0.36);
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    const double gap = arrivals[i] - arrivals[i - 1];
    EXPECT_GE(gap, 0.2) << "probe " << i;  // never two probes at once
  }
}

TEST(DoFlash, WritesTheBuiltInImageOverARealSerialLine) {
  PtyRadio radio;
  QtMessages qt_messages;
  std::vector<std::string> logs;
  std::vector<double> progs;
  std::string error;
  // As the window does it: on a QThread, which keeps Qt's notifiers quiet.
  ASSERT_TRUE(on_qthread(
      [&] {
        try {
          do_flash(
              radio.device(), [&](const std::string& m) { logs.push_back(m); },
              [&](double f) { progs.push_back(f); });
        } catch (const std::exception& e) {
          error = e.what();
        }
      },
      60000));
  const RadioModel& model = radio.stop();

  EXPECT_EQ(error, "");
  EXPECT_EQ(model.image(), FW());
  EXPECT_TRUE(model.problems().empty()) << model.problems().front();
  EXPECT_EQ(logs, (std::vector<std::string>{text::port_opened(radio.device()),
                                            std::string(text::BOOTLOADER_FOUND),
                                            std::string(text::WRITING), std::string(text::DONE)}));
  ASSERT_EQ(progs.size(), 155u);
  EXPECT_EQ(progs.back(), 1.0);
  EXPECT_EQ(QtMessages::take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tervik::test
