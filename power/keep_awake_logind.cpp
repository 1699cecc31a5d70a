// Linux: logind's "sleep" and "handle-lid-switch" inhibitors, through Qt D-Bus. logind
// gives a descriptor and holds them until every copy of it is closed. The lid's too: by
// default logind suspends for a closed lid whatever "sleep" inhibitor is held
// (LidSwitchIgnoreInhibited=yes), so a laptop's lid would still stop a write.
#include "keep_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

namespace tervik {

namespace {

// Without an answer in this time the update starts without the inhibitor.
constexpr int LOGIND_TIMEOUT_MS = 1000;

class LogindInhibitor final : public AwakeGuard {
 public:
  explicit LogindInhibitor(QDBusUnixFileDescriptor fd) : fd_(std::move(fd)) {}

 private:
  QDBusUnixFileDescriptor fd_;  // closes its copy when it goes
};

}  // namespace

std::unique_ptr<AwakeGuard> keep_awake() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected() ||
      !(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
    return nullptr;
  // A plain method call: a QDBusInterface would first ask logind to describe itself.
  QDBusMessage inhibit = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  inhibit << QStringLiteral("sleep:handle-lid-switch") << QStringLiteral("Tervik")
          << QStringLiteral("Идёт прошивка рации") << QStringLiteral("block");
  const QDBusReply<QDBusUnixFileDescriptor> reply =
      bus.call(inhibit, QDBus::Block, LOGIND_TIMEOUT_MS);
  if (!reply.isValid() || !reply.value().isValid()) return nullptr;
  return std::make_unique<LogindInhibitor>(reply.value());
}

}  // namespace tervik
