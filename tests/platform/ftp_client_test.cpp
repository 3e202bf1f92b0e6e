// The FTP session against the local order server: a server that reads slowly.
#include <QElapsedTimer>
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

TEST(FtpClient, AKeptConnectionWhoseServerFallsSilentIsGivenUpAndTheRetryConnectsAnew) {
  // The server confirms a.bin (226) and then leaves every command on that connection
  // unanswered, while a new connection is served.
  testenv::LocalOrderFtp ftp({"--silent-after-226"});
  ASSERT_TRUE(ftp.running());
  const QString dir = testenv::NewDir("ftp-silent");
  testenv::WriteFile(dir + "/a.bin", "first");
  testenv::WriteFile(dir + "/b.bin", "second");
  vb::FtpOptions options;
  options.responseTimeoutSeconds = 1;
  vb::FtpSession session({"127.0.0.1", ftp.port(), "albumsubmit", "mintorac842"}, options);

  vb::FtpResult r = session.Upload(dir + "/a.bin", "a.bin");
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(ftp.Logins(), 1);
  // The next file's commands go to the silent connection: the attempt fails ...
  r = session.Upload(dir + "/b.bin", "b.bin");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(QFileInfo::exists(ftp.root() + "/b.bin"));
  // ... and the retry logs in on a connection of its own and sends the file.
  r = session.Upload(dir + "/b.bin", "b.bin");
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(ftp.Logins(), 2);
  EXPECT_EQ(testenv::ReadFile(ftp.root() + "/b.bin"), "second");

  // A session ending after the server fell silent does not wait for its goodbye.
  options.responseTimeoutSeconds = 60;
  QElapsedTimer ending;
  {
    vb::FtpSession last({"127.0.0.1", ftp.port(), "albumsubmit", "mintorac842"}, options);
    ASSERT_TRUE(last.Upload(dir + "/a.bin", "c.bin").ok);
    ending.start();
  }
  EXPECT_LT(ending.elapsed(), 30000);  // a hang would last the full minute
}
