// An emulated CH340 radio cable for a booted guest: the chip (tests/ch340) on a qemu
// usb-redir device, its bulk endpoints carried to a virtual radio's pseudo-terminal
// (guest_radios, which answers at the cable's line rate). qemu listens on a Unix socket
// for the device's usbredir connection; the chip is plugged while this program holds it,
// and pulled when it ends (a cut connection) or when qemu deletes the device.
// Usage: ch340_redir SOCKET LINE [--stall-bulk-in]
//   --stall-bulk-in: every read from the bulk-in endpoint stalls (a failing chip).
// It writes each control request the guest's driver sends, and what the chip did with it,
// to standard error ("ch340: request ..."), and the line as the driver set it up.
#include "ch340_chip.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>
#include <usbredirparser.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

using tervik::test::Ch340Chip;
using tervik::test::ControlRequest;

void say(const std::string& text) { std::cerr << "ch340: " << text << std::endl; }

// Folds the direction bit down to bit 4, so OUT endpoints take slots 0 to 15 and IN endpoints 16
// to 31 of the endpoint tables: 0x02 gives 2, 0x82 gives 0x10 | 2 = 18.
int endpoint_index(std::uint8_t endpoint) { return ((endpoint & 0x80) >> 3) | (endpoint & 0x0f); }

