#pragma once

// Linked into the benchmark build's Sultrix (and the hook's own test): the
// program quits after the first paint of a grid that shows today's
// observations, or also the heat-stress values, and says the moment on
// standard error ("filled paint at … ms", on the monotonic clock), so that
// start-up can be timed to the filled grid and not to an empty one.
enum class FilledPaint {
    TodaysHours,
    TodaysHoursAndWbgt,
};

// SULTRIX_QUIT_AFTER_FILLED_PAINT=1 waits for today's hours, =wbgt for the
// heat-stress values too; unset, nothing is installed. The filter belongs to
// the application; a test may delete it.
class QObject;
QObject* InstallQuitAfterFilledPaint(FilledPaint wanted);
