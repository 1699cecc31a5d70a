// Keys pressed and released through the X server itself (XTest), as a USB barcode scanner
// sends them: it is a US keyboard, pressing each label character's key, Shift held around
// each capital, whatever layout the desktop has active; and the desktop's layouts and
// Caps Lock set as a user's are. For the tests that run on a private Xvfb. Xlib's own
// header stays in the source: its macros collide with Qt's names.
#pragma once

#include <QString>

#include <vector>

struct _XDisplay;

namespace tervik::test {

class XKeyboard {
 public:
  // X11 key codes: evdev's plus 8.
  static constexpr unsigned SHIFT = 50, RETURN = 36, KEYPAD_ENTER = 104, TAB = 23, CAPS_LOCK = 66;

  // How a scanner sends a label: its digits, point and signs by the keypad or the main
  // keys; a person's press of the Caps Lock key falling in before these characters; the
  // end key.
  struct Sending {
    bool keypad = false;
    std::vector<qsizetype> caps_lock_key_before;
    unsigned end = RETURN;
  };

  XKeyboard();  // the display DISPLAY names; throws std::runtime_error without one
  ~XKeyboard();  // the first layout, Caps Lock and Num Lock off again
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // The desktop's layouts, as a user sets them ("us,ru"); true when the server took them.
  static bool layouts(const QString& names);
  // The active layout: 0 the first of them, 1 the second.
  void group(unsigned index);
  void caps_lock(bool on);
  void num_lock(bool on);
  // `label` and the end key as a scanner types them, all at once: Shift pressed alone
  // before each capital and released after it.
  void scan(const QString& label, unsigned end = RETURN);
  void scan(const QString& label, const Sending& how);

 private:
  void press(unsigned code);
  void release(unsigned code);

  _XDisplay* display_;
};

}  // namespace tervik::test
