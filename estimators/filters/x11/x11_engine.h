// The X11 seasonal adjustment: the three passes (B, C, D) and the routines they are built
// from. Every routine works on the run's record between a first and a last entry; none
// reports an error (the caller checks the data first), and a missing value produced by the
// arithmetic stays in the result.
#pragma once

#include "estimators/filters/x11/x11_record.h"

namespace zota {

// Allocates and initialises the work series and prepares the regression; false when the
// storage cannot be had (the record is then left without work series).
bool X11SetBlocks(X11INFO& x);
// The B, C and D passes; the caller takes `adjusted` and `trendCycle` over the data range
// and `seasonal` (the final factors) over the span with the projected or lead year.
void X11Engine(X11INFO& x);

// Multiplicative runs: a zero or negative trend-cycle value over the span becomes the mean
// of the nearest positive values on either side, or the one found, or 0.
void X11PositiveTrend(X11INFO& x);

// Component arithmetic of the four modes: out(t) from a(t), b(t) and d(t).
void X11ExtractComponent(const X11INFO& x, const double* a, const double* b, double* out,
                         const double* d, long first, long last, X11XTYPE kind);
// Centred 2 x n moving average; the first and last n/2 entries repeat the nearest value.
void X11CentredAverage(const X11INFO& x, const double* in, double* out, long first, long last);
// Weight-table moving average: rows 0..endRows-1 serve the ends, row endRows the interior.
void X11MovingAverage(const X11INFO& x, const double* in, double* out, const double* table,
                      long first, long last, long length, long endRows);
void X11SeasonalFactors(X11INFO& x, const double* si, double* factors, long first, long last,
                        short stage);
void X11SIRatios(X11INFO& x, double* si, long first, long last, double* replacement, short stage);
void X11LocateExtremes(X11INFO& x, const double* irregular, long first, long last,
                       double* weights);
void X11Replace(X11INFO& x, double* si, double* replacement, const double* weights, long first,
                long last);
double X11SeasonalFactorStats(X11INFO& x, const double* si, long first, long last);

// Henderson trend-cycle. mode 0: symmetric weights over the interior; mode 1: with
// end weights of parameter endParameter over every entry.
void X11HendersonTrend(X11INFO& x, const double* in, double* out, long first, long last,
                       long length, int mode, double endParameter);
// The weight table (endRows = c, rows of `length` weights) of a Henderson filter with end
// weights; `table` holds (c + 1) x length doubles.
void X11HendersonTable(long length, double endParameter, bool sevenTermEnds, double* table);
void X11VariableTrendCycle(X11INFO& x, const double* adjusted, double* trend, double* work,
                           long first, long last, long* length, short pass);
void X11TCBiasCorrect(X11INFO& x, double* trend, double* seasonal, const double* irregular,
                      double* adjusted, double* data, double* prior, long first, long last);

// Tables and tests: each keeps what the report shows in x.printed when the print level
// asks for it.
void X11Keep(X11INFO& x, int pass, int table, const double* series, long first, long last);
void X11DoFTest(X11INFO& x, const double* values, long first, long last, int ftestMode);
void X11DoKWTest(X11INFO& x, const double* values, long first, long last);
void X11DoMSTest(X11INFO& x, const double* values, long first, long last);
// Title and layout flags (kX11*Column, kX11*Table...) of a table slot; null title when the
// slot never prints.
const char* X11TableTitle(int pass, int table, int* level, int* flags);
enum : int {
  kX11AboutMean = 0x0001,
  kX11FactorTable = 0x0002,
  kX11WeightTable = 0x0004,
  kX11TotalColumn = 0x0008,
  kX11AverageColumn = 0x0010,
  kX11AverageRow = 0x0080,
  kX11Summary = 0x0200,
};

// Trading-day, holiday and outlier regression.
bool X11RegressionSetup(X11INFO& x);
bool X11Regression(X11INFO& x, int pass);
void X11FloatingHolidayReg(X11INFO& x, double* column, long first, long last, int month,
                           int weekday, int nth, long window, int otherMonth, int endDay);
void X11EasterReg(X11INFO& x, double* column, long first, long last, long window);
void X11TradeDayReg(X11INFO& x, double** columns, long first, long last, double* days);
void X11TradeDayExtremes(X11INFO& x, const double* irregular, long first, long last, int pass);
// Easter Sunday of a year as a day of March (32 = 1 April).
int X11EasterDay(long year);
// Critical value of the outlier statistics for n observations.
double X11CriticalValue(long n);

}  // namespace zota
