// Linux: a "sleep" inhibitor from logind, through Qt D-Bus. logind gives a descriptor and
// holds the inhibitor until every copy of it is closed.
#include "keep_awake.h"

#include <QDBusConnection>
#include <QDBusInterface>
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
  QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), bus);
  if (!manager.isValid()) return nullptr;
  manager.setTimeout(LOGIND_TIMEOUT_MS);
  const QDBusReply<QDBusUnixFileDescriptor> reply =
      manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"), QStringLiteral("Tervik"),
                   QStringLiteral("Идёт прошивка рации"), QStringLiteral("block"));
  if (!reply.isValid() || !reply.value().isValid()) return nullptr;
  return std::make_unique<LogindInhibitor>(reply.value());
}

}  // namespace tervik
