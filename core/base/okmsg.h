// The plain message box with an "Ok" button: the screens' box once they
// have set its form (core/base/notice.h), a printed line without a window.
#pragma once

// Shows the formatted text and returns when the user closes the box (the
// frame function's answer; callers need not look at it). In text-only
// mode, or while no window is open, the text is printed instead. Texts of
// players, mods and the network go in as "%s" arguments, never as formats.
int OkMsg(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The next OkMsg box closes by itself after that many seconds (0: it
// waits for the user); the setting lasts for that one box.
void SetMsgTimeout(int seconds);
