// Sleeping on the platform clock and the host's date and time.
#include <sched.h>
#include <sys/time.h>
#include <time.h>

#include <cerrno>

#include "internal/clock.h"
#include "pm/dos.h"

extern "C" APIRET DosSleep(ULONG msec) {
  if (pm::IsVirtualClock()) {
    // Nothing waits in test mode: the clock moves on, so due timers fire at once.
    if (msec) pm::AdvanceClock(msec);
    return NO_ERROR;
  }
  if (msec == 0) {
    sched_yield();
    return NO_ERROR;
  }
  timespec left{static_cast<time_t>(msec / 1000), static_cast<long>(msec % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return NO_ERROR;
}

extern "C" APIRET DosGetDateTime(PDATETIME pdt) {
  if (!pdt) return ERROR_INVALID_PARAMETER;
  timeval tv;
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  tm local;
  if (!localtime_r(&secs, &local)) return ERROR_INVALID_FUNCTION;
  pdt->hours = static_cast<UCHAR>(local.tm_hour);
  pdt->minutes = static_cast<UCHAR>(local.tm_min);
  // A leap second is shown as the last second of its minute.
  pdt->seconds = static_cast<UCHAR>(local.tm_sec > 59 ? 59 : local.tm_sec);
  pdt->hundredths = static_cast<UCHAR>(tv.tv_usec / 10000);
  pdt->day = static_cast<UCHAR>(local.tm_mday);
  pdt->month = static_cast<UCHAR>(local.tm_mon + 1);
  pdt->year = static_cast<USHORT>(local.tm_year + 1900);
  pdt->timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
  pdt->weekday = static_cast<UCHAR>(local.tm_wday);
  return NO_ERROR;
}
