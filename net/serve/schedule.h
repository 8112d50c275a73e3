// When the server hosts next: fixed hours per weekday or an interval,
// paused weekdays, and quick host as soon as every human nation played.
#pragma once

struct hostschedrec {
    int hour[7];    // host hour per weekday from Sunday (0..23), -1 no hosting that day
    int skipday;    // a weekday whose hour is passed over once, -1 none
    int pause[7];   // 1: the timer stands still on that weekday
    int interval;   // minutes between hostings, 0 off
    int quickhost;
    int weekday;    // today, as the last computation found it
};
extern hostschedrec hostsched;

// Milliseconds until the next hosting; 0 or less: no timer.
extern int hosttimer;

// The longest a computed timer may be: 15 days.
constexpr long long MAXHOSTTIMER = 1296000000LL;

// The schedule the command line gave.
void schedfromsettings();
// The timer from the schedule and the local time.
void calcmsleft();
// Quick host when every human nation has played: the timer becomes 3 s
// (unless it is already within 5 s), and the first of today and the next
// three days with a host hour is passed over by the schedule.
void quickhost(bool allplayed);
// Counts the timer down by the elapsed milliseconds (not on a paused
// weekday, unless less than 5 s are left); 1 when it ran out.
int hostcountdown(int elapsed);

// The operator's edits of the schedule; each recomputes the timer. A value
// outside its range changes nothing and gives 0, else 1.
// An interval in minutes (0..90,000; 0 off) or hours (0..900) replaces
// every weekday's host hour.
int setintervalminutes(int minutes);
int setintervalhours(int hours);
// A weekday's host hour (0..23, 24 no hosting that day) replaces the
// interval and every paused day.
int sethosthour(int day, int hour);
// Pausing a weekday and quick host drop the day to skip.
void togglepause(int day);
void togglequickhost();