// Runs on one thread: the parser's callbacks are called from within serve(), so they share the
// fields without locks, and a slow callback holds up everything else. The parser keeps a raw
// pointer to this object, hence no copies. The two descriptors are borrowed; main closes them.
class Bridge {
 public:
  Bridge(int sock, int line, bool stall_in) : sock_(sock), line_(line), stall_in_(stall_in) {
    parser_ = usbredirparser_create();
    parser_->priv = this;
    // Lower levels are graver, so errors and warnings pass and the parser's info and debug chatter
    // is dropped.
    parser_->log_func = [](void*, int level, const char* msg) {
      if (level <= usbredirparser_warning) say(std::string("usbredir: ") + msg);
    };
    parser_->read_func = [](void* p, std::uint8_t* d, int n) { return self(p).receive(d, n); };
    parser_->write_func = [](void* p, std::uint8_t* d, int n) { return self(p).transmit(d, n); };
    parser_->hello_func = [](void* p, usb_redir_hello_header* h) { self(p).hello(h); };
    parser_->reset_func = [](void*) { say("reset"); };
    // Whatever configuration is asked for is accepted but not stored. The reply must repeat the
    // request's id, by which qemu matches the two; this holds for the status replies below as
    // well.
    parser_->set_configuration_func = [](void* p, std::uint64_t id, usb_redir_set_configuration_header* h) {
      usb_redir_configuration_status_header status{usb_redir_success, h->configuration};
      usbredirparser_send_configuration_status(self(p).parser_, id, &status);
    };
    parser_->get_configuration_func = [](void* p, std::uint64_t id) {
      usb_redir_configuration_status_header status{usb_redir_success, 1};
      usbredirparser_send_configuration_status(self(p).parser_, id, &status);
    };
    parser_->set_alt_setting_func = [](void* p, std::uint64_t id, usb_redir_set_alt_setting_header* h) {
      usb_redir_alt_setting_status_header status{usb_redir_success, h->interface, h->alt};
      usbredirparser_send_alt_setting_status(self(p).parser_, id, &status);
    };
    parser_->get_alt_setting_func = [](void* p, std::uint64_t id, usb_redir_get_alt_setting_header* h) {
      usb_redir_alt_setting_status_header status{usb_redir_success, h->interface, 0};
      usbredirparser_send_alt_setting_status(self(p).parser_, id, &status);
    };
    parser_->start_interrupt_receiving_func = [](void* p, std::uint64_t id,
                                                 usb_redir_start_interrupt_receiving_header* h) {
      // The modem lines never change: nothing is ever sent on the interrupt endpoint.
      usb_redir_interrupt_receiving_status_header status{usb_redir_success, h->endpoint};
      usbredirparser_send_interrupt_receiving_status(self(p).parser_, id, &status);
    };
    parser_->stop_interrupt_receiving_func = [](void* p, std::uint64_t id,
                                                usb_redir_stop_interrupt_receiving_header* h) {
      usb_redir_interrupt_receiving_status_header status{usb_redir_success, h->endpoint};
      usbredirparser_send_interrupt_receiving_status(self(p).parser_, id, &status);
    };
    parser_->cancel_data_packet_func = [](void* p, std::uint64_t id) { self(p).cancel(id); };
    parser_->control_packet_func = [](void* p, std::uint64_t id, usb_redir_control_packet_header* h,
                                      std::uint8_t* d, int n) { self(p).control(id, *h, d, n); };
    parser_->bulk_packet_func = [](void* p, std::uint64_t id, usb_redir_bulk_packet_header* h,
                                   std::uint8_t* d, int n) { self(p).bulk(id, *h, d, n); };
    // A capability takes effect only if both ends announce it. Without the 32-bit bulk length, the
    // length_high fields used in bulk() and carry_to_host() would not travel.
    std::uint32_t caps[USB_REDIR_CAPS_SIZE] = {};
    usbredirparser_caps_set_cap(caps, usb_redir_cap_connect_device_version);
    usbredirparser_caps_set_cap(caps, usb_redir_cap_ep_info_max_packet_size);
    usbredirparser_caps_set_cap(caps, usb_redir_cap_64bits_ids);
    usbredirparser_caps_set_cap(caps, usb_redir_cap_32bits_bulk_length);  // qemu's xHCI asks for it
    // Comes after the callbacks and capabilities are set, and queues our hello; serve() then finds
    // data to write on its first pass. The flag makes this end the one that has the device.
    usbredirparser_init(parser_, "tervik ch340", caps, USB_REDIR_CAPS_SIZE, usbredirparser_fl_usb_host);
  }
  ~Bridge() { usbredirparser_destroy(parser_); }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Serves until qemu closes the connection.
  void serve() {
    while (!closed_) {
      // POLLOUT is asked for only while output is queued, since a writable socket would otherwise
      // wake the loop without pause. The radio's line is watched only while the guest has a read
      // waiting; until then its bytes stay in the pseudo-terminal.
      pollfd fds[2] = {{sock_, static_cast<short>(POLLIN | (usbredirparser_has_data_to_write(parser_) ? POLLOUT : 0)), 0},
                       {line_, static_cast<short>(reads_.empty() ? 0 : POLLIN), 0}};
      if (::poll(fds, 2, 1000) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      // Hang-up and error also lead to a read, so that receive() meets the end of the connection
      // and sets closed_.
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (usbredirparser_do_read(parser_) == usbredirparser_read_io_error) closed_ = true;
      }
      if (fds[1].revents & POLLIN) carry_to_host();
      // Sends in the same pass what the callbacks above have just queued. Whatever the socket does
      // not take stays queued, and POLLOUT brings the loop back for it.
      if (usbredirparser_has_data_to_write(parser_) && usbredirparser_do_write(parser_) < 0) closed_ = true;
    }
    say("qemu closed the connection");
  }

 private:
  static Bridge& self(void* priv) { return *static_cast<Bridge*>(priv); }

  // Returning 0 tells the parser there is nothing for now, -1 that the connection is over. recv's
  // own 0 means the peer closed, so it must become -1. The socket itself is blocking, hence
  // MSG_DONTWAIT.
  int receive(std::uint8_t* data, int count) {
    const ssize_t got = ::recv(sock_, data, count, MSG_DONTWAIT);
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    closed_ = true;
    return -1;
  }

