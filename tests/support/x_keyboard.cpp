/*
 * Types a label through the X server as fake key events. key_of maps each character to a US key
 * code and a Shift flag; scan queues the presses and releases, and its closing XSync sends them
 * and waits until the server has handled them. The layout and lock setters sync as well, so their
 * state holds before a following scan.
 */
#include "x_keyboard.h"

#include "key_positions.h"

#include <QProcess>
#include <QStringList>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tervik::test {

namespace {

struct Key {
  unsigned code;
  bool shift;
};

// The keypad's slash lies outside this range: 106 less 8 is 98, above 0x53 (83), so key_of names
// it itself.
constexpr int KEYPAD_FIRST = 0x47, KEYPAD_LAST = 0x53;
constexpr unsigned X_KEYPAD_SLASH = 106;

// The US keyboard's key that types `wanted`: on the keypad where it has one and `keypad`
// is asked, else off the keypad.
Key key_of(char wanted, bool keypad) {
  if (keypad) {
    if (wanted == '/') return {X_KEYPAD_SLASH, false};
    if (wanted == '*') return {0x37 + 8, false};
    for (int scan_code = KEYPAD_FIRST; scan_code <= KEYPAD_LAST; ++scan_code)
      if (us_character(scan_code, false) == wanted) return {static_cast<unsigned>(scan_code) + 8, false};
  }
  // Also reached with `keypad` set, when the keypad lacks the character.
  for (int scan_code = 1; scan_code < KEYPAD_FIRST; ++scan_code)
    for (const bool shift : {false, true})
      if (us_character(scan_code, shift) == wanted) return {static_cast<unsigned>(scan_code) + 8, shift};
  throw std::runtime_error(std::string("no US key types ") + wanted);
}

}  // namespace

XKeyboard::XKeyboard() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display");
}

XKeyboard::~XKeyboard() {
  // Group and locks live in the server and would outlast this connection, so they are reset before
  // it closes.
  group(0);
  caps_lock(false);
  num_lock(false);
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

void XKeyboard::num_lock(bool on) {
  // Num Lock has no fixed modifier bit as Caps Lock has, so the keymap is asked.
  const unsigned mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
  XkbLockModifiers(display_, XkbUseCoreKbd, mask, on ? mask : 0);
  XSync(display_, False);
}

void XKeyboard::scan(const QString& label, unsigned end) {
  scan(label, Sending{false, {}, end});
}

void XKeyboard::scan(const QString& label, const Sending& how) {
  for (qsizetype i = 0; i < label.size(); ++i) {
    // Positions count from 0: {0, 3} presses Caps Lock before the first and fourth characters.
    const auto& caps = how.caps_lock_key_before;
    if (std::find(caps.begin(), caps.end(), i) != caps.end()) {
      press(CAPS_LOCK);
      release(CAPS_LOCK);
    }
    // Looked up before Shift goes down, so a character without a key throws with no Shift left
    // held.
    const Key key = key_of(label[i].toLatin1(), how.keypad);
    if (key.shift) press(SHIFT);
    press(key.code);
    release(key.code);
    if (key.shift) release(SHIFT);
  }
  press(how.end);
  release(how.end);
  XSync(display_, False);
}

void XKeyboard::press(unsigned code) {
  XTestFakeKeyEvent(display_, code, True, 0);
}

void XKeyboard::release(unsigned code) {
  XTestFakeKeyEvent(display_, code, False, 0);
}

}  // namespace tervik::test
