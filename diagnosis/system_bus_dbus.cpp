// Linux: the questions to the system bus through libdbus, each bounded by one deadline.
// Qt's D-Bus is not used here: it waits without end for a bus that accepts a connection
// and never answers, and a connection it waits on cannot be left behind (the program
// would hang at its exit). libdbus's own loop can be bounded.
#include "system_bus.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

namespace tervik {

namespace {

using Clock = std::chrono::steady_clock;
// A question not answered in this time has no answer.
constexpr auto ANSWER_WITHIN = std::chrono::milliseconds(1000);
constexpr const char* DEFAULT_ADDRESS = "unix:path=/run/dbus/system_bus_socket";
constexpr const char* BUS = "org.freedesktop.DBus";
constexpr const char* BUS_PATH = "/org/freedesktop/DBus";
constexpr const char* LOGIND = "org.freedesktop.login1";
constexpr const char* SESSION = "org.freedesktop.login1.Session";

using Message = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;
using Pending = std::unique_ptr<DBusPendingCall, decltype(&dbus_pending_call_unref)>;

Message method(const char* to, const char* path, const char* interface, const char* name) {
  return {dbus_message_new_method_call(to, path, interface, name), &dbus_message_unref};
}

// One private connection to the system bus, for one question.
class SystemBus {
 public:
  SystemBus() : deadline_(Clock::now() + ANSWER_WITHIN) {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address && *address ? address : DEFAULT_ADDRESS,
                                               &error);
    dbus_error_free(&error);
    if (!connection_) return;
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    // The bus takes nothing before Hello; replies come in order, so later calls need not
    // wait for this one.
    auto hello = method(BUS, BUS_PATH, BUS, "Hello");
    if (hello) dbus_connection_send(connection_, hello.get(), nullptr);
  }
  ~SystemBus() {
    if (!connection_) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }
  SystemBus(const SystemBus&) = delete;
  SystemBus& operator=(const SystemBus&) = delete;

  // The reply to `call` (a method return or an error), or null when the bus gave none
  // before the deadline.
  Message ask(const Message& call) {
    Message none(nullptr, &dbus_message_unref);
    if (!connection_ || !call) return none;
    DBusPendingCall* raw = nullptr;
    if (!dbus_connection_send_with_reply(connection_, call.get(), &raw, left_ms()) || !raw)
      return none;
    const Pending pending(raw, &dbus_pending_call_unref);
    while (!dbus_pending_call_get_completed(raw) && left_ms() > 0)
      if (!dbus_connection_read_write_dispatch(connection_, left_ms())) break;  // gone
    if (!dbus_pending_call_get_completed(raw)) return none;
    return {dbus_pending_call_steal_reply(raw), &dbus_message_unref};
  }

 private:
  int left_ms() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

  Clock::time_point deadline_;
  DBusConnection* connection_ = nullptr;
};

bool is_return(const Message& reply) {
  return reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
}

// The value of one of the session's properties, a boolean or, for a struct, its first
// member, the name (logind's Seat is (so)); nullopt when the bus did not give it.
template <typename T>
std::optional<T> property(SystemBus& bus, const char* path, const char* name) {
  constexpr int type = std::is_same_v<T, bool> ? DBUS_TYPE_BOOLEAN : DBUS_TYPE_STRING;
  auto get = method(LOGIND, path, "org.freedesktop.DBus.Properties", "Get");
  if (!get) return std::nullopt;
  const char* interface = SESSION;
  dbus_message_append_args(get.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                           DBUS_TYPE_INVALID);
  const auto reply = bus.ask(get);
  DBusMessageIter args, value;
  if (!is_return(reply) || !dbus_message_iter_init(reply.get(), &args) ||
      dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT)
    return std::nullopt;
  dbus_message_iter_recurse(&args, &value);
  if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRUCT) {
    DBusMessageIter member;
    dbus_message_iter_recurse(&value, &member);
    value = member;
  }
  if (dbus_message_iter_get_arg_type(&value) != type) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    dbus_bool_t flag = FALSE;
    dbus_message_iter_get_basic(&value, &flag);
    return flag != FALSE;
  } else {
    const char* text = nullptr;  // the reply's own, copied before it goes
    dbus_message_iter_get_basic(&value, &text);
    return std::string(text ? text : "");
  }
}

}  // namespace

std::optional<bool> modem_manager_running() {
  SystemBus bus;
  auto call = method(BUS, BUS_PATH, BUS, "NameHasOwner");
  if (!call) return std::nullopt;
  const char* name = "org.freedesktop.ModemManager1";
  dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  const auto reply = bus.ask(call);
  dbus_bool_t owned = FALSE;
  if (!is_return(reply) ||
      !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID))
    return std::nullopt;
  return owned != FALSE;
}

std::optional<LoginSession> this_login_session() {
  SystemBus bus;
  // "auto": the caller's own session or, where it has none (a desktop's program started
  // in a scope of its own, a service of the same user), that user's graphical session,
  // whose rights logind hands out alike.
  auto call = method(LOGIND, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                     "GetSession");
  if (!call) return std::nullopt;
  const char* which = "auto";
  dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &which, DBUS_TYPE_INVALID);
  const auto reply = bus.ask(call);
  if (!reply) return std::nullopt;
  if (dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR) {
    // logind's word that there is no such session: over SSH without a session, a
    // service or a cron job of a user who is not at the desk.
    if (dbus_message_is_error(reply.get(), "org.freedesktop.login1.NoSuchSession"))
      return LoginSession{};
    return std::nullopt;
  }
  const char* path = nullptr;
  if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &path,
                             DBUS_TYPE_INVALID))
    return std::nullopt;
  const auto active = property<bool>(bus, path, "Active");
  const auto remote = property<bool>(bus, path, "Remote");
  const auto seat = property<std::string>(bus, path, "Seat");
  if (!active || !remote || !seat) return std::nullopt;
  return LoginSession{true, *active, *remote, *seat};
}

}  // namespace tervik
