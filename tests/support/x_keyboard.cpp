#include "x_keyboard.h"

#include "key_positions.h"

#include <QProcess>
#include <QStringList>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <string>

namespace tervik::test {

namespace {

struct Key {
  unsigned code;
  bool shift;
};

// The US keyboard's key that types `wanted`, off the keypad.
Key key_of(char wanted) {
  for (int scan_code = 1; scan_code < 0x47; ++scan_code)
    for (const bool shift : {false, true})
      if (us_character(scan_code, shift) == wanted) return {static_cast<unsigned>(scan_code) + 8, shift};
  throw std::runtime_error(std::string("no US key types ") + wanted);
}

}  // namespace

XKeyboard::XKeyboard() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display");
}

XKeyboard::~XKeyboard() {
  group(0);
  caps_lock(false);
  XCloseDisplay(display_);
}

bool XKeyboard::layouts(const QString& names) {
  return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), names}) == 0;
}

void XKeyboard::group(unsigned index) {
  XkbLockGroup(display_, XkbUseCoreKbd, index);
  XSync(display_, False);
}

void XKeyboard::caps_lock(bool on) {
  XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
  XSync(display_, False);
}

void XKeyboard::scan(const QString& label, unsigned end) {
  for (const QChar c : label) {
    const Key key = key_of(c.toLatin1());
    if (key.shift) press(SHIFT);
    press(key.code);
    release(key.code);
    if (key.shift) release(SHIFT);
  }
  press(end);
  release(end);
  XSync(display_, False);
}

void XKeyboard::press(unsigned code) {
  XTestFakeKeyEvent(display_, code, True, 0);
}

void XKeyboard::release(unsigned code) {
  XTestFakeKeyEvent(display_, code, False, 0);
}

}  // namespace tervik::test
