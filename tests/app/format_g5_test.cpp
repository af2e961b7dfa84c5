// The view's numbers: format_g5 writes what this platform's printf writes for "%.5g",
// character for character: at the rounding ties and decade edges where a shortcut
// would slip, and over millions of values of every size.
#include "app/web/format_g5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printf_g5(double v) {
  char buf[web::g5_room];
  std::snprintf(buf, sizeof buf, "%.5g", v);
  return buf;
}

std::string g5(double v) {
  char buf[web::g5_room];
  const int n = web::format_g5(v, buf);
  return std::string(buf, static_cast<std::size_t>(n));
}

TEST(AppFormatG5, TiesDecadeEdgesAndSignsAsPrintfWritesThem) {
  const double cases[] = {
      0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 0.2, 0.3, 1.0 / 3.0, -2.0 / 3.0,
      // Exact ties between two roundings, and the values just beside them.
      12345.5, 12346.5, -12345.5, 1.00005, 1.00015, 0.000123455, 9.99995, 99999.5, 99999.49999999999,
      std::nextafter(12345.5, 0.0), std::nextafter(12345.5, 1e9), 0.125, 0.0625, 2.5, 1.5,
      // Rounding up into the next decade, and the edges where %g takes an exponent.
      9.99996, 99.9996, 0.000999996, 99999.6, 100000.0, 1e5, std::nextafter(1e5, 0.0), 1e-4, 0.0001,
      std::nextafter(1e-4, 0.0), std::nextafter(1e-4, 1.0), 0.000099999, 0.0000999996, 1e-5, 123456.0,
      // Powers of ten and their neighbours.
      1e-3, std::nextafter(1e-3, 0.0), 0.01, 0.1, 10.0, std::nextafter(10.0, 0.0), 100.0, 1000.0, 10000.0,
      std::nextafter(10000.0, 0.0),
      // Very large and very small, denormals included.
      1e300, -1e-300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
      // Floats as the view holds them (positions, quaternions, colours).
      static_cast<double>(0.70710677f), static_cast<double>(181.0f / 255.0f), static_cast<double>(-123.456f)};
  for (const double v : cases) EXPECT_EQ(g5(v), printf_g5(v)) << "for " << printf_g5(v);
}

TEST(AppFormatG5, MillionsOfValuesOfEverySize) {
  std::mt19937_64 random(20261224);
  int differ = 0;
  auto check = [&](double v) {
    if (!std::isfinite(v)) return;
    const std::string ours = g5(v), theirs = printf_g5(v);
    if (ours != theirs && ++differ <= 10) ADD_FAILURE() << ours << " instead of " << theirs;
  };
  for (int i = 0; i < 500000; ++i) {
    // Any float (as positions and colours are), any double, and doubles spread evenly
    // over the decades the view's numbers live in.
    const auto bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    check(static_cast<double>(f));
    const std::uint64_t wide = random();
    double d;
    std::memcpy(&d, &wide, sizeof d);
    check(d);
    const double exponent = std::uniform_real_distribution<double>(-6.0, 6.0)(random);
    check((random() & 1 ? -1.0 : 1.0) * std::pow(10.0, exponent));
  }
  // Every five-digit value of each decade, and the ties halfway between them.
  for (int e = -4; e <= 4; ++e) {
    for (int k = 10000; k < 100000; ++k) {
      check(k * std::pow(10.0, e - 4));
      check((k + 0.5) * std::pow(10.0, e - 4));
    }
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
