// The plain message box with an "Ok" button: the window's box once gfx/ has
// set its form (core/base/notice.h), a printed line without it.
#pragma once

// Shows the formatted text and returns when the user closes the box. In
// text-only mode, or while no window is open, the text is printed instead.
void OkMsg(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The next OkMsg box closes by itself after that many seconds (0: it
// waits for the user); the setting lasts for that one box.
void SetMsgTimeout(int seconds);