  // May take only part of the data; the parser keeps the rest for the next call.
  int transmit(std::uint8_t* data, int count) {
    const ssize_t sent = ::send(sock_, data, count, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    if (errno == EAGAIN || errno == EINTR) return 0;
    closed_ = true;
    return -1;
  }

  // Interfaces and endpoints are described before the device is announced: the other side needs
  // both when it attaches the device.
  void hello(usb_redir_hello_header* h) {
    say(std::string("qemu says hello: ") + h->version);
    usb_redir_interface_info_header interfaces{};
    interfaces.interface_count = 1;
    interfaces.interface_class[0] = 0xff;
    interfaces.interface_subclass[0] = 0x01;
    interfaces.interface_protocol[0] = 0x02;
    usbredirparser_send_interface_info(parser_, &interfaces);
    usb_redir_ep_info_header endpoints{};
    // Zero is the control type, so a merely zeroed table would declare all 32 slots as control
    // endpoints.
    std::memset(endpoints.type, usb_redir_type_invalid, sizeof endpoints.type);
    auto endpoint = [&](std::uint8_t address, std::uint8_t type, std::uint8_t interval, std::uint16_t size) {
      const int i = endpoint_index(address);
      endpoints.type[i] = type;
      endpoints.interval[i] = interval;
      endpoints.max_packet_size[i] = size;
    };
    // Endpoint 0 works in both directions and so fills two slots, 0 and 16.
    endpoint(0x00, usb_redir_type_control, 0, 8);
    endpoint(0x80, usb_redir_type_control, 0, 8);
    endpoint(Ch340Chip::bulk_in, usb_redir_type_bulk, 0, Ch340Chip::bulk_packet);
    endpoint(Ch340Chip::bulk_out, usb_redir_type_bulk, 0, Ch340Chip::bulk_packet);
    endpoint(Ch340Chip::interrupt_in, usb_redir_type_interrupt, 1, 8);
    usbredirparser_send_ep_info(parser_, &endpoints);
    usb_redir_device_connect_header device{usb_redir_speed_full, 0xff, 0x00, 0x00,
                                          Ch340Chip::vendor, Ch340Chip::product, Ch340Chip::release};
    usbredirparser_send_device_connect(parser_, &device);
  }

  // The header is a copy that becomes the reply: the request's fields go back as they came, and
  // only the status and, for reads, the length are changed.
  void control(std::uint64_t id, usb_redir_control_packet_header header, std::uint8_t* data, int length) {
    ControlRequest request{header.requesttype, header.request, header.value, header.index, header.length,
                           std::vector<std::uint8_t>(data, data + length)};
    // The callback owns the packet's data and must free it; the request above already holds its
    // own copy.
    if (data) usbredirparser_free_packet_data(parser_, data);
    const auto answer = chip_.control(request);
    say(chip_.describe(request, answer));
    header.status = answer.stall ? usb_redir_stall : usb_redir_success;
    // Bit 7 set means device to host: the reply carries the chip's bytes and their real count,
    // which may be less than asked. The parser copies them while queueing, so the local answer may
    // go afterwards.
    if (header.requesttype & 0x80) {
      header.length = static_cast<std::uint16_t>(answer.data.size());
      usbredirparser_send_control_packet(parser_, id, &header,
                                         const_cast<std::uint8_t*>(answer.data.data()),
                                         static_cast<int>(answer.data.size()));
    } else {
      usbredirparser_send_control_packet(parser_, id, &header, nullptr, 0);
    }
    // Logged only when the setting is known and differs from the last one shown, so repeated
    // requests do not repeat the line.
    if (auto line = chip_.line(); line && line != shown_line_) say("line " + *(shown_line_ = line));
  }

  void bulk(std::uint64_t id, usb_redir_bulk_packet_header header, std::uint8_t* data, int length) {
    if (header.endpoint & 0x80) {
      if (stall_in_) {
        if (!said_stall_) say("bulk in stalled");
        said_stall_ = true;
        header.status = usb_redir_stall;
        header.length = header.length_high = 0;
        usbredirparser_send_bulk_packet(parser_, id, &header, nullptr, 0);
        return;
      }
      // Left unanswered until the radio sends something, as an idle device keeps a read waiting.
      // The size comes in two halves: length 0 with length_high 1 is 65536 bytes.
      reads_.push_back({id, header.length | (std::uint32_t{header.length_high} << 16)});
      return;
    }
    // The line is non-blocking and may take a part: if 20 of 32 bytes go, the next write starts at
    // data + 20 with 12 left. The guest gets its reply only after the loop, so a slow line slows
    // the guest too.
    for (int done = 0; done < length;) {
      const ssize_t n = ::write(line_, data + done, length - done);
      if (n > 0) {
        done += static_cast<int>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        break;  // the radio's line went away: the bytes are lost, as on a wire
      } else {
        pollfd out{line_, POLLOUT, 0};
        ::poll(&out, 1, 100);
      }
    }
    if (data) usbredirparser_free_packet_data(parser_, data);
    header.status = usb_redir_success;
    usbredirparser_send_bulk_packet(parser_, id, &header, nullptr, 0);
  }

  // Answers the oldest waiting read with what the line has now, up to 4096 bytes. If 32 are wanted
  // and 100 are there, 32 go and 68 wait for the next read.
  void carry_to_host() {
    auto [id, wanted] = reads_.front();
    std::uint8_t buffer[4096];
    const ssize_t got = ::read(line_, buffer, std::min<std::size_t>(wanted, sizeof buffer));
    // Nothing was read, so the request keeps its place at the front; it is removed only once there
    // are bytes to answer it with.
    if (got <= 0) return;
    reads_.pop_front();
    usb_redir_bulk_packet_header header{};
    header.endpoint = Ch340Chip::bulk_in;
    header.status = usb_redir_success;
    header.length = static_cast<std::uint16_t>(got);
    header.length_high = static_cast<std::uint16_t>(got >> 16);
    usbredirparser_send_bulk_packet(parser_, id, &header, buffer, static_cast<int>(got));
  }

  // Only bulk reads can still be pending, as control requests and bulk writes are answered before
  // their callbacks return. An id not found here gets no reply.
  void cancel(std::uint64_t id) {
    for (auto it = reads_.begin(); it != reads_.end(); ++it) {
      if (it->first != id) continue;
      reads_.erase(it);
      usb_redir_bulk_packet_header header{};
      header.endpoint = Ch340Chip::bulk_in;
      header.status = usb_redir_cancelled;
      usbredirparser_send_bulk_packet(parser_, id, &header, nullptr, 0);
      return;
    }
  }

  usbredirparser* parser_;
  int sock_;
  int line_;
  bool stall_in_;
  bool closed_ = false;
  bool said_stall_ = false;
  Ch340Chip chip_;
  // Id and wanted size of each unanswered bulk-in read, oldest first.
  std::deque<std::pair<std::uint64_t, std::uint32_t>> reads_;
  std::optional<std::string> shown_line_;
};

// qemu listens once its monitor has added the character device: a few tries.
int connect_to(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // Fifty tries 100 ms apart, about five seconds in all. Each takes a new socket, because the
  // state of one whose connect failed is unspecified.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return sock;
    ::close(sock);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

int open_line(const std::string& path) {
  // O_NONBLOCK is what lets bulk() and carry_to_host() return to waiting instead of hanging;
  // O_NOCTTY keeps the radio's line from becoming this program's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  termios raw{};
  // Raw mode stops the terminal layer from echoing, translating line ends or holding bytes back
  // until a newline, which would spoil binary data.
  if (::tcgetattr(fd, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::cfsetspeed(&raw, B115200);
    ::tcsetattr(fd, TCSANOW, &raw);
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  const bool stall_in = argc == 4 && std::string(argv[3]) == "--stall-bulk-in";
  if (argc != 3 && !stall_in) {
    std::cerr << "usage: ch340_redir SOCKET LINE [--stall-bulk-in]\n";
    return 2;
  }
  // Sends to qemu already carry MSG_NOSIGNAL; this covers other writes, such as the log when its
  // reader has gone.
  std::signal(SIGPIPE, SIG_IGN);
  const int line = open_line(argv[2]);
  if (line < 0) {
    say(std::string("cannot open ") + argv[2] + ": " + std::strerror(errno));
    return 1;
  }
  const int sock = connect_to(argv[1]);
  if (sock < 0) {
    say(std::string("cannot connect to ") + argv[1]);
    return 1;
  }
  say("connected");
  // The temporary lives until serve() returns and is destroyed at the end of this statement, so
  // the parser is gone before its descriptors are closed.
  Bridge(sock, line, stall_in).serve();
  ::close(sock);
  ::close(line);
  return 0;
}
