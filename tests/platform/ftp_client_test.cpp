// The FTP session against the local order server: a server that reads slowly.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/local_order_ftp.h"
#include "common/test_env.h"
#include "platform/ftp_client.h"

TEST(FtpClient, ASlowServerIsJudgedByWhatItTookNotByWhatWaitsInBuffers) {
  // About 100 KB a second, so that 600 KB take six seconds, three times the low-speed time.
  testenv::LocalOrderFtp ftp({"--slow", "100000"});
  ASSERT_TRUE(ftp.running());
  QByteArray bytes(600 * 1024, '\0');
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919) >> 5);
  const QString file = testenv::NewDir("ftp-slow") + "/big.bin";
  testenv::WriteFile(file, bytes);
  vb::FtpOptions options;
  options.lowSpeedSeconds = 2;
  vb::FtpSession session({"127.0.0.1", ftp.port(), "albumsubmit", "mintorac842"}, options);
  qint64 takenAt90 = -1;  // what the server held when the client had handed over 90%
  const vb::FtpResult r = session.Upload(file, "big.bin", [&](int percent) {
    if (percent >= 90 && takenAt90 < 0) takenAt90 = QFileInfo(ftp.root() + "/big.bin").size();
    return true;
  });
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(testenv::ReadFile(ftp.root() + "/big.bin"), bytes);
  EXPECT_GE(takenAt90, 128 * 1024);  // with everything queued in the client it would be about 0
}
