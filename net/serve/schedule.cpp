/*
 * Works out how many milliseconds remain until the next hosting, from the local time and the rules
 * in hostsched, and counts them down. calcmsleft uses the interval when one is set, otherwise the
 * weekday hours, and leaves the result in hosttimer, where 0 means no timer. hostcountdown then
 * takes elapsed time off it, and quickhost may cut it short. Edits of hours, interval or pauses
 * change hostsched first and then call calcmsleft.
 */
#include "net/serve/schedule.h"

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "net/serve/serverclock.h"

hostschedrec hostsched = {{-1, -1, -1, -1, -1, -1, -1}, -1, {}, 0, 0, 0};
int hosttimer = 0;

constexpr long long DAYMS = 86400000LL;
constexpr int MINUTEMS = 60000;

void schedfromsettings()
{
    for (int d = 0; d < 7; d++) {
        hostsched.hour[d] = settings.hosthour[d];
        hostsched.pause[d] = settings.pauseday[d];
    }
    hostsched.interval = settings.hostinterval;
    hostsched.quickhost = settings.quickhost;
    hostsched.skipday = -1;
}

// A day to skip is kept until the day after it, whenever the timer is
// computed in between.
static void dropskip(int today)
{
    if (hostsched.skipday >= 0 && (hostsched.skipday + 1) % 7 == today) hostsched.skipday = -1;
}

// The next host hour from now. The day to skip is passed over once, and
// the walk then goes on for another week, so that a weekly hour after it is
// still found.
static long long weekdaytimer(const tm &now)
{
    int skip = hostsched.skipday;
    int days = 8;
    for (int ahead = 0; ahead < days; ahead++) {
        int day = (now.tm_wday + ahead) % 7;
        if (day == skip) {
            skip = -1;
            // On a Wednesday with only Friday set, and Friday to be skipped, the skip falls at
            // ahead 2, so days becomes 10 and ahead 9 finds next week's Friday.
            days = ahead + 8;
            continue;
        }
        int h = hostsched.hour[day];
        if (h < 0 || (ahead == 0 && now.tm_hour >= h)) continue;
        // At 14:30:15 with hour 20 today this gives (6 * 60 - 30) * 60000 - 15000 = 19785000 ms,
        // which is 5:29:45.
        return ahead * DAYMS + ((long long)(h - now.tm_hour) * 60 - now.tm_min) * MINUTEMS - now.tm_sec * 1000LL;
    }
    return 0;
}

// The interval in minutes, counted only on weekdays that are not paused.
static long long intervaltimer(const tm &now, int minutes)
{
    // 120 minutes set on Monday at 23:00 with Tuesday paused count 60, add 1440 paused ones, then
    // count 60 more: 1560 minutes in all.
    long long timer = (long long)minutes * MINUTEMS;
    long long minuteofweek = now.tm_wday * 1440LL + now.tm_hour * 60 + now.tm_min;
    int counted = 0;
    for (long long m = minuteofweek; counted < minutes; m++) {
        if (hostsched.pause[(m / 1440) % 7]) {
            timer += MINUTEMS;
        } else {
            counted++;
        }
        // With all seven weekdays paused, counted stands still and only this break ends the loop.
        if (timer > MAXHOSTTIMER) break;
    }
    if (timer > MAXHOSTTIMER) {
        dbgprint("msleft overflow %d\n", timer > 0x7FFFFFFF ? 0x7FFFFFFF : int(timer));
        return 0;
    }
    return timer;
}

void calcmsleft()
{
    tm now;
    serverclock.local(&now);
    hostsched.weekday = now.tm_wday;
    dropskip(now.tm_wday);
    long long timer = hostsched.interval > 0 ? intervaltimer(now, hostsched.interval) : weekdaytimer(now);
    hosttimer = int(timer);
}

void quickhost(bool allplayed)
{
    if (!hostsched.quickhost || !allplayed) return;
    // A timer already in its last 5 s is left alone, because setting it back to 3000 on every pass
    // would keep it from running out.
    if (hosttimer >= 1 && hosttimer <= 5000) return;
    hosttimer = 3000;
    tm now;
    serverclock.local(&now);
    hostsched.weekday = now.tm_wday;
    for (int ahead = 0; ahead < 4; ahead++) {
        int day = (now.tm_wday + ahead) % 7;
        if (hostsched.hour[day] >= 0) {
            hostsched.skipday = day;
            return;
        }
    }
}

int hostcountdown(int elapsed)
{
    tm now;
    serverclock.local(&now);
    hostsched.weekday = now.tm_wday;
    dropskip(now.tm_wday);
    if (hosttimer <= 0) return 0;
    // The last 5 s run even on a paused weekday, so the 3 s of quick host are not held up.
    if (hosttimer > 5000 && hostsched.pause[now.tm_wday]) return 0;
    hosttimer -= elapsed;
    return hosttimer <= 0;
}

int setintervalminutes(int minutes)
{
    if (minutes < 0 || minutes > 90000) return 0;
    hostsched.interval = minutes;
    for (int &h : hostsched.hour) h = -1;
    calcmsleft();
    return 1;
}

int setintervalhours(int hours)
{
    if (hours < 0 || hours > 900) return 0;
    return setintervalminutes(hours * 60);
}

int sethosthour(int day, int hour)
{
    if (day < 0 || day > 6 || hour < 0 || hour > 24) return 0;
    hostsched.hour[day] = hour == 24 ? -1 : hour;
    hostsched.interval = 0;
    for (int &p : hostsched.pause) p = 0;
    calcmsleft();
    return 1;
}

void togglepause(int day)
{
    if (day < 0 || day > 6) return;
    hostsched.pause[day] = !hostsched.pause[day];
    hostsched.skipday = -1;
    calcmsleft();
}

void togglequickhost()
{
    hostsched.quickhost = !hostsched.quickhost;
    hostsched.skipday = -1;
}
