#include "app/web/format_g5.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace web {

namespace {

// Exact in a double.
constexpr double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// Where the decades 1e-4 to 1e4 begin; each double lies at or above the power it stands
// for, so a value compared with them falls in its true decade.
constexpr double decades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4};

int by_printf(double v, char* out) { return std::snprintf(out, g5_room, "%.5g", v); }

}  // namespace

int format_g5(double v, char* out) {
  if (v == 0.0) {  // a quarter of a view's numbers
    int n = 0;
    if (std::signbit(v)) out[n++] = '-';
    out[n++] = '0';
    out[n] = '\0';
    return n;
  }
  const double a = std::fabs(v);
  // Outside these, %g writes an exponent: printf's part.
  if (!(a >= 1e-4 && a < 1e5)) return by_printf(v, out);
  int e = 4;  // 10^e <= a < 10^(e+1)
  while (a < decades[e + 4]) --e;

  // The five digits come from one product with an exact power of ten, which is off the
  // exact value by half a unit in its last place at most (below 1e-11 here). Only a
  // product that near a tie between two roundings would need the exact value; printf,
  // which has it, writes those.
  const double scaled = a * powers_of_ten[4 - e];
  auto whole = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  if (whole < 10000 || whole > 99999 || std::fabs(fraction - 0.5) < 1e-6) return by_printf(v, out);
  if (fraction > 0.5) ++whole;
  if (whole == 100000) {  // rounded up into the next decade
    whole = 10000;
    if (++e > 4) return by_printf(v, out);
  }
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  int last = 4;  // the last digit written: trailing zeros are dropped
  while (last > 0 && digits[last] == '0') --last;

  int n = 0;
  if (v < 0.0) out[n++] = '-';
  if (e >= 0) {
    for (int i = 0; i <= e; ++i) out[n++] = digits[i];
    if (last > e) out[n++] = '.';
    for (int i = e + 1; i <= last; ++i) out[n++] = digits[i];
  } else {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = -1; i > e; --i) out[n++] = '0';
    for (int i = 0; i <= last; ++i) out[n++] = digits[i];
  }
  out[n] = '\0';
  return n;
}

}  // namespace web
