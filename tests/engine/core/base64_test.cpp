// Base64 as the browser's store keeps records: every tail length round-trips, and text
// that is not base64 reads as nothing rather than as damaged bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base64.h"

TEST(CoreBase64, RoundTripsEveryTailAndRefusesWhatIsNotBase64) {
  const std::string bytes("\0\xff\x10 ghost\x80", 10);
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::string part = bytes.substr(0, n);
    const std::string text = tb::base64_encode(part);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(tb::base64_decode(text), part) << n;
  }
  EXPECT_EQ(tb::base64_encode("Man"), "TWFu");
  EXPECT_EQ(tb::base64_encode("Ma"), "TWE=");
  for (const char* bad : {"TWF", "TW=u", "T*Fu", "====", "TWFu\n"})
    EXPECT_EQ(tb::base64_decode(bad), std::nullopt) << bad;
}
