#pragma once

namespace jov {

// The range of a number read from a settings file or the registry store. A damaged or hand-edited
// value is brought into its range as it is read, so that nothing later overflows with it (twips
// times pixels, seconds times 1000).
struct SettingRange
{
    int low = 0;
    int high = 0;
    constexpr int clamp(int v) const { return v < low ? low : (v > high ? high : v); }
};

// Window positions and sizes, in twips: no screen coordinate reaches 32767 pixels.
inline constexpr SettingRange WindowTwipsRange{0, 32767 * 15};
// The web service's time-out in seconds (the command line takes the same range).
inline constexpr SettingRange ServiceTimeoutRange{1, 3600};

// The time-out of the web-service calls in milliseconds from the stored seconds: a value below
// one second keeps `defaultMs`, a larger one is held at the range's top.
int service_timeout_ms(int storedSeconds, int defaultMs);

} // namespace jov
