#pragma once
// Library documents written inline, for the tests of the style library and its commands.

#include <gtest/gtest.h>

#include "styles/style_library.h"

namespace libtest {

inline const styles::ProductFilter kA4{"20A4", "A4", "P"};

inline vb::XmlDoc Doc(const QString& xml) {
  vb::XmlDoc d;
  EXPECT_TRUE(d.loadXml(xml)) << xml.toStdString();
  return d;
}

}  // namespace libtest
